// The screen is written from its top left each time a setting changes; the keys are taken as they
// come, and Enter or a slot letter enters the chosen display mode on the way out.
#include "screens/options.h"

#include "screens/exit_screen.h"
#include "record/key_strings.h"
#include "screens/title_line.h"

namespace {

constexpr int kOptionsWidth = 40;
constexpr int kUnderscore = 95;
constexpr int kRuleLength = 39;

void Line(Console& c, const char* text) { c.PrintText(text, true); }

}  // namespace

void ShowOptions(Game& game) {
    const GameState& s = game.state;
    Console& c = game.console;

    // Both do nothing once the 40-column screen stands, so later calls write over it in place.
    c.SetScreenMode(kTextMode);
    c.SetTextWidth(kOptionsWidth);
    ShowTitleLine(game);

    c.MoveCursor(1, 1);
    c.PrintText("1> Screen mode : ", false);
    // Every mode but kSixteenColourMode reads as CGA. Both labels have six characters, so one
    // covers the other when the line is rewritten.
    Line(c, s.screenMode == kSixteenColourMode ? "EGA :)" : "CGA ;)");
    Line(c, "");
    c.PrintText("2> Puzzle color : ", false);
    // The index is not checked here, so colorScheme must stay within kSolidScheme to
    // kMysteryScheme, as key 2 and UsableSavedGame keep it.
    Line(c, kSchemeNames[static_cast<size_t>(s.colorScheme)]);
    Line(c, "");
    c.PrintText("3> Puzzle size :", false);
    c.PrintNumber(s.boardSize * s.boardSize, false);
    c.PrintText("blocks  (", false);
    c.PrintNumber(s.boardSize, false);
    c.PrintText("*", false);
    c.PrintNumber(s.boardSize, false);
    // Going from size 9 back to 2 shortens the count from 81 to 4; the trailing blank wipes the
    // old parenthesis.
    Line(c, ") ");
    Line(c, "");
    c.PrintText("4> Percentage of mixup : ", false);
    c.PrintNumber(kPercentPerLevel * s.mixLevel, false);
    Line(c, "% ");
    c.PrintText(c.RepeatChar(kRuleLength, kUnderscore), true);
    Line(c, "");
    Line(c, "Press 1, 2, 3, or 4 to change values.");
    Line(c, "");
    Line(c, "");
    Line(c, ">Enter to play!<     Esc. to exit.");
    Line(c, "");
    Line(c, "");
    Line(c, "To load a saved game, press A, B, or C");
    Line(c, "");
    Line(c, "To save a game while playing,");
    Line(c, "                    press A, B, or C .");
}

void ChooseOptions(Game& game) {
    GameState& s = game.state;
    Console& c = game.console;

    for (;;) {
        const std::string k = Console::UpperCase(c.PollKey());
        // No key has come, so poll again without rewriting the screen.
        if (k.empty()) continue;

        if (k == kEscKey) {
            ExitScreen(game);
        } else if (k == "1") {
            // Sixteen colours are reached just from four and with egaAvailable set; otherwise the
            // choice falls to four, so without EGA the key changes nothing.
            s.screenMode = (s.screenMode == kFourColourMode && s.egaAvailable != 0) ? kSixteenColourMode : kFourColourMode;
        } else if (k == "2") {
            if (++s.colorScheme > kMysteryScheme) s.colorScheme = kSolidScheme;
        } else if (k == "3") {
            if (++s.boardSize > kLargestBoard) s.boardSize = kSmallestBoard;
        } else if (k == "4") {
            if (++s.mixLevel > kHighestLevel) s.mixLevel = kLowestLevel;
        } else if (k == kEnterKey) {
            // A slot letter before an earlier game may have left this set, and DrawPanel would
            // then show a count of correct cells for a new game.
            s.loadRequested = 0;
            c.SetScreenMode(s.screenMode);
            return;
        } else if (k == "A" || k == "B" || k == "C") {
            s.setupPending = 0;
            s.animate = 1;
            s.loadRequested = 1;
            // This just notes the slot; the loop reads no file. The upper-casing above makes "b"
            // the capital that SavedGameFileName needs.
            s.loadSlot = k;
            c.SetScreenMode(s.screenMode);
            return;
        }
        ShowOptions(game);
    }
}
