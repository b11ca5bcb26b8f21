// Creative flight through the real trainer window: ticking "创造飞天" binds
// the Space key, each press without modifiers writes 8 into the stand-in game
// from a thread of its own, and unticking removes the binding.
//
// The keyboard state is global, and the "pressed since the last query" bit of
// GetAsyncKeyState is shared by every process: these tests send keys and
// never query the state of a key the trainer watches, so the trainer's poll
// sees exactly what a user's keyboard would give it.
#include <windows.h>
#include <gtest/gtest.h>
#include "trainer_with_game.h"
#include "wait_factor.h"

namespace {

// Long enough that the 10 ms poll sees the key down even on a busy machine.
DWORD HoldMs() { return Scaled(250); }

class FlightTest : public TrainerWithGame {
protected:
  // A real click on the box, which leaves the keyboard focus on it, as it
  // does for a person who then presses Space.
  void TickFlight() { ASSERT_TRUE(SetBoxTicked(trainer, kCreativeFlightBox, true)); }
  void UntickFlight() { ASSERT_TRUE(SetBoxTicked(trainer, kCreativeFlightBox, false)); }
  bool SpaceWrites() {
    WriteField(game, "flight", 0);
    PressKey(VK_SPACE, HoldMs());
    return FieldsBecome(game, {"flight"}, 8, 3000);
  }
  bool SpaceWritesNothing() {
    WriteField(game, "flight", 0);
    PressKey(VK_SPACE, HoldMs());
    return FieldsStay(game, {"flight"}, 0, 1500);
  }
};

// Right after the ticking click the box holds the keyboard focus. Space is
// the flight key there too: it writes, and leaves the box ticked and the
// binding in place for the next press.
TEST_F(FlightTest, SpaceRightAfterTheTickingClickWritesAndKeepsTheBoxTicked) {
  ASSERT_NO_FATAL_FAILURE(TickFlight());
  ASSERT_EQ(FocusedWindow(trainer), ControlHandle(trainer, kCreativeFlightBox));
  EXPECT_TRUE(SpaceWrites());
  EXPECT_TRUE(CheckBoxIsChecked(trainer, kCreativeFlightBox)) << "Space unticked the box";
  EXPECT_TRUE(SpaceWrites()) << "a second press wrote nothing";
  EXPECT_TRUE(CheckBoxIsChecked(trainer, kCreativeFlightBox));
  EXPECT_TRUE(TrainerResponds(trainer));
}

// The binding watches the keyboard as a whole, so Space counts while the game
// has the focus, as it does in play.
TEST_F(FlightTest, SpaceWritesEightWhileTheGameHasTheFocus) {
  ASSERT_NO_FATAL_FAILURE(TickFlight());
  HWND gameWindow = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (gameWindow = FindTopLevelWindow(game.processId, nullptr, true)) != nullptr; }));
  SetForegroundWindow(gameWindow);
  if (!WaitUntil([&] { return GetForegroundWindow() == gameWindow; }, 2000))
    GTEST_SKIP() << "the game's window could not be brought to the front";
  // Losing the activation keeps the trainer's thread busy for a moment; a
  // press that began and ended inside that moment would rightly be missed.
  ASSERT_TRUE(TrainerResponds(trainer));
  Sleep(Scaled(300));
  EXPECT_TRUE(SpaceWrites());
  EXPECT_TRUE(CheckBoxIsChecked(trainer, kCreativeFlightBox));
}

TEST_F(FlightTest, HoldingSpaceWritesOnceAndEachNewPressWritesAgain) {
  ASSERT_NO_FATAL_FAILURE(TickFlight());
  WriteField(game, "flight", 0);
  KeyDown(VK_SPACE);
  ASSERT_TRUE(FieldsBecome(game, {"flight"}, 8, 3000));
  WriteField(game, "flight", 0);
  EXPECT_TRUE(FieldsStay(game, {"flight"}, 0, 800)) << "a held key fired again";
  KeyUp(VK_SPACE);
  Sleep(100);
  EXPECT_TRUE(FieldsHold(game, {"flight"}, 0)) << "the release fired";
  EXPECT_TRUE(SpaceWrites());
}

class ModifiedSpace : public FlightTest, public ::testing::WithParamInterface<WORD> {};

TEST_P(ModifiedSpace, WritesNothingAndDoesNotBlockThePlainPressAfterIt) {
  const WORD modifier = GetParam();
  ASSERT_NO_FATAL_FAILURE(TickFlight());

  WriteField(game, "flight", 0);
  KeyDown(modifier);
  Sleep(60);
  PressKey(VK_SPACE, HoldMs());
  EXPECT_TRUE(FieldsStay(game, {"flight"}, 0, 1000)) << "modifier held across the press";
  KeyUp(modifier);
  Sleep(60);

  // The modified press is used up: letting go of the modifier while Space is
  // still down does not fire it late.
  KeyDown(modifier);
  Sleep(60);
  KeyDown(VK_SPACE);
  Sleep(HoldMs());
  KeyUp(modifier);
  EXPECT_TRUE(FieldsStay(game, {"flight"}, 0, 800)) << "fired once the modifier was let go";
  KeyUp(VK_SPACE);
  Sleep(60);

  EXPECT_TRUE(SpaceWrites()) << "the plain press after the modified ones did not fire";
}

INSTANTIATE_TEST_SUITE_P(Flight, ModifiedSpace, ::testing::Values(VK_SHIFT, VK_CONTROL),
                         [](const ::testing::TestParamInfo<WORD>& info) {
                           return info.param == VK_SHIFT ? "Shift" : "Ctrl";
                         });

TEST_F(FlightTest, AfterUntickingSpaceWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(TickFlight());
  ASSERT_TRUE(SpaceWrites());
  ASSERT_NO_FATAL_FAILURE(UntickFlight());
  EXPECT_TRUE(SpaceWritesNothing());
  EXPECT_TRUE(SpaceWritesNothing());
  EXPECT_TRUE(TrainerResponds(trainer));
}

// Ticking, unticking and ticking again must leave exactly one active binding
// (identifier 1000001). The table lives inside the trainer, so its identifiers
// are checked by the hotkey table's unit tests; here the same is seen from
// outside: after the second tick a press writes once per press, and the poll,
// started by the first tick, is still running.
TEST_F(FlightTest, TickUntickTickLeavesOneWorkingBinding) {
  ASSERT_NO_FATAL_FAILURE(TickFlight());
  ASSERT_NO_FATAL_FAILURE(UntickFlight());
  ASSERT_NO_FATAL_FAILURE(TickFlight());
  EXPECT_TRUE(SpaceWrites());
  EXPECT_TRUE(SpaceWrites());

  WriteField(game, "flight", 0);
  KeyDown(VK_SPACE);
  ASSERT_TRUE(FieldsBecome(game, {"flight"}, 8, 3000));
  WriteField(game, "flight", 0);
  EXPECT_TRUE(FieldsStay(game, {"flight"}, 0, 600)) << "a second binding fired for the same press";
  KeyUp(VK_SPACE);
  EXPECT_TRUE(TrainerResponds(trainer));
}

TEST_F(FlightTest, SpaceWithoutAGameWritesNothingAndTheNextGameIsFound) {
  ASSERT_NO_FATAL_FAILURE(TickFlight());
  StopGame(game);
  for (int press = 0; press < 3; ++press) PressKey(VK_SPACE, 120);
  Sleep(500);
  EXPECT_TRUE(TrainerResponds(trainer));
  EXPECT_EQ(FindProcessDialog(trainer.processId), nullptr);

  ASSERT_TRUE(StartGame(game));
  EXPECT_TRUE(SpaceWrites());
}

}  // namespace
