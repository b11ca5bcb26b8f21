/*
 * Checks the press cycle of a single binding, then the poll pass built on it. The parameterised
 * PressCycle suite feeds one HotkeyBinding a sequence of keyboard snapshots through
 * AdvancePressCycle. After each pass it compares whether the binding fired and which pressState it
 * left. The PollPass tests use HotkeyFixture, whose recorders replace the timer, the keyboard read
 * and the firing, to drive PollHotkeys over a table built with AddHotkey and RemoveHotkey. Fired
 * ids pile up in Fakes().fired across passes, and onFire lets a firing change the table or the
 * keyboard in the middle of a pass.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hotkey_table.h"
#include "hotkey_test_support.h"

namespace {

// Key codes used as indices into the snapshot; Keys() starts from an empty snapshot, so every key
// a case does not name reads as up.
constexpr int kSpace = 32, kA = 65, kB = 66;
// The cases show the modifiers mask as Alt 1, Ctrl 2, Shift 4 and left Win 8, matched exactly: an
// extra held modifier spoils a match, and the right Win key is covered by no bit, so it is
// ignored.
constexpr int kShift = 16, kCtrl = 17, kAlt = 18, kLeftWin = 91, kRightWin = 92;

// One pass: the keyboard it reads, whether the binding fires, and the
// press state it leaves.
struct Pass {
  // Snapshot handed to AdvancePressCycle for this pass; kNothing reads every key as up.
  KeyStateSnapshot keys;
  // Expected return of AdvancePressCycle on this pass.
  bool fires;
  // Expected binding.pressState after the pass; the cases use 0, 1 for a release binding whose key
  // was seen down, and 88 once a press has been handled or used up.
  uint8_t stateAfter;
};

struct CycleCase {
  const char* name;
  // A negative value makes a release binding that fires when the key reads up; only the low eight
  // bits pick the key, so 256 + kSpace watches kSpace.
  int32_t key;
  int32_t modifiers;
  // 0 means no second key; otherwise it must already read down on the pass that sees the press.
  // The sign is dropped and the low eight bits are kept here too, so 512 names code 0 and never
  // matches.
  int32_t secondKey;
  std::vector<Pass> passes;
  // Starting pressState for cases that begin mid-cycle: 88 with the key still held, or 1 for a
  // release binding already armed.
  uint8_t stateBefore = 0;
};

// Lets gtest show a failing case by its name instead of dumping its bytes.
void PrintTo(const CycleCase& c, std::ostream* out) { *out << c.name; }

class PressCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(PressCycle, FiresOncePerPressWhenModifiersAndSecondKeyMatch) {
  const CycleCase& c = GetParam();
  // Built directly, outside any table, so this test needs no fixture; pressState carries over from
  // one pass to the next.
  HotkeyBinding binding{1000001, RoutineA, c.key, c.modifiers, c.secondKey, c.stateBefore, 0};
  for (size_t i = 0; i < c.passes.size(); ++i) {
    // Failures name the 1-based pass they came from.
    SCOPED_TRACE("pass " + std::to_string(i + 1));
    EXPECT_EQ(AdvancePressCycle(binding, c.passes[i].keys), c.passes[i].fires);
    EXPECT_EQ(binding.pressState, c.passes[i].stateAfter);
  }
}

// The lambda turns each case name into the test name. Worked trace, ReleaseFiresOnUp: kSpace down
// moves the release binding to 1 without firing, and a second down reading keeps 1. The first up
// reading fires and leaves 88, the next up resets to 0, and a new press arms it again at 1. A
// press binding goes to 88 even when the modifiers or the second key do not match. That press is
// used up and never fires later when the mismatch clears.
INSTANTIATE_TEST_SUITE_P(
    Cases, PressCycle,
    ::testing::Values(
        CycleCase{"PressFiresOnceWhileHeld", kSpace, 0, 0,
                  {{Keys({{kSpace, kDown}}), true, 88},
                   {Keys({{kSpace, kDown}}), false, 88},
                   {Keys({{kSpace, kDownPressedSince}}), false, 88},
                   {kNothing, false, 0},
                   {Keys({{kSpace, kDownPressedSince}}), true, 88}}},
        // A press that starts and ends between two passes is not seen, and
        // after a handled press only a plain up reading re-arms the binding.
        CycleCase{"UpAfterPressNeverFiresPressBinding", kSpace, 0, 0,
                  {{Keys({{kSpace, kUpAfterPress}}), false, 0},
                   {Keys({{kSpace, kDown}}), true, 88},
                   {Keys({{kSpace, kUpAfterPress}}), false, 88},
                   {Keys({{kSpace, kDown}}), false, 88},
                   {kNothing, false, 0}}},
        CycleCase{"ReleaseFiresOnUp", -kSpace, 0, 0,
                  {{Keys({{kSpace, kDown}}), false, 1},
                   {Keys({{kSpace, kDown}}), false, 1},
                   {kNothing, true, 88},
                   {kNothing, false, 0},
                   {Keys({{kSpace, kDown}}), false, 1}}},
        CycleCase{"ReleaseFiresOnUpAfterPress", -kSpace, 0, 0,
                  {{Keys({{kSpace, kDown}}), false, 1},
                   {Keys({{kSpace, kUpAfterPress}}), true, 88},
                   {Keys({{kSpace, kUpAfterPress}}), false, 88},
                   {Keys({{kSpace, kDown}}), false, 88},
                   {kNothing, false, 0}}},
        CycleCase{"ReleaseUpAfterPressFromIdleDoesNotFire", -kSpace, 0, 0,
                  {{Keys({{kSpace, kUpAfterPress}}), false, 0}}},
        // The modifiers count at the release, not at the press.
        CycleCase{"ReleaseTestsModifiersAtRelease", -kSpace, 0, 0,
                  {{Keys({{kSpace, kDown}, {kShift, kDown}}), false, 1},
                   {kNothing, true, 88}}},
        CycleCase{"ReleaseWithModifierLetGoFirst", -kSpace, 4, 0,
                  {{Keys({{kSpace, kDown}, {kShift, kDown}}), false, 1},
                   {Keys({{kSpace, kDown}}), false, 1},
                   {kNothing, false, 88},
                   {kNothing, false, 0}}},
        CycleCase{"ShiftHeldUsesUpThePress", kSpace, 0, 0,
                  {{Keys({{kSpace, kDown}, {kShift, kDown}}), false, 88},
                   {Keys({{kSpace, kDown}}), false, 88},
                   {kNothing, false, 0},
                   {Keys({{kSpace, kDown}}), true, 88}}},
        CycleCase{"CtrlAloneMatchesCtrl", kSpace, 2, 0,
                  {{Keys({{kSpace, kDown}, {kCtrl, kDown}}), true, 88}}},
        CycleCase{"CtrlWithoutCtrlDown", kSpace, 2, 0, {{Keys({{kSpace, kDown}}), false, 88}}},
        CycleCase{"CtrlAndAltIsNotCtrl", kSpace, 2, 0,
                  {{Keys({{kSpace, kDown}, {kCtrl, kDown}, {kAlt, kDown}}), false, 88}}},
        CycleCase{"CtrlAndLeftWinIsNotCtrl", kSpace, 2, 0,
                  {{Keys({{kSpace, kDown}, {kCtrl, kDown}, {kLeftWin, kDown}}), false, 88}}},
        CycleCase{"RightWinIsIgnored", kSpace, 2, 0,
                  {{Keys({{kSpace, kDown}, {kCtrl, kDown}, {kRightWin, kDown}}), true, 88}}},
        CycleCase{"RightWinAloneIsNoModifier", kSpace, 0, 0,
                  {{Keys({{kSpace, kDown}, {kRightWin, kDown}}), true, 88}}},
        CycleCase{"ModifierPressedSinceButUpDoesNotCount", kSpace, 0, 0,
                  {{Keys({{kSpace, kDown}, {kCtrl, kUpAfterPress}}), true, 88}}},
        CycleCase{"AltFlag", kSpace, 1, 0, {{Keys({{kSpace, kDown}, {kAlt, kDown}}), true, 88}}},
        CycleCase{"LeftWinFlag", kSpace, 8, 0,
                  {{Keys({{kSpace, kDown}, {kLeftWin, kDown}}), true, 88}}},
        CycleCase{"AllFour", kSpace, 15, 0,
                  {{Keys({{kSpace, kDown}, {kAlt, kDown}, {kCtrl, kDown}, {kShift, kDown},
                          {kLeftWin, kDown}}),
                    true, 88}}},
        CycleCase{"ThreeOfFourIsNotAllFour", kSpace, 15, 0,
                  {{Keys({{kSpace, kDown}, {kAlt, kDown}, {kCtrl, kDown}, {kShift, kDown}}),
                    false, 88}}},
        CycleCase{"ModifiersSixteenNeverFire", kSpace, 16, 0,
                  {{Keys({{kSpace, kDown}}), false, 88},
                   {kNothing, false, 0},
                   {Keys({{kSpace, kDown}, {kAlt, kDown}, {kCtrl, kDown}, {kShift, kDown},
                          {kLeftWin, kDown}, {kRightWin, kDown}}),
                    false, 88}}},
        CycleCase{"ShiftAsKeyWithoutItsFlagNeverFires", kShift, 0, 0,
                  {{Keys({{kShift, kDown}}), false, 88},
                   {kNothing, false, 0},
                   {Keys({{kShift, kDown}}), false, 88}}},
        CycleCase{"ShiftAsKeyWithItsFlagFires", kShift, 4, 0,
                  {{Keys({{kShift, kDown}}), true, 88}}},
        CycleCase{"SecondKeyHeldFirstFires", kA, 0, kB,
                  {{Keys({{kB, kDown}}), false, 0},
                   {Keys({{kB, kDown}, {kA, kDown}}), true, 88}}},
        CycleCase{"SecondKeyPressedLateDoesNotFire", kA, 0, kB,
                  {{Keys({{kA, kDown}}), false, 88},
                   {Keys({{kA, kDown}, {kB, kDown}}), false, 88}}},
        CycleCase{"SecondKeyUpAfterPressIsNotDown", kA, 0, kB,
                  {{Keys({{kA, kDown}, {kB, kUpAfterPress}}), false, 88}}},
        CycleCase{"NegativeSecondKeyWatchesSameKey", kA, 0, -kB,
                  {{Keys({{kB, kDown}, {kA, kDown}}), true, 88}}},
        CycleCase{"SecondKeyLowEightBits", kA, 0, 256 + kB,
                  {{Keys({{kB, kDown}, {kA, kDown}}), true, 88}}},
        CycleCase{"ModifierAsSecondKeyNeedsItsFlag", kA, 0, kCtrl,
                  {{Keys({{kCtrl, kDown}, {kA, kDown}}), false, 88}}},
        CycleCase{"ModifierAsSecondKeyWithItsFlag", kA, 2, kCtrl,
                  {{Keys({{kCtrl, kDown}, {kA, kDown}}), true, 88}}},
        // A second key whose code would be 0 names no key, so it is never down.
        CycleCase{"SecondKeyWithoutCodeNeverFires", kA, 0, 512,
                  {{Keys({{kA, kDown}}), false, 88}}},
        CycleCase{"KeyLowEightBits", 256 + kSpace, 0, 0, {{Keys({{kSpace, kDown}}), true, 88}}},
        CycleCase{"NegativeKeyLowEightBits", -(256 + kSpace), 0, 0,
                  {{Keys({{kSpace, kDown}}), false, 1}, {kNothing, true, 88}}},
        CycleCase{"OtherKeysDoNotMatter", kSpace, 0, 0,
                  {{Keys({{kA, kDown}, {kB, kDown}}), false, 0},
                   {Keys({{kSpace, kDown}, {kA, kDown}}), true, 88}}},
        // A binding that comes back at 88 while its key is still held waits
        // for the key to be read up first.
        CycleCase{"HandledStateWaitsForUp", kSpace, 0, 0,
                  {{Keys({{kSpace, kDown}}), false, 88},
                   {kNothing, false, 0},
                   {Keys({{kSpace, kDown}}), true, 88}},
                  88},
        CycleCase{"ArmedReleaseBindingFiresOnUp", -kSpace, 0, 0, {{kNothing, true, 88}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

using PollPass = HotkeyFixture;

// A pass reads the keyboard even with an empty table or with every binding removed. Only 1000001
// fires while kSpace and kA are both down, so RemoveHotkey(0) must leave the kA binding inactive
// as well. Adding kSpace again brings back the first binding under its old id.
TEST_F(PollPass, ReadsKeyboardOnceEveryPassEvenWithoutActiveBindings) {
  PollHotkeys();
  EXPECT_EQ(Fakes().keyboardReads, 1);
  AddHotkey(RoutineA, kSpace);
  AddHotkey(RoutineA, kA);
  RemoveHotkey(0);
  PollHotkeys();
  EXPECT_EQ(Fakes().keyboardReads, 2);
  Fakes().keys = Keys({{kSpace, kDown}, {kA, kDown}});
  AddHotkey(RoutineA, kSpace);
  PollHotkeys();
  EXPECT_EQ(Fakes().keyboardReads, 3);
  EXPECT_EQ(Fakes().fired, std::vector<int32_t>{1000001});
}

// Ids count up from 1000001 in AddHotkey order, and firings follow table position. The removed kB
// binding stays silent. The -kSpace binding only arms on the first pass and fires on the second,
// when kSpace reads up.
TEST_F(PollPass, FiresActiveBindingsInPositionOrderWithTheirIds) {
  AddHotkey(RoutineA, kA);
  AddHotkey(RoutineA, kB);
  AddHotkey(RoutineA, kSpace);
  AddHotkey(RoutineA, -kSpace);
  RemoveHotkey(1000002);
  Fakes().keys = Keys({{kA, kDown}, {kB, kDown}, {kSpace, kDown}});
  PollHotkeys();
  EXPECT_EQ(Fakes().fired, (std::vector<int32_t>{1000001, 1000003}));
  Fakes().keys = kNothing;
  PollHotkeys();
  EXPECT_EQ(Fakes().fired, (std::vector<int32_t>{1000001, 1000003, 1000004}));
}

TEST_F(PollPass, RemovedBindingKeepsItsStateAndFiresAgainWithOldId) {
  AddHotkey(RoutineA, kA);
  AddHotkey(RoutineA, kSpace);
  Fakes().keys = Keys({{kSpace, kDown}});
  PollHotkeys();
  ASSERT_EQ(Fakes().fired, std::vector<int32_t>{1000002});

  // RemoveHotkey reports 1 for a known id.
  EXPECT_EQ(RemoveHotkey(1000002), 1);
  // Not examined while removed: neither released nor pressed counts.
  Fakes().keys = kNothing;
  PollHotkeys();
  Fakes().keys = Keys({{kSpace, kDown}});
  PollHotkeys();
  EXPECT_EQ(Fakes().fired, std::vector<int32_t>{1000002});
  // Both passes skipped the binding, so it still holds the 88 left by its firing instead of
  // dropping to 0.
  EXPECT_EQ(At(2).pressState, 88);

  // Re-activated while the key is still held: only a new press fires.
  EXPECT_EQ(AddHotkey(RoutineB, kSpace), 1000002);
  // Adding the same key again, even with another routine, returned the old id. The binding is
  // still at 88 with kSpace down, so this pass does not fire.
  PollHotkeys();
  EXPECT_EQ(Fakes().fired, std::vector<int32_t>{1000002});
  Fakes().keys = kNothing;
  // Reading up resets it to 0, so the press on the next pass fires 1000002 again.
  PollHotkeys();
  Fakes().keys = Keys({{kSpace, kDown}});
  PollHotkeys();
  EXPECT_EQ(Fakes().fired, (std::vector<int32_t>{1000002, 1000002}));
}

// A release binding armed at 1 keeps that state while removed, so the up reading taken meanwhile
// is lost. Once it is re-added, the next pass, with kSpace still up, fires it.
TEST_F(PollPass, ReleaseBindingRemovedWhileArmedStaysArmed) {
  AddHotkey(RoutineA, -kSpace);
  Fakes().keys = Keys({{kSpace, kDown}});
  PollHotkeys();
  RemoveHotkey(1000001);
  Fakes().keys = kNothing;
  PollHotkeys();
  EXPECT_TRUE(Fakes().fired.empty());
  EXPECT_EQ(At(1).pressState, 1);
  AddHotkey(RoutineA, -kSpace);
  PollHotkeys();
  EXPECT_EQ(Fakes().fired, std::vector<int32_t>{1000001});
}

// A null routine still walks the cycle to 88, and the test expects no FireHotkey call to be
// recorded for it.
TEST_F(PollPass, BindingWithoutRoutineIsUsedUpButCallsNothing) {
  AddHotkey(nullptr, kSpace);
  Fakes().keys = Keys({{kSpace, kDown}});
  PollHotkeys();
  EXPECT_TRUE(Fakes().fired.empty());
  EXPECT_EQ(At(1).pressState, 88);
}

TEST_F(PollPass, BindingAppendedDuringPassWaitsForNextPass) {
  // Enough bindings that appending one moves the table's storage.
  Fakes().onFire = [](const HotkeyBinding& binding) {
    // Appends a kB binding while PollHotkeys is still walking the table.
    if (binding.id == 1000001) AddHotkey(RoutineB, kB);
  };
  AddHotkey(RoutineA, kA);
  // Seven kSpace bindings with modifiers 1 to 7. No modifier is down, so each uses up its press at
  // 88 without firing.
  for (int key = 1; key <= 7; ++key) AddHotkey(RoutineA, kSpace, key & 7, 0);
  Fakes().keys = Keys({{kA, kDown}, {kB, kDown}, {kSpace, kDown}});
  const size_t before = HotkeyBindings().size();
  PollHotkeys();

  ASSERT_EQ(HotkeyBindings().size(), before + 1);
  const HotkeyBinding& appended = HotkeyBindings().back();
  // Ids follow the table size: with 8 bindings before, the appended one gets 1000009.
  EXPECT_EQ(appended.id, static_cast<int32_t>(1000001 + before));
  // State 0 shows the pass never visited it, although kB was down.
  EXPECT_EQ(appended.pressState, 0);
  // The bindings after the firing one were still moved through their cycle.
  for (size_t position = 2; position <= before; ++position) {
    EXPECT_EQ(At(position).pressState, 88) << position;
  }
  EXPECT_EQ(Fakes().fired, std::vector<int32_t>{1000001});

  Fakes().onFire = nullptr;
  // kB is still down, so the appended binding fires now. kA and the kSpace bindings sit at 88 with
  // their keys held.
  PollHotkeys();
  EXPECT_EQ(Fakes().fired, (std::vector<int32_t>{1000001, appended.id}));
}

TEST_F(PollPass, BindingRemovedDuringPassIsSkippedIfNotYetVisited) {
  Fakes().onFire = [](const HotkeyBinding& binding) {
    // Removing 1000003 from inside the firing of 1000002 keeps it from being examined later in the
    // same pass, so it neither fires nor leaves state 0.
    if (binding.id == 1000002) RemoveHotkey(1000003);
  };
  AddHotkey(RoutineA, kA);
  AddHotkey(RoutineA, kB);
  AddHotkey(RoutineA, kSpace);
  Fakes().keys = Keys({{kA, kDown}, {kB, kDown}, {kSpace, kDown}});
  PollHotkeys();
  EXPECT_EQ(Fakes().fired, (std::vector<int32_t>{1000001, 1000002}));
  EXPECT_EQ(At(3).pressState, 0);
}

TEST_F(PollPass, AllBindingsOfAPassSeeTheSameSnapshot) {
  // The first routine changes the keyboard; the second binding must still
  // be judged on the snapshot taken at the start of the pass.
  Fakes().onFire = [](const HotkeyBinding&) { Fakes().keys = kNothing; };
  AddHotkey(RoutineA, kA);
  AddHotkey(RoutineA, kB);
  Fakes().keys = Keys({{kA, kDown}, {kB, kDown}});
  // Judged on a fresh read, 1000002 would see kB up and would not fire.
  PollHotkeys();
  EXPECT_EQ(Fakes().fired, (std::vector<int32_t>{1000001, 1000002}));
}

}  // namespace
