// Whether a key's character belongs to an alphabet other than the Latin one: a Greek, Cyrillic,
// Armenian, Hebrew, Arabic, Georgian, Thai, Korean or Japanese layout. Such a layout types none of
// the game's command letters, so a host takes the letter from the key's position instead, as the
// PC's English layout would give it; a layout that types Latin letters (AZERTY, QWERTZ, with
// accents or without) keeps going by the letter printed on the key.
#pragma once

inline constexpr bool IsLetterOfAnotherAlphabet(char32_t cp) {
    const bool fromGreekToMongolian = cp >= 0x0370 && cp < 0x1E00;  // past Latin's extensions
    const bool greekExtended = cp >= 0x1F00 && cp < 0x2000;
    const bool kanaAndKoreanLetters = cp >= 0x3040 && cp < 0x3190;
    const bool koreanSyllables = cp >= 0xAC00 && cp < 0xD7A4;
    return fromGreekToMongolian || greekExtended || kanaAndKoreanLetters || koreanSyllables;
}
