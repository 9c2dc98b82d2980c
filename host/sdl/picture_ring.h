// Where the window's pictures lie in the memory shared with the X server on their way out, and
// which of them the server may still be reading. Each picture's parts lie together, after the
// last picture's, round a ring; a piece is written again only once the server has taken what was
// sent from it.
#pragma once

#include <cstddef>
#include <deque>

class PictureRing {
public:
    // An empty ring of capacity bytes.
    void Reset(size_t capacity);
    size_t Capacity() const { return capacity_; }

    // Lays out the next picture's parts, of these sizes in bytes, each on a cache line of its own:
    // their offsets, and the bytes [begin, end) they cover together, which the parts sent before
    // must have left (see InTheWay). False, and nothing laid, when they do not fit in the ring
    // with the cache lines' padding.
    bool Lay(const size_t* sizes, int count, size_t* offsets, size_t& begin, size_t& end);
    // Part [begin, end) went out with request number request, after all earlier ones.
    void Sent(size_t begin, size_t end, unsigned long request);
    // The server has taken every request up to and including this one.
    void TakenUpTo(unsigned long request);
    // The server has taken everything.
    void AllTaken() { inFlight_.clear(); }
    // Whether a part sent that the server may still be reading lies in [begin, end).
    bool InTheWay(size_t begin, size_t end) const;
    // A picture of this many bytes goes out: true when the server should be asked to tell when
    // it has taken it, which it does once a quarter of the ring has gone out since it last told.
    bool AskWith(size_t bytes);

    static constexpr size_t kLine = 64;

private:
    struct Part {
        size_t begin, end;
        unsigned long request;
    };
    size_t capacity_ = 0;
    size_t next_ = 0;        // where the next picture goes
    size_t sinceAsked_ = 0;  // bytes sent since the last ask
    std::deque<Part> inFlight_;  // oldest first
};
