// The desktop's events turned into the PC's keyboard and mouse.
#include "host/sdl/window_input.h"

#include "console/console.h"
#include "console/cp437.h"
#include "host/other_alphabet.h"
#include "host/pc_keyboard.h"
#include "host/real_time_host.h"
#include "host/sdl/frame_log.h"
#include "host/sdl/window_screen.h"
#include "host/window_layout.h"

namespace {

// Decodes one code point of UTF-8 text at text[i], moving i past it; U+FFFD for a broken byte.
char32_t NextCodePoint(const char* text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if ((byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

}  // namespace

WindowInput::WindowInput(WindowScreen& screen, RealTimeHost& host)
    : screen_(screen), host_(host), frameLog_(FrameLogWanted()) {}

void WindowInput::Key(const SDL_KeyboardEvent& key) {
    if (frameLog_ && host_.Attached()) LogFrameEvent("key", host_.Attached()->NowUs());
    const int code = key.keysym.scancode;
    const Uint16 mod = key.keysym.mod;
    textAllowed_ = false;
    if (pc_keyboard::IsModifierKey(code)) {
        if (!key.repeat) host_.PlayerKey(KeyStroke{false, 0, 0});
        return;
    }
    pc_keyboard::Modifiers m;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.alt = (mod & KMOD_ALT) != 0;
    m.numLock = (mod & KMOD_NUM) != 0;
    if (m.alt && (code == pc_keyboard::usage::kEnter || code == pc_keyboard::usage::kKpEnter)) {
        // The PC gives no key for Alt+Enter; the window takes it for itself.
        if (!key.repeat) screen_.ToggleFullscreen();
        return;
    }
    const SDL_Keycode sym = key.keysym.sym;
    const char letter = (sym >= 'a' && sym <= 'z') ? static_cast<char>(sym) : 0;
    const pc_keyboard::Translation t = pc_keyboard::Translate(code, m, letter);
    switch (t.kind) {
        case pc_keyboard::Kind::Stroke: host_.PlayerKey(t.stroke); break;
        case pc_keyboard::Kind::KeyDown: host_.PlayerKey(KeyStroke{false, 0, 0}); break;
        case pc_keyboard::Kind::Text:
            // The character comes with the text that follows. Whether it is a letter of another
            // alphabet is the text's to say: the key's own symbol is the one of the layout in force
            // when the keymap was read, and a player switches layouts (Latin and Cyrillic, say)
            // while the game runs; the text is always the layout the player has now.
            textAllowed_ = true;
            textScan_ = t.stroke.scan;
            textKey_ = code;
            textShift_ = m.shift;
            break;
    }
}

void WindowInput::Text(const char* text) {
    // Ctrl and Alt combinations were made from the key itself; X still sends text for some.
    if (!textAllowed_ || (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) != 0) return;
    textAllowed_ = false;
    for (size_t i = 0; text[i] != '\0';) {
        uint8_t code = 0;
        const char32_t c = CharacterForTheGame(NextCodePoint(text, i), textKey_, textShift_);
        if (UnicodeToCp437(c, code) && code != 0) {
            host_.PlayerKey(KeyStroke{true, code, textScan_});
        }
    }
}

void WindowInput::Mouse(int windowX, int windowY) {
    const window_layout::Rect area = screen_.Area();
    const window_layout::DriverPoint p =
        window_layout::ToDriver(windowX, windowY, area, screen_.PictureWidth(), Screen::kHeightPx);
    host_.PlayerHand(p.x, p.y);
}

void WindowInput::LoseFocus() {
    // Keys released while another window had the focus never reach us.
    SDL_ResetKeyboard();
    host_.FocusLost();
    textAllowed_ = false;
}

bool WindowInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: host_.CloseWanted(); return true;
        case SDL_KEYDOWN: Key(e.key); return true;
        case SDL_TEXTINPUT: Text(e.text.text); return true;
        case SDL_MOUSEMOTION: Mouse(e.motion.x, e.motion.y); return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) return false;
            Mouse(e.button.x, e.button.y);
            host_.PlayerButton(e.button.button == SDL_BUTTON_LEFT, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: LoseFocus(); return true;
                case SDL_WINDOWEVENT_CLOSE: host_.CloseWanted(); return true;
                // The game's pointer goes with the hand, at once.
                case SDL_WINDOWEVENT_LEAVE: host_.HandLeft(); return true;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: screen_.MustRedraw(); return false;
                default: return false;
            }
        default: return false;
    }
}

bool WindowInput::Pump() {
    bool input = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) input = Handle(e) || input;
    return input;
}
