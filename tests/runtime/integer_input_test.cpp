/*
 * Checks the integer edit box's input rules: how typed text is rewritten into a clamped 32-bit
 * number, and which typed characters are let through at all.
 */
#include <gtest/gtest.h>

#include "integer_edit.h"

namespace {

// Leading whitespace and one sign are skipped, digits are read up to the first non-digit, and the
// value is clamped to [-2147483648, 2147483647]; zero or no digits gives empty text. For example,
// "3.9kg" stops at the dot and gives "3", and "-2147483649" clamps to the minimum.
TEST(IntegerInputRewrite, WholeNumberWithinThe32BitRangeEmptyForZero) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"x坐标", ""},
      {"007", "7"},
      {"12-3", "12"},
      {"-", ""},
      {"99999999999", "2147483647"},
      {"3.9kg", "3"},
      {"-99999999999", "-2147483648"},
      {"", ""},
      {"0", ""},
      {"-0", ""},
      {"000", ""},
      {" 12", "12"},
      {"\t\n 12 ", "12"},
      {"+5", "5"},
      {"-5", "-5"},
      {"-007", "-7"},
      {"2147483647", "2147483647"},
      {"-2147483648", "-2147483648"},
      {"2147483648", "2147483647"},
      {"-2147483649", "-2147483648"},
      {"4294967296", "2147483647"},               // would be 0 after a 32-bit wrap
      {"99999999999999999999999", "2147483647"},  // beyond even 64 bits
      {"-99999999999999999999999", "-2147483648"},
      {"--5", ""},
      {"+-5", ""},
      {"- 5", ""},
      {"12 34", "12"},
      {"１２", ""},  // full-width digits are not digits here
      {"高度12", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IntegerInputRewrite(c.text), c.expected) << c.text;
}

TEST(IntegerInputAdmits, DigitsMinusAndControlCharacters) {
  for (wchar_t ch = L'0'; ch <= L'9'; ++ch) EXPECT_TRUE(IntegerInputAdmits(ch)) << int(ch);
  EXPECT_TRUE(IntegerInputAdmits(L'-'));
  // Control characters: backspace, Ctrl+A/C/V/X/Z, return, tab.
  for (wchar_t ch : {L'\b', L'\x01', L'\x03', L'\x16', L'\x18', L'\x1A', L'\r', L'\t', L'\x1F'})
    EXPECT_TRUE(IntegerInputAdmits(ch)) << int(ch);
  // Characters outside ASCII are refused even where they look like digits or a minus sign, such as
  // full-width ones.
  for (wchar_t ch :
       {L' ', L'.', L'+', L',', L'a', L'Z', L'/', L':', L'\x7F', L'\xFF10', L'坐', L'\xFF0D'})
    EXPECT_FALSE(IntegerInputAdmits(ch)) << int(ch);
}

}  // namespace
