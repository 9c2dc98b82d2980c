// Code page 437 as Unicode, for everything that shows the screen as text.
#pragma once

#include <cstdint>
#include <string>

// The Unicode code point of a code page 437 code (codes 0 to 31 and 127 as their ROM glyphs).
char32_t Cp437ToUnicode(uint8_t code);
// The UTF-8 text of a code page 437 code.
std::string Cp437ToUtf8(uint8_t code);
// The code page 437 code of a Unicode code point; false when it has none.
bool UnicodeToCp437(char32_t codePoint, uint8_t& code);
