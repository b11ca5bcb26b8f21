/*
 * Tests the hotkey table's bookkeeping through AddHotkey, RemoveHotkey and HotkeyBindings, with
 * timer starts and keyboard reads taken from HotkeyFixture's fakes. Ids begin at 1000001 and
 * follow creation order. A combination of key, modifiers and second key is matched exactly as
 * stored, so adding it again returns the old id and replaces the routine and form. Removal zeroes
 * the id but keeps the entry in place, and only the first binding ever accepted starts the poll
 * timer.
 */
#include <gtest/gtest.h>

#include <string>

#include "hotkey_table.h"
#include "hotkey_test_support.h"

namespace {

using HotkeyTable = HotkeyFixture;

TEST_F(HotkeyTable, KeysWithoutWatchedCodeAddNothingAndStartNoTimer) {
  // Every key here has zero in its low eight bits; each is refused with 0, and neither a binding
  // nor a timer start is left behind.
  for (int32_t key : {0, 256, -256, 512, -512, 0x10000}) {
    EXPECT_EQ(AddHotkey(RoutineA, key, 0, 0, 50, 1), 0) << key;
  }
  EXPECT_TRUE(HotkeyBindings().empty());
  EXPECT_TRUE(Fakes().timerStarts.empty());

  EXPECT_EQ(AddHotkey(RoutineA, 32), 1000001);
  EXPECT_EQ(Fakes().timerStarts, std::vector<UINT>{10});
}

TEST_F(HotkeyTable, FirstBindingStartsTimerWithItsInterval) {
  const struct {
    int32_t interval;
    UINT expected;
  } cases[] = {{0, 10}, {-1, 10}, {-2147483647 - 1, 10}, {50, 50}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interval);
    // Recreating the table makes each case's AddHotkey the first binding again, which is the only
    // call that starts a timer.
    FreeHotkeyTable();
    CreateHotkeyTable();
    Fakes().timerStarts.clear();
    EXPECT_EQ(AddHotkey(RoutineA, 32, 0, 0, c.interval), 1000001);
    EXPECT_EQ(Fakes().timerStarts, std::vector<UINT>{c.expected});
  }
}

TEST_F(HotkeyTable, OnlyTheFirstBindingEverStartsTheTimer) {
  AddHotkey(RoutineA, 32, 0, 0, 0);
  AddHotkey(RoutineB, 65, 0, 0, 50);           // a new combination
  AddHotkey(RoutineB, 32, 0, 0, 50);           // the same combination again
  RemoveHotkey(0);
  AddHotkey(RoutineA, 32, 0, 0, 20);           // re-activation
  AddHotkey(RoutineA, 66, 0, 0, 20);           // new, while the others are removed
  // A single start at 10 ms, taken from the first call's interval of 0; later intervals and
  // re-activations start nothing.
  EXPECT_EQ(Fakes().timerStarts, std::vector<UINT>{10});
}

TEST_F(HotkeyTable, IdentifiersFollowCreationOrderAndFieldsAreStored) {
  EXPECT_EQ(AddHotkey(RoutineA, 32, 2, 66, 0, 1), 1000001);
  EXPECT_EQ(AddHotkey(RoutineB, -65, 4, 0, 0, 0), 1000002);
  ASSERT_EQ(HotkeyBindings().size(), 2u);

  const HotkeyBinding& first = At(1);
  EXPECT_EQ(first.id, 1000001);
  EXPECT_EQ(first.routine, RoutineA);
  EXPECT_EQ(first.key, 32);
  EXPECT_EQ(first.modifiers, 2);
  EXPECT_EQ(first.secondKey, 66);
  EXPECT_EQ(first.pressState, 0);
  EXPECT_EQ(first.callDirectly, 1);

  const HotkeyBinding& second = At(2);
  EXPECT_EQ(second.id, 1000002);
  EXPECT_EQ(second.routine, RoutineB);
  EXPECT_EQ(second.key, -65);
  EXPECT_EQ(second.modifiers, 4);
  EXPECT_EQ(second.secondKey, 0);
  EXPECT_EQ(second.callDirectly, 0);
}

TEST_F(HotkeyTable, SameCombinationTwiceReplacesRoutineAndForm) {
  const int32_t id = AddHotkey(RoutineA, 32, 0, 0, 0, 0);
  // Move the binding off its idle state, to show the second call keeps it.
  Fakes().keys = Keys({{32, kDown}});
  PollHotkeys();
  // A poll with key 32 down moves the binding to pressState 88; the next AddHotkey must keep that
  // value.
  ASSERT_EQ(At(1).pressState, 88);

  EXPECT_EQ(AddHotkey(RoutineB, 32, 0, 0, 0, 1), id);
  ASSERT_EQ(HotkeyBindings().size(), 1u);
  EXPECT_EQ(At(1).routine, RoutineB);
  EXPECT_EQ(At(1).callDirectly, 1);
  EXPECT_EQ(At(1).pressState, 88);

  // With no further arguments, AddHotkey stores callDirectly as 0, switching the binding back to
  // the thread form.
  EXPECT_EQ(AddHotkey(RoutineA, 32), id);
  EXPECT_EQ(At(1).routine, RoutineA);
  EXPECT_EQ(At(1).callDirectly, 0);
}

TEST_F(HotkeyTable, CombinationsAreComparedAsStored) {
  const struct {
    int32_t key, modifiers, secondKey;
  } combinations[] = {{32, 0, 0},  {-32, 0, 0}, {288, 0, 0},  {-288, 0, 0},
                      {32, 2, 0},  {32, 0, 66}, {32, 0, -66}, {32, 0, 322}};
  int32_t expected = 1000001;
  for (const auto& c : combinations) {
    EXPECT_EQ(AddHotkey(RoutineA, c.key, c.modifiers, c.secondKey), expected++)
        << c.key << " " << c.modifiers << " " << c.secondKey;
  }
  // Each one again: found, not duplicated.
  expected = 1000001;
  for (const auto& c : combinations) {
    EXPECT_EQ(AddHotkey(RoutineB, c.key, c.modifiers, c.secondKey), expected++);
  }
  EXPECT_EQ(HotkeyBindings().size(), std::size(combinations));
}

TEST_F(HotkeyTable, RemoveResults) {
  // 0 and the default argument remove everything and return 1 even on an empty table; a single id
  // returns 1 only while it is active, and 0 for an unknown, negative or already removed id.
  EXPECT_EQ(RemoveHotkey(0), 1);  // empty table
  EXPECT_EQ(RemoveHotkey(), 1);
  EXPECT_EQ(AddHotkey(RoutineA, 32), 1000001);
  EXPECT_EQ(RemoveHotkey(1000001), 1);
  EXPECT_EQ(At(1).id, 0);
  EXPECT_EQ(RemoveHotkey(1000001), 0);
  EXPECT_EQ(RemoveHotkey(5), 0);
  EXPECT_EQ(RemoveHotkey(1000002), 0);
  EXPECT_EQ(RemoveHotkey(-1000001), 0);
  // Removal keeps the binding in its place with everything but its id.
  ASSERT_EQ(HotkeyBindings().size(), 1u);
  EXPECT_EQ(At(1).key, 32);
  EXPECT_EQ(At(1).routine, RoutineA);
}

TEST_F(HotkeyTable, RemoveOneLeavesTheOthersActive) {
  AddHotkey(RoutineA, 32);
  AddHotkey(RoutineA, 65);
  AddHotkey(RoutineA, 66);
  EXPECT_EQ(RemoveHotkey(1000002), 1);
  EXPECT_EQ(At(1).id, 1000001);
  EXPECT_EQ(At(2).id, 0);
  EXPECT_EQ(At(3).id, 1000003);
}

TEST_F(HotkeyTable, ReactivationReturnsOldIdentifiers) {
  EXPECT_EQ(AddHotkey(RoutineA, 32), 1000001);      // A
  EXPECT_EQ(AddHotkey(RoutineA, 65, 2), 1000002);   // B
  // Removing everything zeroes both ids. Adding B again then brings back 1000002 and leaves A at
  // 0, and A brings back 1000001. The new C still gets 1000003, so numbering never restarts within
  // one table.
  EXPECT_EQ(RemoveHotkey(0), 1);
  EXPECT_EQ(At(1).id, 0);
  EXPECT_EQ(At(2).id, 0);
  EXPECT_EQ(AddHotkey(RoutineB, 65, 2), 1000002);   // B again
  EXPECT_EQ(At(1).id, 0);
  EXPECT_EQ(AddHotkey(RoutineB, 32), 1000001);      // A again
  EXPECT_EQ(AddHotkey(RoutineA, 66), 1000003);      // C
  EXPECT_EQ(HotkeyBindings().size(), 3u);
}

TEST_F(HotkeyTable, FreeEmptiesTheTable) {
  AddHotkey(RoutineA, 32);
  AddHotkey(RoutineA, 65);
  // Only freeing and recreating the table empties it and restarts numbering at 1000001.
  FreeHotkeyTable();
  CreateHotkeyTable();
  EXPECT_TRUE(HotkeyBindings().empty());
  EXPECT_EQ(AddHotkey(RoutineA, 66), 1000001);
}

}  // namespace
