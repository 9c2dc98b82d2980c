// The ring's bookkeeping; the X connection itself is x11_present's.
#include "host/sdl/picture_ring.h"

#include <algorithm>

namespace {

size_t OnLines(size_t bytes) { return (bytes + PictureRing::kLine - 1) / PictureRing::kLine * PictureRing::kLine; }

}  // namespace

void PictureRing::Reset(size_t capacity) {
    capacity_ = capacity;
    next_ = sinceAsked_ = 0;
    inFlight_.clear();
}

bool PictureRing::Lay(const size_t* sizes, int count, size_t* offsets, size_t& begin, size_t& end) {
    size_t total = 0;
    for (int i = 0; i < count; ++i) total += OnLines(sizes[i]);
    if (total > capacity_) return false;
    // Where the last picture ended or, when there is not room enough before the ring's end, at
    // its start.
    begin = next_ + total <= capacity_ ? next_ : 0;
    size_t at = begin;
    for (int i = 0; i < count; ++i) {
        offsets[i] = at;
        at += OnLines(sizes[i]);
    }
    end = next_ = at;
    return true;
}

void PictureRing::Sent(size_t begin, size_t end, unsigned long request) { inFlight_.push_back({begin, end, request}); }

void PictureRing::TakenUpTo(unsigned long request) {
    // The server takes the requests in the order they were sent.
    while (!inFlight_.empty() && inFlight_.front().request <= request) inFlight_.pop_front();
}

bool PictureRing::InTheWay(size_t begin, size_t end) const {
    return std::any_of(inFlight_.begin(), inFlight_.end(),
                       [&](const Part& p) { return p.begin < end && begin < p.end; });
}

bool PictureRing::AskWith(size_t bytes) {
    sinceAsked_ += bytes;
    if (sinceAsked_ < capacity_ / 4) return false;
    sinceAsked_ = 0;
    return true;
}
