#pragma once
// A running stand-in game beside a running trainer, and the few checks on the
// game's fields that the lock, flight and soak suites share.
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "game_process.h"
#include "trainer_driver.h"
#include "trainer_window.h"

// Values no effect ever writes, so a field that still holds one was left alone.
inline constexpr int32_t kSentinel = 0x5A5A0F0F;

// The check boxes of the five locks and of creative flight.
inline constexpr Control kContinuousJumpBox = 选择框EX1;
inline constexpr Control kCreativeFlightBox = 选择框EX2;
inline constexpr Control kInfiniteStarsBox = 选择框EX3;
inline constexpr Control kLockMountBox = 选择框EX4;
inline constexpr Control kLockMoveSpeedBox = 选择框EX6;
inline constexpr Control kLockReplacementBox = 选择框EX7;
inline constexpr Control kMountList = 组合框1;
inline constexpr Control kMoveSpeedBox = 编辑框4;
inline constexpr Control kItemCodeBox = 编辑框5;

inline const std::vector<std::string> kSaplingFields = {
    "sapling_item1", "sapling_item2", "sapling_item3",
    "sapling_item4", "sapling_item5", "sapling_item6"};

// The 4 bytes of a float as the game holds them, so integer and float fields
// are compared alike.
inline int32_t FloatBits(float value) {
  int32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline void WriteFields(const GameProcess& game, const std::vector<std::string>& fields,
                        int32_t value) {
  for (const std::string& field : fields) WriteField(game, field, value);
}

inline bool FieldsHold(const GameProcess& game, const std::vector<std::string>& fields,
                       int32_t value) {
  for (const std::string& field : fields)
    if (ReadField(game, field) != value) return false;
  return true;
}

inline bool FieldsBecome(const GameProcess& game, const std::vector<std::string>& fields,
                         int32_t value, DWORD timeoutMs) {
  return WaitUntil([&] { return FieldsHold(game, fields, value); }, timeoutMs, 10);
}

// True when every field keeps the value for the whole period, watched every
// 10 ms; false at the first change.
inline bool FieldsStay(const GameProcess& game, const std::vector<std::string>& fields,
                       int32_t value, DWORD periodMs) {
  const ULONGLONG end = GetTickCount64() + periodMs;
  do {
    if (!FieldsHold(game, fields, value)) return false;
    Sleep(10);
  } while (GetTickCount64() < end);
  return FieldsHold(game, fields, value);
}

// All five locks ticked together, with the inputs every write needs.
inline void TickAllLocks(const TrainerProcess& trainer) {
  SelectComboEntry(trainer, kMountList, 0);
  SetControlText(trainer, kMoveSpeedBox, "5");
  SetControlText(trainer, kItemCodeBox, "123");
  for (Control box : {kContinuousJumpBox, kInfiniteStarsBox, kLockMountBox, kLockMoveSpeedBox,
                      kLockReplacementBox})
    ASSERT_TRUE(SetBoxTicked(trainer, box, true)) << "box " << box;
}

struct LockedField {
  std::vector<std::string> fields;
  int32_t value;
};

inline const LockedField kAllLocked[] = {
    {{"continuous_jump"}, 1}, {{"infinite_stars"}, 100}, {{"mount_id"}, 3430},
    {{"move_speed"}, FloatBits(50.0f)}, {kSaplingFields, 123},
};

// Waits for every locked value in the game; false when one did not come.
inline bool ExpectAllLocked(const GameProcess& game, const char* when, DWORD timeoutMs = 8000) {
  bool all = true;
  for (const LockedField& locked : kAllLocked) {
    const bool came = FieldsBecome(game, locked.fields, locked.value, timeoutMs);
    EXPECT_TRUE(came) << locked.fields.front() << " " << when;
    all = all && came;
  }
  return all;
}

inline void SentinelAll(const GameProcess& game) {
  for (const LockedField& locked : kAllLocked) WriteFields(game, locked.fields, kSentinel);
}

// Fixture: a fresh game and a fresh trainer for every test, both stopped at
// its end whatever happened, with no key left held down.
class TrainerWithGame : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(StartGame(game)) << "the stand-in game did not come up";
    ASSERT_TRUE(StartTrainer(trainer)) << "the trainer's window did not come up";
  }
  void TearDown() override {
    KeyUp(VK_SPACE);
    KeyUp(VK_SHIFT);
    KeyUp(VK_CONTROL);
    StopTrainer(trainer);
    StopGame(game);
  }

  GameProcess game;
  TrainerProcess trainer;
};
