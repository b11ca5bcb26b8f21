/*
 * Text helpers for GBK byte strings: case folding and full-width-to-ASCII mapping that step over
 * double-byte characters, lenient reading of 32-bit integers and floats, and conversion between
 * GBK and UTF-16 through code page 936. Both number readers first pass the text through
 * MapFullWidthToAscii, then read a leading number and ignore whatever follows it.
 */
#include "text.h"

#include <windows.h>

#include <climits>
#include <cstdlib>

namespace {

// Every byte of 0x80 or above is taken as the first byte of a two-byte character.
bool IsLeadByte(unsigned char byte) { return byte >= 0x80; }

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The ASCII character a full-width GBK character stands for, or 0 when the
// pair is some other double-byte character.
char FullWidthToAscii(unsigned char lead, unsigned char trail) {
  // This row maps by subtracting 0x80 from the trail byte: a trail of 0xB1 gives 0x31, the digit
  // '1'.
  if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) return static_cast<char>(trail - 0x80);
  if (lead == 0xA1) {
    if (trail == 0xA1) return ' ';
    if (trail == 0xAB) return '~';
    if (trail == 0xEE || trail == 0xEF) return '*';
  }
  return 0;
}

}  // namespace

std::string LowerAscii(std::string_view text) {
  std::string lowered;
  lowered.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The byte is read as unsigned so the lead-byte test works where char is signed.
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(byte)) {
      // The byte after a lead byte belongs to the same character, whatever it is.
      lowered.push_back(text[i]);
      if (i + 1 < text.size()) lowered.push_back(text[++i]);
    } else if (byte >= 'A' && byte <= 'Z') {
      lowered.push_back(static_cast<char>(byte + ('a' - 'A')));
    } else {
      lowered.push_back(text[i]);
    }
  }
  return lowered;
}

std::string MapFullWidthToAscii(std::string_view text) {
  std::string mapped;
  mapped.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    // A lead byte at the very end has no trail byte and is copied as it stands.
    if (!IsLeadByte(byte) || i + 1 == text.size()) {
      mapped.push_back(text[i]);
      continue;
    }
    unsigned char trail = static_cast<unsigned char>(text[i + 1]);
    if (char ascii = FullWidthToAscii(byte, trail)) {
      mapped.push_back(ascii);
    } else {
      mapped.push_back(text[i]);
      mapped.push_back(text[i + 1]);
    }
    ++i;
  }
  return mapped;
}

int32_t TextToInt32(std::string_view text) {
  const std::string mapped = MapFullWidthToAscii(text);
  size_t i = 0;
  while (i < mapped.size() && IsWhiteSpace(mapped[i])) ++i;
  bool negative = false;
  if (i < mapped.size() && (mapped[i] == '+' || mapped[i] == '-')) negative = mapped[i++] == '-';
  // Unsigned arithmetic gives the 32-bit wrap-around without overflow.
  uint32_t value = 0;
  for (; i < mapped.size() && IsDigit(mapped[i]); ++i) {
    // "4294967297" wraps to 1, and "-5" becomes 0u - 5, which converts back to -5.
    value = value * 10u + static_cast<uint32_t>(mapped[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

float TextToFloat32(std::string_view text) {
  const std::string mapped = MapFullWidthToAscii(text);
  size_t i = 0;
  while (i < mapped.size() && IsWhiteSpace(mapped[i])) ++i;

  // The accepted part is rewritten in the one form strtod reads the same in
  // every library: sign, digits, point, digits, "e", exponent.
  std::string number;
  if (i < mapped.size() && (mapped[i] == '+' || mapped[i] == '-')) number.push_back(mapped[i++]);

  size_t digits = 0;
  size_t start = i;
  while (i < mapped.size() && IsDigit(mapped[i])) ++i;
  digits += i - start;
  // A missing integer part is written as 0, so ".5" becomes "0.5" and "7" becomes "7.".
  number.append(i > start ? mapped.substr(start, i - start) : std::string("0"));
  number.push_back('.');
  if (i < mapped.size() && mapped[i] == '.') {
    start = ++i;
    while (i < mapped.size() && IsDigit(mapped[i])) ++i;
    digits += i - start;
    number.append(mapped, start, i - start);
  }
  // Without a digit before or after the point, as in "-." or "abc", the result is 0.
  if (digits == 0) return 0.0f;

  // 'd' and 'D' are accepted as exponent letters too and are written as 'e'.
  if (i < mapped.size() &&
      (mapped[i] == 'e' || mapped[i] == 'E' || mapped[i] == 'd' || mapped[i] == 'D')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < mapped.size() && (mapped[j] == '+' || mapped[j] == '-')) exponent.push_back(mapped[j++]);
    size_t exponentStart = j;
    while (j < mapped.size() && IsDigit(mapped[j])) ++j;
    // An exponent letter with no digits after it is left out, so "2e" reads as 2.
    if (j > exponentStart) {
      exponent.append(mapped, exponentStart, j - exponentStart);
      number.append(exponent);
    }
  }

  // Formed in double first, then rounded once more to the nearest float.
  const double value = std::strtod(number.c_str(), nullptr);
  return static_cast<float>(value);
}

std::wstring GbkToWide(std::string_view gbk) {
  // Empty input, and input longer than the int length parameter can express, give an empty result.
  if (gbk.empty() || gbk.size() > static_cast<size_t>(INT_MAX)) return std::wstring();
  const int length = static_cast<int>(gbk.size());
  // The first call measures the result and the second converts; a failed measurement gives an
  // empty text, and the result is cut to what the second call wrote.
  const int needed = MultiByteToWideChar(936, 0, gbk.data(), length, nullptr, 0);
  if (needed <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(needed), L'\0');
  const int written = MultiByteToWideChar(936, 0, gbk.data(), length, wide.data(), needed);
  wide.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return wide;
}

std::string WideToGbk(std::wstring_view wide) {
  if (wide.empty() || wide.size() > static_cast<size_t>(INT_MAX)) return std::string();
  const int length = static_cast<int>(wide.size());
  const int needed =
      WideCharToMultiByte(936, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return std::string();
  std::string gbk(static_cast<size_t>(needed), '\0');
  const int written =
      WideCharToMultiByte(936, 0, wide.data(), length, gbk.data(), needed, nullptr, nullptr);
  gbk.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return gbk;
}
