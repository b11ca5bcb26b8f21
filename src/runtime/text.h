#pragma once
// Text conversions of the run time. Texts are GBK (code page 936) byte
// strings; a double-byte character is a lead byte of 0x80 or above and the
// byte after it.
#include <cstdint>
#include <string>
#include <string_view>

// Copy with A-Z lowered; double-byte characters stay as they are.
std::string LowerAscii(std::string_view text);

// Copy with the full-width GBK forms A3A1..A3FE turned into ASCII 0x21..0x7E,
// A1A1 into a blank, A1AB into "~", A1EE and A1EF into "*".
std::string MapFullWidthToAscii(std::string_view text);

// Leading white space, one optional sign, decimal digits up to the first
// other character, 32-bit wrap-around; no digits give 0.
int32_t TextToInt32(std::string_view text);

// White space, sign, digits, one point, digits, an exponent after e/E/d/D;
// formed in double and rounded to float; no digits give 0.0.
float TextToFloat32(std::string_view text);

// Explicit code page 936 conversions for everything shown or read back
// through the wide Windows functions.
std::wstring GbkToWide(std::string_view gbk);
std::string WideToGbk(std::wstring_view wide);
