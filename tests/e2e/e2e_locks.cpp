// The five locking check boxes, driven through the real trainer window against
// the stand-in game: each writes again and again while ticked, stops when
// unticked, reads its control afresh at every tick, and finds a restarted game.
#include <windows.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>
#include "trainer_with_game.h"

namespace {

struct LockCase {
  const char* name;
  Control box;
  DWORD intervalMs;
  Control input;     // edit box the write reads; ControlCount when none
  const char* text;  // put into that box (GBK)
  int listIndex;     // mount chosen before ticking; -1 leaves none chosen
  std::vector<std::string> fields;
  int32_t expected;                    // the 4 bytes every field must receive
  std::vector<std::string> untouched;  // fields the lock must never write
};

const LockCase kLocks[] = {
    {"ContinuousJump", kContinuousJumpBox, 10, ControlCount, nullptr, -1,
     {"continuous_jump"}, 1, {}},
    {"InfiniteStars", kInfiniteStarsBox, 1000, ControlCount, nullptr, -1,
     {"infinite_stars"}, 100, {}},
    // The lock writes the chosen mount's item value and never the summon
    // value that the summon button writes after it.
    {"MountChosen", kLockMountBox, 10, ControlCount, nullptr, 0, {"mount_id"}, 3430, {"summon"}},
    {"MountNoneChosen", kLockMountBox, 10, ControlCount, nullptr, -1, {"mount_id"}, -1,
     {"summon"}},
    {"MoveSpeed", kLockMoveSpeedBox, 10, kMoveSpeedBox, "5", -1, {"move_speed"},
     FloatBits(50.0f), {}},
    // An emptied box is not its placeholder: its value, 0, is written.
    {"MoveSpeedEmptyBox", kLockMoveSpeedBox, 10, kMoveSpeedBox, "", -1, {"move_speed"},
     FloatBits(0.0f), {}},
    {"Replacement", kLockReplacementBox, 1000, kItemCodeBox, "123", -1, kSaplingFields, 123, {}},
    {"ReplacementEmptyBox", kLockReplacementBox, 1000, kItemCodeBox, "", -1, kSaplingFields, 0,
     {}},
};

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const LockCase& lock, std::ostream* out) { *out << lock.name; }

void PrepareInputs(const TrainerProcess& trainer, const LockCase& lock) {
  if (lock.input != ControlCount) SetControlText(trainer, lock.input, lock.text);
  if (lock.listIndex >= 0) SelectComboEntry(trainer, kMountList, lock.listIndex);
}

DWORD WriteDeadline(const LockCase& lock) { return lock.intervalMs + 5000; }

std::string CaseName(const ::testing::TestParamInfo<LockCase>& info) { return info.param.name; }

class EachLock : public TrainerWithGame, public ::testing::WithParamInterface<LockCase> {};

TEST_P(EachLock, WritesRepeatedlyWhileTickedAndStopsWhenUnticked) {
  const LockCase& lock = GetParam();
  PrepareInputs(trainer, lock);
  WriteFields(game, lock.fields, kSentinel);
  WriteFields(game, lock.untouched, kSentinel);

  ASSERT_TRUE(SetBoxTicked(trainer, lock.box, true));
  ASSERT_TRUE(FieldsBecome(game, lock.fields, lock.expected, WriteDeadline(lock)))
      << "first write of the lock never came";

  // Overwritten by the game, the value comes back: the lock keeps writing.
  for (int round = 0; round < 2; ++round) {
    WriteFields(game, lock.fields, kSentinel);
    EXPECT_TRUE(FieldsBecome(game, lock.fields, lock.expected, WriteDeadline(lock)))
        << "no write after the game changed the value, round " << round;
  }

  ASSERT_TRUE(SetBoxTicked(trainer, lock.box, false));
  Sleep(100);
  WriteFields(game, lock.fields, kSentinel);
  EXPECT_TRUE(FieldsStay(game, lock.fields, kSentinel, 2500))
      << "the lock went on writing after its box was unticked";
  EXPECT_TRUE(FieldsHold(game, lock.untouched, kSentinel));
  EXPECT_TRUE(TrainerResponds(trainer));
}

INSTANTIATE_TEST_SUITE_P(Locks, EachLock, ::testing::ValuesIn(kLocks), CaseName);

// The 10 ms locks, set back by the game after each write: within one second
// each puts its value back many times, which a lock of a second never could
// (at most twice). The bound is far below the hundred ticks a second, so a
// busy machine still meets it.
class FastLock : public TrainerWithGame, public ::testing::WithParamInterface<LockCase> {};

TEST_P(FastLock, PutsItsValueBackSeveralTimesWithinOneSecond) {
  const LockCase& lock = GetParam();
  PrepareInputs(trainer, lock);
  WriteFields(game, lock.fields, kSentinel);
  ASSERT_TRUE(SetBoxTicked(trainer, lock.box, true));
  ASSERT_TRUE(FieldsBecome(game, lock.fields, lock.expected, WriteDeadline(lock)));

  WriteFields(game, lock.fields, kSentinel);
  int rewrites = 0;
  const ULONGLONG end = GetTickCount64() + 1000;
  while (GetTickCount64() < end) {
    if (FieldsHold(game, lock.fields, lock.expected)) {
      ++rewrites;
      WriteFields(game, lock.fields, kSentinel);
    }
    Sleep(1);
  }
  RecordProperty("rewrites_in_one_second", rewrites);
  EXPECT_GE(rewrites, 5) << "the value came back " << rewrites << " times in one second";
}

INSTANTIATE_TEST_SUITE_P(Locks, FastLock, ::testing::Values(kLocks[0], kLocks[2], kLocks[4]),
                         CaseName);

// The locks of one second, whose quiet first interval can be watched; for the
// 10 ms locks the gap between the click and the first tick is too short to
// observe from another process.
class SlowLock : public TrainerWithGame, public ::testing::WithParamInterface<LockCase> {};

TEST_P(SlowLock, WritesNothingBeforeTheFirstInterval) {
  const LockCase& lock = GetParam();
  PrepareInputs(trainer, lock);
  WriteFields(game, lock.fields, kSentinel);

  // The interval starts when the box shows the tick, in the same message.
  ASSERT_TRUE(SetBoxTicked(trainer, lock.box, true));
  const ULONGLONG clicked = GetTickCount64();
  EXPECT_TRUE(FieldsStay(game, lock.fields, kSentinel, 500))
      << "written before the first interval had passed";
  ASSERT_TRUE(FieldsBecome(game, lock.fields, lock.expected, WriteDeadline(lock)));
  const ULONGLONG firstWrite = GetTickCount64() - clicked;
  EXPECT_GE(firstWrite, 500u);
  EXPECT_LE(firstWrite, lock.intervalMs + Scaled(3000));
  RecordProperty("first_write_ms", static_cast<int>(firstWrite));
}

TEST_P(SlowLock, TickAndUntickWithinOneIntervalWritesNothing) {
  const LockCase& lock = GetParam();
  PrepareInputs(trainer, lock);
  WriteFields(game, lock.fields, kSentinel);

  // Two clicks a little apart, so the second is not taken as a double click.
  RECT box;
  GetWindowRect(ControlHandle(trainer, lock.box), &box);
  const int y = (box.top + box.bottom) / 2, x = (box.left + box.right) / 2;
  const ULONGLONG start = GetTickCount64();
  ClickScreen(x - 8, y);
  ASSERT_TRUE(WaitUntil([&] { return CheckBoxIsChecked(trainer, lock.box); }, 3000));
  ClickScreen(x + 8, y);
  ASSERT_TRUE(WaitUntil([&] { return !CheckBoxIsChecked(trainer, lock.box); }, 3000));
  if (GetTickCount64() - start > lock.intervalMs * 8 / 10)
    GTEST_SKIP() << "the two clicks took too long to fall within one interval";

  EXPECT_TRUE(FieldsStay(game, lock.fields, kSentinel, 2500));
}

INSTANTIATE_TEST_SUITE_P(Locks, SlowLock, ::testing::Values(kLocks[1], kLocks[6]), CaseName);

using LockTest = TrainerWithGame;

TEST_F(LockTest, MountLockFollowsNewlyChosenMount) {
  ASSERT_EQ(ComboEntryCount(trainer, kMountList), 12);
  WriteField(game, "summon", kSentinel);
  SelectComboEntry(trainer, kMountList, 0);
  ASSERT_TRUE(SetBoxTicked(trainer, kLockMountBox, true));
  ASSERT_TRUE(FieldsBecome(game, {"mount_id"}, 3430, 5000));

  for (int index : {11, 3, 0}) {
    const int32_t value = static_cast<int32_t>(ComboEntryData(trainer, kMountList, index));
    SelectComboEntry(trainer, kMountList, index);
    EXPECT_TRUE(FieldsBecome(game, {"mount_id"}, value, 5000)) << "entry " << index;
    // Stays on the new choice: every tick writes it again.
    EXPECT_TRUE(FieldsStay(game, {"mount_id"}, value, 300)) << "entry " << index;
  }
  EXPECT_EQ(ReadField(game, "summon"), kSentinel) << "the lock wrote the summon value";
}

TEST_F(LockTest, PlaceholdersWriteNothingUntilAValueIsTyped) {
  ASSERT_EQ(GetControlText(trainer, kMoveSpeedBox), "移速");
  ASSERT_EQ(GetControlText(trainer, kItemCodeBox), "物品代码");
  WriteField(game, "move_speed", kSentinel);
  WriteFields(game, kSaplingFields, kSentinel);

  ASSERT_TRUE(SetBoxTicked(trainer, kLockMoveSpeedBox, true));
  ASSERT_TRUE(SetBoxTicked(trainer, kLockReplacementBox, true));
  // Ticking the boxes must not have turned the placeholders into values.
  ASSERT_EQ(GetControlText(trainer, kMoveSpeedBox), "移速");
  ASSERT_EQ(GetControlText(trainer, kItemCodeBox), "物品代码");
  EXPECT_TRUE(FieldsStay(game, {"move_speed"}, kSentinel, 2500));
  EXPECT_TRUE(FieldsHold(game, kSaplingFields, kSentinel));

  SetControlText(trainer, kMoveSpeedBox, "7");
  SetControlText(trainer, kItemCodeBox, "456");
  EXPECT_TRUE(FieldsBecome(game, {"move_speed"}, FloatBits(70.0f), 5000));
  EXPECT_TRUE(FieldsBecome(game, kSaplingFields, 456, 6000));

  // Back to the placeholders: the writes stop again.
  SetControlText(trainer, kMoveSpeedBox, "移速");
  SetControlText(trainer, kItemCodeBox, "物品代码");
  Sleep(1200);
  WriteField(game, "move_speed", kSentinel);
  WriteFields(game, kSaplingFields, kSentinel);
  EXPECT_TRUE(FieldsStay(game, {"move_speed"}, kSentinel, 2500));
  EXPECT_TRUE(FieldsHold(game, kSaplingFields, kSentinel));
}

TEST_F(LockTest, AllFiveRunSideBySide) {
  SentinelAll(game);
  WriteField(game, "summon", kSentinel);
  WriteField(game, "flight", kSentinel);
  ASSERT_NO_FATAL_FAILURE(TickAllLocks(trainer));
  ExpectAllLocked(game, "after ticking");
  SentinelAll(game);
  ExpectAllLocked(game, "after the game changed them");

  for (Control box : {kContinuousJumpBox, kInfiniteStarsBox, kLockMountBox, kLockMoveSpeedBox,
                      kLockReplacementBox})
    ASSERT_TRUE(SetBoxTicked(trainer, box, false)) << "box " << box;
  Sleep(100);
  SentinelAll(game);
  const ULONGLONG end = GetTickCount64() + 2500;
  while (GetTickCount64() < end) {
    for (const LockedField& locked : kAllLocked)
      ASSERT_TRUE(FieldsHold(game, locked.fields, kSentinel))
          << locked.fields.front() << " written after unticking";
    Sleep(10);
  }
  EXPECT_EQ(ReadField(game, "summon"), kSentinel);
  EXPECT_EQ(ReadField(game, "flight"), kSentinel);
}

TEST_F(LockTest, GameStoppedAndStartedAgainGetsTheLockedValues) {
  ASSERT_NO_FATAL_FAILURE(TickAllLocks(trainer));
  ExpectAllLocked(game, "in the first game");

  // Without a game every tick fails quietly: no message, no stall.
  StopGame(game);
  Sleep(1500);
  EXPECT_TRUE(TrainerResponds(trainer));
  EXPECT_EQ(FindProcessDialog(trainer.processId), nullptr);

  for (int restart = 0; restart < 2; ++restart) {
    ASSERT_TRUE(StartGame(game));
    ExpectAllLocked(game, restart == 0 ? "in the started game" : "in the restarted game");
    StopGame(game);
  }
  ASSERT_TRUE(StartGame(game));
  ExpectAllLocked(game, "in the last game");
  EXPECT_TRUE(TrainerResponds(trainer));
}

}  // namespace
