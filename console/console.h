// The emulated PC console the game stands on: the text grid, the display modes and their drawing,
// the palette, the keyboard buffer, the mouse driver, the timer and its waits, random numbers, the
// saved-game file services and the error trap. It is the machine: it keeps every piece of display
// and input state, and reaches the platform only through Host.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "console/files.h"
#include "console/host.h"
#include "console/image_store.h"

// Which display modes the adapter offers: Ega 0, 1 and 7; Cga 0 and 1; None text mode 0 only.
enum class Adapter { Ega, Cga, None };

// Thrown when the program ends (the exit screen, an untrapped failure); only an app's main and the
// script runner catch it, so the host can close up and report the status.
struct ProgramEnded {
    int status;
};

// One character cell of the text modes: the code page 437 code and its attribute (foreground in the
// low nibble, background in the high one).
struct TextCell {
    uint8_t code = ' ';
    uint8_t attr = 7;
};

// The display modes by the numbers the game asks for them with.
inline constexpr int kTextMode = 0;
inline constexpr int kFourColourMode = 1;     // 320 x 200, attributes 0..3
inline constexpr int kSixteenColourMode = 7;  // 320 x 200, attributes 0..15

// A colour argument of -1 asks for the mode's foreground colour: 15, or 3 in the 4-colour mode.
inline constexpr int kForeground = -1;

// Everything a host needs to show the screen.
struct Screen {
    static constexpr int kWidthPx = 320;
    static constexpr int kHeightPx = 200;
    static constexpr int kRows = 25;
    static constexpr int kMaxColumns = 80;

    int mode = kTextMode;
    int textWidth = 80;           // columns of the grid: 40 or 80 in mode 0, 40 in modes 1 and 7
    std::array<uint8_t, kWidthPx * kHeightPx> pixels{};  // attributes, modes 1 and 7; [y * 320 + x]
    std::array<TextCell, kRows * kMaxColumns> cells{};   // mode 0; [(row-1) * 80 + (column-1)]
    // Attribute a shows standard colour a, as every mode starts and ResetPalette restores.
    static constexpr std::array<uint8_t, 16> kDefaultPalette{0, 1, 2, 3, 4, 5, 6, 7,
                                                             8, 9, 10, 11, 12, 13, 14, 15};
    std::array<uint8_t, 16> palette = kDefaultPalette;  // mode 7: the standard colour each attribute shows
    uint64_t version = 0;         // raised by every change a viewer could see
};

// A rectangle of the picture in its own pixels (640 across on the 80-column screen), edges
// included; empty when it covers nothing.
struct ScreenArea {
    int left = 0, top = 0, right = -1, bottom = -1;

    bool Empty() const { return right < left || bottom < top; }
    // Grows to cover other as well.
    void Add(const ScreenArea& other) {
        if (other.Empty()) return;
        if (Empty()) {
            *this = other;
            return;
        }
        left = std::min(left, other.left), top = std::min(top, other.top);
        right = std::max(right, other.right), bottom = std::max(bottom, other.bottom);
    }
    // Every pixel of every mode.
    static ScreenArea Whole() { return {0, 0, 2 * Screen::kWidthPx - 1, Screen::kHeightPx - 1}; }
};

// One key as the keyboard delivers it: the character and scan code of the buffer, or a key-down
// alone (Shift, Ctrl, Alt) that puts nothing in the buffer.
struct KeyStroke {
    bool buffered = true;
    uint8_t character = 0;  // 0 for a key without a character: the poll then gives 0 and the scan code
    uint8_t scan = 0;
};

class Console final : public HostConsole {
public:
    struct Settings {
        Adapter adapter = Adapter::Ega;
        int mouseButtons = 2;  // what the mouse driver reports; 0 means no mouse
    };

    Console(Host& host, Settings settings);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // ---- Text output (console/text_output.cpp, console/wait_seconds.cpp) ----
    void SetTextWidth(int width);
    void ClearScreen();
    void MoveCursor(int row, int column);
    void PrintText(const std::string& text, bool lineEnd);
    void PrintNumber(int value, bool lineEnd);     // a signed 16-bit value
    void PrintNumber(double value, bool lineEnd);  // a whole real, written as the integer would be
    void PrintBareNumber(int value, bool lineEnd);
    // The game's number format: a sign character (blank or "-"), the digits, one trailing blank;
    // the screen and the saved-game files both use it.
    static std::string NumberText(int value);
    std::string RepeatChar(int count, int code);
    void WaitSeconds(int32_t seconds);

    // ---- Graphics (console/screen_mode.cpp, draw_box.cpp, flood_fill.cpp, pattern_fill.cpp,
    //      image_store.cpp, palette.cpp) ----
    void SetScreenMode(int mode);
    void DrawBox(int x1, int y1, int x2, int y2, int colour, bool filled);
    void FloodFill(int dx, int dy, int paintColour, int borderColour);
    void PatternFill(int dx, int dy, const std::string& pattern);
    void CaptureImage(int x1, int y1, int x2, int y2, ImageStore& store, int slot);
    void PlaceImage(int x, int y, const ImageStore& store, int slot);
    void SetPaletteEntry(int attribute, int32_t colour);
    void ResetPalette();

    // ---- Keyboard and mouse (console/keyboard.cpp, console/mouse_driver.cpp) ----
    // The mouse driver's virtual screen in every mode the game uses, in driver units: x in half
    // pixels of the 320-pixel modes, y in pixels.
    static constexpr int kMouseWidth = 640, kMouseHeight = 200;
    std::string PollKey();
    void FlushKeys();
    static std::string UpperCase(std::string keys);
    int MouseReset();
    void MouseShow();
    void MouseHide();
    void MouseButtons(int16_t& left, int16_t& right);
    void MousePosition(int16_t& x, int16_t& y);
    void MouseSetRange(int xMin, int yMin, int xMax, int yMax);

    // ---- Random numbers and conversions (console/random.cpp) ----
    double TimeOfDaySeconds();
    void SeedRandom(double seed);
    double RandomFraction();
    // floor(RandomFraction() x count) + lowest: the one way the game picks a whole number.
    int RandomPick(int count, int lowest);
    static int16_t RoundToInt(double value);
    static double Floor(double value);

    // ---- The error trap (console/error_trap.cpp) ----
    void ArmErrorTrap(std::function<void()> handler);
    void ResumeNext();
    // The one raise path of every failing operation: runs the armed handler (which ends with
    // ResumeNext) and returns, so the failing operation returns without its effect; with no handler
    // armed, or while one runs, writes the report and ends the program.
    void Raise(int error, const char* where);
    bool HandlerRunning() const { return trapRunning_; }

    // ---- File services, file number 1 (console/file_services.cpp) ----
    // A created file is a new version of its name: the old one stays in place until CloseFile puts
    // the new one there whole, and stays for good when a write to the new one failed.
    void CreateFile(const std::string& name);  // a new version, for writing
    void OpenFile(const std::string& name);    // an existing file, for reading
    void WriteLine(const std::string& text);   // the text, then carriage return and line feed
    // One number of a line, the rest of the line consumed; 0 on failure. The end of the file, or
    // its first 64 KiB, also ends the last number.
    int16_t ReadNumber();
    void CloseFile();
    // From CreateFile or OpenFile to CloseFile: a host ends the program only while this is false,
    // so a save is never cut off between its writes and its new version taking its place.
    bool FileOpen() const override { return fileHandle_ >= 0; }

    // ---- What hosts and tests see and do (HostConsole, console/host.h) ----
    const Screen& GetScreen() const override { return screen_; }
    int CursorRow() const { return cursorRow_; }
    int CursorColumn() const { return cursorColumn_; }
    int GraphicsX() const { return graphicsX_; }
    int GraphicsY() const { return graphicsY_; }
    ScreenArea TakeChangedArea() override;
    int64_t NowUs() const override { return nowUs_; }
    void SetNowUs(int64_t nowUs) override;
    uint32_t Ticks() const;        // 18.2 Hz timer ticks since start
    Adapter GetAdapter() const { return settings_.adapter; }

    void KeyPress(const KeyStroke& key) override;
    // The pointer goes where the hand put it, kept inside the range the game set.
    void SetMousePosition(int x, int y) override;
    // A press made while the pointer is shown (the game reads the buttons on every pass then)
    // reads as down at least once, even when it is let go before the next read: the PC's loop
    // was quick enough to see every click, a host that hands over input a frame at a time is not.
    void SetMouseButton(bool left, bool down) override;
    bool MousePointerVisible() const override { return mouseCounter_ == 0 && mouseInstalled_; }
    bool MousePointerFollowsHand() const override { return mouseX_ == handX_ && mouseY_ == handY_; }
    int MouseX() const override { return mouseX_; }
    int MouseY() const override { return mouseY_; }
    int MouseCounter() const override { return mouseCounter_; }
    size_t KeysWaiting() const override { return keys_.size(); }
    uint64_t KeyDownCount() const { return keyDowns_; }

    // Keyboard polls that found nothing since start.
    uint64_t EmptyPolls() const { return emptyPolls_; }

    // Charges the emulated cost of an operation (console/internal/operation_costs.h) and lets the host advance.
    void Charge(int64_t costUs);

private:
    void NewLine();
    void WriteChar(uint8_t code);
    void PaintCell(int row, int column, uint8_t code);
    void ScrollUp();
    void Changed(const ScreenArea& area) {
        ++screen_.version;
        changedArea_.Add(area);
    }
    // Whether the cell already shows code in colour ink, pixel for pixel.
    bool CellShows(int row, int column, uint8_t code, uint8_t ink) const;
    void ForgetUnseenText();
    void ChangedEverywhere() { Changed(ScreenArea::Whole()); }
    void EnterMode(int mode);
    int ForegroundColour() const;
    int HighestAttribute() const;
    int ResolveColour(int colour) const;
    bool RegionFill(int dx, int dy, int border, const std::function<uint8_t(int, int)>& paint,
                    const char* where);
    // deniedError is what a refusal means here: opening what cannot be read (a directory) is a
    // path error; refusing to create, write or replace a file is a permission error.
    void FileFailed(FileStatus status, const char* where, int deniedError);

    Host& host_;
    Settings settings_;
    Screen screen_;
    ScreenArea changedArea_ = ScreenArea::Whole();
    // The cells whose text changed since the host last took the changed area, [(row-1) * 80 +
    // (column-1)]: text written over one of them has not been seen yet.
    std::array<bool, Screen::kRows * Screen::kMaxColumns> unseenText_{};
    bool anyUnseenText_ = false;

    // text grid
    int cursorRow_ = 1;
    int cursorColumn_ = 1;

    // graphics
    int graphicsX_ = 160;
    int graphicsY_ = 100;

    // timer
    int64_t nowUs_ = 0;

    // keyboard: the BIOS buffer holds 15 keystrokes and drops further ones
    std::deque<std::string> keys_;
    uint64_t keyDowns_ = 0;
    uint64_t emptyPolls_ = 0;

    // mouse driver
    bool mouseInstalled_ = false;
    int mouseCounter_ = -1;
    int mouseX_ = kMouseWidth / 2;
    int mouseY_ = kMouseHeight / 2;
    int handX_ = kMouseWidth / 2;
    int handY_ = kMouseHeight / 2;
    int mouseXMin_ = 0, mouseXMax_ = kMouseWidth - 1, mouseYMin_ = 0, mouseYMax_ = kMouseHeight - 1;
    bool mouseLeftDown_ = false;
    bool mouseRightDown_ = false;
    bool mouseLeftUnread_ = false;  // pressed since the game last read the buttons
    bool mouseRightUnread_ = false;

    // random numbers
    uint64_t randomState_ = 0x5EED5EED5EED5EEDull;

    // error trap
    std::function<void()> trapHandler_;
    bool trapRunning_ = false;

    // file 1
    int fileHandle_ = -1;
    bool fileForWriting_ = false;
    bool fileWriteFailed_ = false;
    int64_t fileBytesRead_ = 0;
};
