// The two decisions the effects take from a value alone: the time-of-day
// step and the speed written for a text of the speed box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "effects.h"

namespace {

// Below 6000, including negatives and INT32_MIN, gives 6000; 6000..11999 gives 12000; above 12000
// gives 0; exactly 12000 writes nothing. next starts at 77 to detect any write on the false path.
TEST(NextTimeOfDay, StepsThroughMorningNoonAndMidnight) {
  struct Case {
    int32_t current;
    bool writes;
    int32_t next;
  };
  const Case cases[] = {
      {5999, true, 6000},        {6000, true, 12000},      {11999, true, 12000},
      {12000, false, 0},         {12001, true, 0},         {0, true, 6000},
      {-1, true, 6000},          {2147483647, true, 0},    {-2147483647 - 1, true, 6000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    int32_t next = 77;
    EXPECT_EQ(NextTimeOfDay(c.current, next), c.writes);
    EXPECT_EQ(next, c.writes ? c.next : 77) << "no write leaves the output alone";
  }
}

// A "0" is appended before converting, so "12" becomes "120" while "1.5" to "1.50" and "5." to
// "5.0" keep their value; empty text becomes "0", and full-width digits convert like ASCII ones.
TEST(MoveSpeedFromText, AppendsAZeroBeforeConverting) {
  struct Case {
    const char* text;
    float speed;
  };
  const Case cases[] = {
      {"5", 50.0f},   {"12", 120.0f}, {"0", 0.0f},   {"", 0.0f},     {"1.5", 1.5f},
      {"5.0", 5.0f},  {"5.", 5.0f},   {"-3", -30.0f}, {"１２", 120.0f},
      {"123456789", static_cast<float>(1234567890.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MoveSpeedFromText(c.text), c.speed);
  }
}

// "-" becomes "-0", and negative zero compares equal to 0.0f, so only signbit tells it apart.
TEST(MoveSpeedFromText, LoneMinusGivesNegativeZero) {
  const float speed = MoveSpeedFromText("-");
  EXPECT_EQ(speed, 0.0f);
  EXPECT_TRUE(std::signbit(speed));
  EXPECT_FALSE(std::signbit(MoveSpeedFromText("")));
}

// 1234567890 is 82 above 1234567808 but 46 below 1234567936, so round-to-nearest picks the upper
// float.
TEST(MoveSpeedFromText, NineDigitsRoundToNearestFloat) {
  // 1234567890 lies between the floats 1234567808 and 1234567936.
  EXPECT_EQ(MoveSpeedFromText("123456789"), 1234567936.0f);
}

}  // namespace
