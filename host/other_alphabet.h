// Whether a key's character belongs to an alphabet other than the Latin one: a Greek, Cyrillic,
// Armenian, Hebrew, Arabic, Georgian, Thai, Korean or Japanese layout. Such a layout types none of
// the game's command letters, so a host takes the letter from the key's position instead, as the
// PC's English layout would give it; a layout that types Latin letters (AZERTY, QWERTZ, with
// accents or without) keeps going by the letter printed on the key.
#pragma once

#include "host/pc_keyboard.h"

inline constexpr bool IsLetterOfAnotherAlphabet(char32_t cp) {
    const bool fromGreekToMongolian = cp >= 0x0370 && cp < 0x1E00;  // past Latin's extensions
    const bool greekExtended = cp >= 0x1F00 && cp < 0x2000;
    const bool kanaAndKoreanLetters = cp >= 0x3040 && cp < 0x3190;
    const bool koreanSyllables = cp >= 0xAC00 && cp < 0xD7A4;
    return fromGreekToMongolian || greekExtended || kanaAndKoreanLetters || koreanSyllables;
}

// The character the game gets for typed, the character the layout gave the key at USB usage key:
// for a letter of another alphabet on a letter key, the US keyboard's letter there (capital with
// Shift), and on a digit key without Shift its digit; anything else as typed.
inline constexpr char32_t CharacterForTheGame(char32_t typed, int key, bool shift) {
    using namespace pc_keyboard::usage;
    if (!IsLetterOfAnotherAlphabet(typed)) return typed;
    if (key >= kA && key <= kZ) return static_cast<char32_t>((shift ? 'A' : 'a') + (key - kA));
    if (key >= k1 && key <= k0 && !shift) return key == k0 ? U'0' : static_cast<char32_t>('1' + (key - k1));
    return typed;
}
