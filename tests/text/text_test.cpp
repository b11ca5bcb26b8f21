/*
 * Checks the GBK text helpers: lowering ASCII letters, mapping full-width forms to ASCII, reading
 * a 32-bit integer or a float from the start of a text, and converting between GBK and wide
 * strings. Each table-driven suite pairs a case struct with a PrintTo that prints only the case
 * name, and its instantiation turns that same name into the test suffix, so a failure names the
 * case instead of dumping GBK bytes. The integer cases pin wraparound modulo 2^32, and the float
 * cases are compared bit for bit.
 */
#include "text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Source literals are compiled to GBK, so "１２" here is A3 B1 A3 B2.
struct LowerCase {
  // name also becomes the gtest test suffix, so within a suite it must be unique and hold only
  // letters, digits and underscores.
  const char* name;
  std::string text;
  std::string lowered;
};

// gtest finds this overload by argument-dependent lookup in the same namespace; without it a
// failing case would be printed as raw object bytes.
void PrintTo(const LowerCase& c, std::ostream* out) { *out << c.name; }

class LowerAsciiTest : public ::testing::TestWithParam<LowerCase> {};

TEST_P(LowerAsciiTest, LowersOnlySingleByteLetters) {
  EXPECT_EQ(LowerAscii(GetParam().text), GetParam().lowered);
}

// Beside the A and Z edges, whose neighbours @ [ ` { stay, the cases show that lowering walks
// bytes in pairs: 0x81 or 0xFF takes the next byte with it, so in HighByteFollowedByCapital the
// first Z stays and only the second is lowered, and a lead byte with nothing after it is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, LowerAsciiTest,
    ::testing::Values(
        LowerCase{"ExeName", "IWORLDPC.EXE", "iworldpc.exe"},
        LowerCase{"Mixed", "IWorldPC.Exe", "iworldpc.exe"},
        LowerCase{"Empty", "", ""},
        LowerCase{"EdgesOfRange", "@AZ[`az{", "@az[`az{"},
        // The second byte of a double-byte character is never lowered, even
        // when it has the value of an ASCII capital.
        LowerCase{"TrailByteLooksLikeCapital", "\x81\x41", "\x81\x41"},
        LowerCase{"TrailByteThenLetter", "\x81\x41" "B", "\x81\x41" "b"},
        LowerCase{"ChineseName", "一级化石龙A", "一级化石龙a"},
        LowerCase{"LoneLeadByteAtEnd", "AB\x81", "ab\x81"},
        LowerCase{"HighByteFollowedByCapital", "\xFF" "Z" "Z", "\xFF" "Z" "z"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MapCase {
  const char* name;
  std::string text;
  std::string mapped;
};

void PrintTo(const MapCase& c, std::ostream* out) { *out << c.name; }

class MapFullWidthTest : public ::testing::TestWithParam<MapCase> {};

// Only the pairs the table maps shrink to one byte; every other byte, single or paired, comes out
// as it went in.
TEST_P(MapFullWidthTest, MapsFullWidthFormsOnly) {
  EXPECT_EQ(MapFullWidthToAscii(GetParam().text), GetParam().mapped);
}

// Besides the A3 block, whose first and last pairs give ! and ~ while the pairs just outside it
// stay, the IdeographicSpace, Tilde and Asterisks cases map three single pairs, and a lone lead
// byte at the end is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapFullWidthTest,
    ::testing::Values(
        MapCase{"Digits", "１２３", "123"},
        MapCase{"FirstAndLastOfRange", "\xA3\xA1\xA3\xFE", "!~"},
        MapCase{"IdeographicSpace", "\xA1\xA1", " "},
        MapCase{"Tilde", "\xA1\xAB", "~"},
        MapCase{"Asterisks", "\xA1\xEE\xA1\xEF", "**"},
        MapCase{"OutsideRangeStays", "\xA3\xA0\xA3\xFF", "\xA3\xA0\xA3\xFF"},
        MapCase{"OtherCharactersStay", "一级化石龙", "一级化石龙"},
        // Pairs are walked from the start: A3 in the trail position is not
        // taken as the lead of a new character.
        MapCase{"PairsNotRealigned", "\xB0\xA3\xB1", "\xB0\xA3\xB1"},
        MapCase{"LoneLeadByteAtEnd", "1\xA3", "1\xA3"},
        MapCase{"AsciiUntouched", "aZ 9-", "aZ 9-"}),
    [](const auto& info) { return std::string(info.param.name); });

struct IntCase {
  const char* name;
  std::string text;
  int32_t value;
};

void PrintTo(const IntCase& c, std::ostream* out) { *out << c.name; }

class TextToInt32Test : public ::testing::TestWithParam<IntCase> {};

// TextToInt32 skips leading white space, the paired ideographic space included, takes one sign,
// then digits, ASCII or full-width and mixable, and stops at the first other byte; no digit after
// the sign gives 0.
TEST_P(TextToInt32Test, ReadsDecimalPrefix) {
  EXPECT_EQ(TextToInt32(GetParam().text), GetParam().value);
}

// Overflow is never clamped: the value wraps modulo 2^32, so 2147483648 gives INT32_MIN and
// 4294967295 gives -1, and a run of 10000 nines is 10^10000 - 1, which is -1 modulo 2^32 because
// 2^32 divides 10^10000.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToInt32Test,
    ::testing::Values(
        IntCase{"Empty", "", 0},
        IntCase{"LeadingZeros", "007", 7},
        IntCase{"Negative", "-3", -3},
        IntCase{"PlusSign", "+42", 42},
        IntCase{"LeadingBlank", " 12", 12},
        IntCase{"LeadingWhiteSpaceKinds", "\t\n\v\f\r 8", 8},
        IntCase{"IdeographicSpace", "\xA1\xA1" "12", 12},
        IntCase{"FullWidthDigits", "１２", 12},
        IntCase{"FullWidthDigitsThenAscii", "１２00", 1200},
        IntCase{"FullWidthMinus", "－１２", -12},
        IntCase{"FullWidthPlus", "＋７", 7},
        IntCase{"StopsAtPoint", "12.500", 12},
        IntCase{"StopsAtSecondSign", "5-300", 5},
        IntCase{"LoneMinusWithZeros", "-00", 0},
        IntCase{"LoneMinus", "-", 0},
        IntCase{"TwoSigns", "--5", 0},
        IntCase{"BlankAfterSign", "- 5", 0},
        IntCase{"NoHexadecimal", "0x1F", 0},
        IntCase{"Letters", "abc", 0},
        IntCase{"TrailingLetters", "42abc", 42},
        IntCase{"ChineseBeforeDigits", "一2", 0},
        IntCase{"Largest", "2147483647", 2147483647},
        IntCase{"Smallest", "-2147483648", std::numeric_limits<int32_t>::min()},
        IntCase{"OnePastLargestWraps", "2147483648", std::numeric_limits<int32_t>::min()},
        // 10000000000 mod 2^32 = 1410065408.
        IntCase{"TenBillionWraps", "10000000000", 1410065408},
        IntCase{"MinusTenBillionWraps", "-10000000000", -1410065408},
        IntCase{"TwoToThe32Wraps", "4294967296", 0},
        IntCase{"AllOnesWrapsToMinusOne", "4294967295", -1},
        IntCase{"VeryLongDigitRun", std::string(10000, '9'), -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct FloatCase {
  const char* name;
  std::string text;
  float value;
};

void PrintTo(const FloatCase& c, std::ostream* out) { *out << c.name; }

class TextToFloat32Test : public ::testing::TestWithParam<FloatCase> {};

// Compared bit for bit, so that the sign of zero and the last bit of
// rounding both count.
TEST_P(TextToFloat32Test, RoundsToNearestFloat) {
  // TextToFloat32 reads a sign, digits with at most one point, and an exponent led by e, E, d or
  // D; an exponent letter not followed by digits is dropped, so 7e and 7e-x both give 7.
  const float value = TextToFloat32(GetParam().text);
  EXPECT_EQ(std::bit_cast<uint32_t>(value), std::bit_cast<uint32_t>(GetParam().value))
      << value << " vs " << GetParam().value;
}

// Unlike the integer reader, overflow goes to infinity and underflow to zero; the 5000-digit cases
// show that a long fraction or a long run of leading zeros still gives the nearest float.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToFloat32Test,
    ::testing::Values(
        FloatCase{"Whole", "50", 50.0f},
        FloatCase{"Fraction", "1.50", 1.5f},
        FloatCase{"WholeWithZeroFraction", "5.00", 5.0f},
        FloatCase{"TrailingPoint", "5.", 5.0f},
        FloatCase{"PointAndZero", "5.0", 5.0f},
        FloatCase{"LeadingPoint", ".5", 0.5f},
        FloatCase{"Negative", "-30", -30.0f},
        FloatCase{"NegativeZero", "-0", -0.0f},
        FloatCase{"NegativeZeros", "-00.000", -0.0f},
        FloatCase{"Empty", "", 0.0f},
        FloatCase{"Zero", "00", 0.0f},
        FloatCase{"OnlyMinus", "-", 0.0f},
        FloatCase{"OnlyPoint", "-.", 0.0f},
        FloatCase{"Letters", "abc", 0.0f},
        FloatCase{"ExponentD", "1d2", 100.0f},
        FloatCase{"ExponentCapitalD", "1D2", 100.0f},
        FloatCase{"ExponentE", "2.5E1", 25.0f},
        FloatCase{"NegativeExponent", "1e-1", 0.1f},
        FloatCase{"PositiveExponent", "1e+1", 10.0f},
        FloatCase{"ExponentWithoutDigits", "7e", 7.0f},
        FloatCase{"ExponentSignWithoutDigits", "7e-x", 7.0f},
        FloatCase{"StopsAtSecondPoint", "1.5.5", 1.5f},
        FloatCase{"StopsAtLetter", "3.25kg", 3.25f},
        FloatCase{"LeadingWhiteSpace", " \t2", 2.0f},
        FloatCase{"FullWidthDigits", "１.５", 1.5f},
        FloatCase{"FullWidthMinusAndPoint", "－２．５", -2.5f},
        FloatCase{"NoHexadecimal", "0x10", 0.0f},
        FloatCase{"NoInfinityWord", "inf", 0.0f},
        // 1234567890 lies between the floats 1234567808 and 1234567936 and is
        // nearer the second; 9999999990 is nearest 1e10.
        FloatCase{"TenDigitsRoundToNearest", "1234567890", 1234567936.0f},
        FloatCase{"NineNinesAndZero", "9999999990", 10000000000.0f},
        FloatCase{"TooLargeIsInfinity", "1e39", std::numeric_limits<float>::infinity()},
        FloatCase{"HugeExponent", "1e99999999999999999999", std::numeric_limits<float>::infinity()},
        FloatCase{"TinyUnderflowsToZero", "1e-99999", 0.0f},
        FloatCase{"LongFraction", "0." + std::string(5000, '3'), 1.0f / 3.0f},
        FloatCase{"LongWhole", std::string(5000, '0') + "12", 12.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextToFloat32, MatchesDoubleRoundedForEveryNineDigitSpeed) {
  // Typed nine-digit speeds get a 0 appended: the float must be the one
  // nearest the double of the ten-digit text.
  const struct {
    const char* text;
    double exact;
  } cases[] = {
      {"1234567890", 1234567890.0}, {"9876543210", 9876543210.0}, {"1000000010", 1000000010.0},
      {"3333333330", 3333333330.0}, {"-1600000010", -1600000010.0}};
  for (const auto& c : cases) {
    // The expected float is the exact double converted once, rounding to nearest; for 1234567890
    // that is 1234567936, as in TenDigitsRoundToNearest.
    EXPECT_EQ(TextToFloat32(c.text), static_cast<float>(c.exact)) << c.text;
  }
}

TEST(GbkWideConversion, RoundTripsChineseText) {
  const std::string gbk = "一级化石龙";
  // Pins the literal's bytes first, so a source compiled to another character set fails here
  // rather than in the conversion checks below.
  ASSERT_EQ(gbk, "\xD2\xBB\xBC\xB6\xBB\xAF\xCA\xAF\xC1\xFA");
  const std::wstring wide = GbkToWide(gbk);
  EXPECT_EQ(wide, L"一级化石龙");
  EXPECT_EQ(WideToGbk(wide), gbk);
}

TEST(GbkWideConversion, HandlesEmptyAndMixedText) {
  EXPECT_EQ(GbkToWide(""), L"");
  EXPECT_EQ(WideToGbk(L""), "");
  EXPECT_EQ(GbkToWide("x坐标"), L"x坐标");
  EXPECT_EQ(WideToGbk(L"标记"), "\xB1\xEA\xBC\xC7");
  // The length is given explicitly, so an embedded zero is converted like any other character
  // rather than ending the text.
  EXPECT_EQ(GbkToWide(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

}  // namespace
