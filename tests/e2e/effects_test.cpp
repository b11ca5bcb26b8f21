// The one-shot effects end to end: the real marrowick.exe, driven through its
// window with real clicks, against the stand-in game, whose fields are read
// and set from here.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game_process.h"
#include "text.h"
#include "trainer_driver.h"
#include "trainer_window.h"
#include "trainer_with_game.h"

namespace {

constexpr DWORD kEffectDeadlineMs = 5000;
// Long enough to see a write or a message box that should not come.
constexpr DWORD kQuietPeriodMs = 1500;

const wchar_t kNoticeTitle[] = L"友情提示";

bool FieldBecomes(const GameProcess& game, const std::string& field, int32_t value,
                  DWORD timeoutMs = kEffectDeadlineMs) {
  return FieldsBecome(game, {field}, value, timeoutMs);
}

bool FieldStays(const GameProcess& game, const std::string& field, int32_t value,
                DWORD periodMs = kQuietPeriodMs) {
  return FieldsStay(game, {field}, value, periodMs);
}

// No message box of the trainer's (nor one titled like the wall-pass notice)
// appears over the whole period.
bool NoMessageBoxFor(const TrainerProcess& trainer, DWORD periodMs) {
  const ULONGLONG end = GetTickCount64() + periodMs;
  do {
    if (FindWindowW(L"#32770", kNoticeTitle) != nullptr) return false;
    if (FindProcessDialog(trainer.processId) != nullptr) return false;
    Sleep(20);
  } while (GetTickCount64() < end);
  return true;
}

std::string Describe(const GameProcess& game, const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& field : fields)
    text += field + "=" + std::to_string(ReadField(game, field)) + " ";
  return text;
}

using EffectsWithGame = TrainerWithGame;

// Mount and outfit -----------------------------------------------------------

TEST_F(EffectsWithGame, SummonWritesTheChosenMountThenTheSummonValue) {
  struct Row {
    int index;  // -1: nothing chosen
    int32_t mount;
  };
  // Nothing chosen comes first: once an entry is chosen, the list keeps one.
  const Row rows[] = {{-1, -1}, {0, 3430}, {5, 3435}, {11, 3441}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "mount entry " << row.index);
    if (row.index >= 0) SelectComboEntry(trainer, 组合框1, row.index);
    ASSERT_EQ(ComboCurrentSelection(trainer, 组合框1), row.index);
    WriteField(game, "mount_id", kSentinel);
    WriteField(game, "summon", kSentinel);
    ClickControl(trainer, 按钮EX1);
    EXPECT_TRUE(FieldBecomes(game, "mount_id", row.mount)) << Describe(game, {"mount_id"});
    EXPECT_TRUE(FieldBecomes(game, "summon", 16777472)) << Describe(game, {"summon"});
  }
}

TEST_F(EffectsWithGame, ChangeOutfitWritesTheChosenOutfit) {
  struct Row {
    int index;
    int32_t outfit;
  };
  const Row rows[] = {{-1, -1}, {0, 500}, {12, 5632}, {29, 7680}, {7, 6400}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "outfit entry " << row.index);
    if (row.index >= 0) SelectComboEntry(trainer, 组合框2, row.index);
    WriteField(game, "outfit", kSentinel);
    WriteField(game, "mount_id", kSentinel);
    ClickControl(trainer, 按钮EX2);
    EXPECT_TRUE(FieldBecomes(game, "outfit", row.outfit)) << Describe(game, {"outfit"});
    // The outfit button writes nothing else.
    EXPECT_EQ(ReadField(game, "mount_id"), kSentinel);
  }
}

TEST_F(EffectsWithGame, AMountTypedIntoTheListIsNotChosen) {
  // The value comes from the list's selection, never from its edit text.
  SetControlText(trainer, 组合框1, "一级化石龙");
  WriteField(game, "mount_id", kSentinel);
  ClickControl(trainer, 按钮EX1);
  EXPECT_TRUE(FieldBecomes(game, "mount_id", -1)) << Describe(game, {"mount_id"});
}

// Creative mode, time of day, creative backpack, wall pass -------------------

TEST_F(EffectsWithGame, CreativeModeWritesOneWhateverTheFieldHeld) {
  for (int32_t before : {0, 7, -1, 1}) {
    SCOPED_TRACE(::testing::Message() << "field held " << before);
    WriteField(game, "creative_mode", before);
    ClickControl(trainer, 按钮EX3);
    EXPECT_TRUE(FieldBecomes(game, "creative_mode", 1)) << Describe(game, {"creative_mode"});
  }
}

TEST_F(EffectsWithGame, ChangeTimeStepsTheTimeOfDay) {
  struct Row {
    int32_t before, after;
  };
  const Row rows[] = {
      {5999, 6000},  {6000, 12000},     {11999, 12000},       {12001, 0},
      {0, 6000},     {-1, 6000},        {2147483647, 0},      {-2147483647 - 1, 6000},
      {12000, 12000}, {100000, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "time " << row.before);
    WriteField(game, "time", row.before);
    ClickControl(trainer, 按钮EX4);
    if (row.before == row.after) {
      EXPECT_TRUE(FieldStays(game, "time", row.after)) << Describe(game, {"time"});
    } else {
      EXPECT_TRUE(FieldBecomes(game, "time", row.after)) << Describe(game, {"time"});
    }
  }
}

TEST_F(EffectsWithGame, ChangeTimeFromMidnightWalksToNoonAndStays) {
  WriteField(game, "time", 0);
  for (int32_t expected : {6000, 12000}) {
    ClickControl(trainer, 按钮EX4);
    EXPECT_TRUE(FieldBecomes(game, "time", expected)) << Describe(game, {"time"});
  }
  ClickControl(trainer, 按钮EX4);
  EXPECT_TRUE(FieldStays(game, "time", 12000)) << Describe(game, {"time"});
}

// The click leaves the keyboard focus on the button; Space, the flight key,
// must not run the button again.
TEST_F(EffectsWithGame, ChangeTimeRunsOncePerClickAndNotOnSpace) {
  WriteField(game, "time", 0);
  ClickControl(trainer, 按钮EX4);
  ASSERT_TRUE(FieldBecomes(game, "time", 6000)) << Describe(game, {"time"});
  ASSERT_EQ(FocusedWindow(trainer), ControlHandle(trainer, 按钮EX4));
  PressKey(VK_SPACE);
  EXPECT_TRUE(FieldStays(game, "time", 6000)) << Describe(game, {"time"});
  PressKey(VK_RETURN);
  EXPECT_TRUE(FieldStays(game, "time", 6000)) << Describe(game, {"time"});
}

TEST_F(EffectsWithGame, CreativeBackpackSwapsItsTwoValuesAndLeavesOthersAlone) {
  WriteField(game, "backpack", 16777216);
  ClickControl(trainer, 按钮EX5);
  EXPECT_TRUE(FieldBecomes(game, "backpack", 16777472)) << Describe(game, {"backpack"});
  ClickControl(trainer, 按钮EX5);
  EXPECT_TRUE(FieldBecomes(game, "backpack", 16777216)) << Describe(game, {"backpack"});

  for (int32_t other : {0, 256, 16777217, 16777471, -1}) {
    SCOPED_TRACE(::testing::Message() << "backpack " << other);
    WriteField(game, "backpack", other);
    ClickControl(trainer, 按钮EX5);
    EXPECT_TRUE(FieldStays(game, "backpack", other)) << Describe(game, {"backpack"});
  }

  // The button still works after the clicks that changed nothing.
  WriteField(game, "backpack", 16777472);
  ClickControl(trainer, 按钮EX5);
  EXPECT_TRUE(FieldBecomes(game, "backpack", 16777216)) << Describe(game, {"backpack"});
}

TEST_F(EffectsWithGame, WallPassSwitchesAndTellsWhichWay) {
  struct Row {
    int32_t before, after;
    const char* message;
  };
  const Row rows[] = {{180, 0, "穿墙已开启！"}, {0, 180, "穿墙已关闭！"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "wall pass " << row.before);
    WriteField(game, "wall_pass", row.before);
    ClickControl(trainer, 按钮EX8);
    HWND box = WaitForMessageBox(kNoticeTitle, kEffectDeadlineMs);
    ASSERT_NE(box, nullptr) << "no notice appeared";
    // The field is written before the notice opens.
    EXPECT_EQ(ReadField(game, "wall_pass"), row.after);
    EXPECT_EQ(MessageBoxText(box), row.message);
    DWORD owner = 0;
    GetWindowThreadProcessId(box, &owner);
    EXPECT_EQ(owner, trainer.processId);
    CloseMessageBox(box);
    EXPECT_FALSE(IsWindow(box)) << "the notice did not close";
    EXPECT_TRUE(TrainerResponds(trainer));
  }
}

TEST_F(EffectsWithGame, WallPassLeavesOtherValuesAloneAndSaysNothing) {
  for (int32_t other : {179, 1, -180, 181}) {
    SCOPED_TRACE(::testing::Message() << "wall pass " << other);
    WriteField(game, "wall_pass", other);
    ClickControl(trainer, 按钮EX8);
    EXPECT_TRUE(NoMessageBoxFor(trainer, kQuietPeriodMs)) << "a message box appeared";
    EXPECT_EQ(ReadField(game, "wall_pass"), other);
    if (HWND box = FindWindowW(L"#32770", kNoticeTitle)) CloseMessageBox(box);
  }
  // The button still answers once the value is one of its two.
  WriteField(game, "wall_pass", 180);
  ClickControl(trainer, 按钮EX8);
  HWND box = WaitForMessageBox(kNoticeTitle, kEffectDeadlineMs);
  ASSERT_NE(box, nullptr);
  CloseMessageBox(box);
  EXPECT_EQ(ReadField(game, "wall_pass"), 0);
}

// Teleport -------------------------------------------------------------------

const std::vector<std::string> kCoordinateFields = {"coord_x", "coord_y", "coord_height"};

// The text of a box reaches the effect in one of two ways. Typed text passes
// the box's filter (digits and "-") and, since a click on a button takes the
// focus, is rewritten as a whole number before the button's handler runs;
// the typed rows below keep values that the rewrite does not change. Pasted
// text (WM_SETTEXT, which leaves the focus where it is) reaches the handler
// as it stands, as long as the box never had the focus.
struct TeleportRow {
  const wchar_t* typed;  // nullptr: pasted
  const char* pasted;
  int32_t x;
};

const TeleportRow kTeleportRows[] = {
    {L"12", nullptr, 1200},
    {L"-3", nullptr, -300},
    {L"0012", nullptr, 1200},
    {L"-", nullptr, 0},
    {L"100000000", nullptr, 1410065408},    // 10000000000 mod 2^32
    {L"-100000000", nullptr, -1410065408},
    {nullptr, "１２", 1200},                 // full-width digits
    {nullptr, " 12", 1200},
    {nullptr, "12.5", 12},                   // the point stops the number before "00"
    {nullptr, "5-3", 5},
    {nullptr, "-", 0},
    {nullptr, "", 0},                        // an empty box is not its initial text
    {nullptr, "X坐标", 0},
    {nullptr, "x坐标 ", 0},
    {nullptr, "3.9kg", 3},
};

TEST_F(EffectsWithGame, TeleportWritesTheXCoordinateTimesAHundred) {
  // Pasted rows first, while 编辑框1 has never had the focus.
  std::vector<const TeleportRow*> order;
  for (const TeleportRow& row : kTeleportRows)
    if (row.typed == nullptr) order.push_back(&row);
  for (const TeleportRow& row : kTeleportRows)
    if (row.typed != nullptr) order.push_back(&row);

  for (const TeleportRow* row : order) {
    SCOPED_TRACE(row->typed ? "typed " + WideToGbk(row->typed) : "pasted \"" + std::string(row->pasted) + "\"");
    if (row->typed != nullptr) {
      SetControlText(trainer, 编辑框1, "");
      ASSERT_TRUE(FocusControl(trainer, 编辑框1));
      TypeText(row->typed);
      // The box answers a query before it has taken the keys still queued.
      ASSERT_TRUE(WaitUntil([&] { return GetControlText(trainer, 编辑框1) == WideToGbk(row->typed); }))
          << "shows \"" << GetControlText(trainer, 编辑框1) << "\"";
    } else {
      ASSERT_NE(FocusedWindow(trainer), ControlHandle(trainer, 编辑框1));
      SetControlText(trainer, 编辑框1, row->pasted);
    }
    WriteFields(game, kCoordinateFields, kSentinel);
    ClickControl(trainer, 按钮EX6);
    EXPECT_TRUE(FieldBecomes(game, "coord_x", row->x)) << Describe(game, kCoordinateFields);
    // y and height still show their initial texts and are skipped.
    EXPECT_EQ(ReadField(game, "coord_y"), kSentinel);
    EXPECT_EQ(ReadField(game, "coord_height"), kSentinel);
  }
}

TEST_F(EffectsWithGame, TeleportSkipsEveryBoxShowingItsInitialText) {
  WriteFields(game, kCoordinateFields, kSentinel);
  ClickControl(trainer, 按钮EX6);
  EXPECT_TRUE(FieldsStay(game, kCoordinateFields, kSentinel, kQuietPeriodMs))
      << Describe(game, kCoordinateFields);

  // Only the height box changed: only the height is written.
  SetControlText(trainer, 编辑框3, "5");
  ClickControl(trainer, 按钮EX6);
  EXPECT_TRUE(FieldBecomes(game, "coord_height", 500)) << Describe(game, kCoordinateFields);
  EXPECT_EQ(ReadField(game, "coord_x"), kSentinel);
  EXPECT_EQ(ReadField(game, "coord_y"), kSentinel);
}

TEST_F(EffectsWithGame, TeleportWritesAllThreeCoordinates) {
  SetControlText(trainer, 编辑框1, "1");
  SetControlText(trainer, 编辑框2, "-2");
  SetControlText(trainer, 编辑框3, "3");
  WriteFields(game, kCoordinateFields, kSentinel);
  ClickControl(trainer, 按钮EX6);
  EXPECT_TRUE(WaitUntil(
      [&] {
        return ReadField(game, "coord_x") == 100 && ReadField(game, "coord_y") == -200 &&
               ReadField(game, "coord_height") == 300;
      },
      kEffectDeadlineMs))
      << Describe(game, kCoordinateFields);
  // Nothing else on the body record is touched.
  EXPECT_NE(ReadField(game, "wall_pass"), 100);
}

TEST_F(EffectsWithGame, TeleportWritesZeroForABoxEmptiedByLosingTheFocus) {
  ASSERT_TRUE(FocusControl(trainer, 编辑框1));
  ASSERT_TRUE(FocusControl(trainer, 编辑框2));
  ASSERT_TRUE(WaitUntil([&] { return GetControlText(trainer, 编辑框1).empty(); }, 2000));
  SetControlText(trainer, 编辑框2, "7");
  WriteFields(game, kCoordinateFields, kSentinel);
  ClickControl(trainer, 按钮EX6);
  EXPECT_TRUE(WaitUntil(
      [&] { return ReadField(game, "coord_x") == 0 && ReadField(game, "coord_y") == 700; },
      kEffectDeadlineMs))
      << Describe(game, kCoordinateFields);
  EXPECT_EQ(ReadField(game, "coord_height"), kSentinel);
}

// Sapling replacement --------------------------------------------------------

TEST_F(EffectsWithGame, SaplingReplacementWritesTheItemCodeToAllSixSlots) {
  // The initial text: nothing is written.
  WriteFields(game, kSaplingFields, kSentinel);
  ClickControl(trainer, 按钮EX9);
  EXPECT_TRUE(FieldsStay(game, kSaplingFields, kSentinel, kQuietPeriodMs))
      << Describe(game, kSaplingFields);

  struct Row {
    const char* pasted;
    int32_t value;
  };
  // Pasted into a box that never has the focus, so the text reaches the
  // effect as it stands.
  const Row rows[] = {
      {"123", 123},      {"-1", -1},   {"0123", 123}, {"１２３", 123},
      {"12.5", 12},      {"-", 0},     {"", 0},       {"2147483648", -2147483647 - 1},
      {"物品代码 ", 0},  {"4294967297", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "item code \"" << row.pasted << "\"");
    SetControlText(trainer, 编辑框5, row.pasted);
    WriteFields(game, kSaplingFields, kSentinel);
    ClickControl(trainer, 按钮EX9);
    EXPECT_TRUE(FieldsBecome(game, kSaplingFields, row.value, kEffectDeadlineMs))
        << Describe(game, kSaplingFields);
  }
  // The head of the slot list is never written.
  EXPECT_EQ(ReadField(game, "sapling_list_head"), 0);
}

TEST_F(EffectsWithGame, SaplingReplacementSkipsTheInitialTextTypedBack) {
  SetControlText(trainer, 编辑框5, "5");
  SetControlText(trainer, 编辑框5, "物品代码");
  WriteFields(game, kSaplingFields, kSentinel);
  ClickControl(trainer, 按钮EX9);
  EXPECT_TRUE(FieldsStay(game, kSaplingFields, kSentinel, kQuietPeriodMs))
      << Describe(game, kSaplingFields);
}

// Enchantments ---------------------------------------------------------------

const std::vector<std::string> kEnchantFields = {
    "enchant_word1", "enchant_count", "enchant_word2", "enchant_slot1", "enchant_slot2",
    "enchant_slot3", "enchant_slot4", "enchant_slot5"};

struct EnchantCase {
  const char* name;
  std::vector<std::pair<Control, int>> picks;                  // list, entry
  std::vector<std::pair<Control, const char*>> texts;          // after the picks
  int32_t count;                                                // kSentinel: not written
  int32_t slots[5];                                             // kSentinel: not written
};

const EnchantCase kEnchantCases[] = {
    {"no list in use", {}, {}, kSentinel,
     {kSentinel, kSentinel, kSentinel, kSentinel, kSentinel}},
    {"lists 1 and 3", {{组合框3, 0}, {组合框5, 1}}, {}, 3,
     {505, kSentinel, 605, kSentinel, kSentinel}},
    {"list 5 only", {{组合框7, 26}}, {}, 5,
     {kSentinel, kSentinel, kSentinel, kSentinel, 3105}},
    {"list 2 cleared", {}, {{组合框4, ""}}, 2,
     {kSentinel, -1, kSentinel, kSentinel, kSentinel}},
    {"list 2 with a trailing blank, list 4 typed back", {{组合框6, 3}},
     {{组合框4, "附魔2 "}, {组合框6, "附魔4"}}, 2,
     {kSentinel, -1, kSentinel, kSentinel, kSentinel}},
    {"the same entry twice", {{组合框3, 10}, {组合框4, 10}}, {}, 2,
     {1505, 1505, kSentinel, kSentinel, kSentinel}},
    {"all five", {{组合框3, 0}, {组合框4, 1}, {组合框5, 2}, {组合框6, 3}, {组合框7, 4}}, {}, 5,
     {505, 605, 705, 805, 905}},
};

TEST_F(EffectsWithGame, EnchantmentsFillTheRecordForTheListsInUse) {
  const char* const slotFields[5] = {"enchant_slot1", "enchant_slot2", "enchant_slot3",
                                     "enchant_slot4", "enchant_slot5"};
  bool first = true;
  for (const EnchantCase& row : kEnchantCases) {
    SCOPED_TRACE(row.name);
    // Each case starts from a fresh window, with every list at its initial text.
    if (!first) {
      ASSERT_TRUE(StartTrainer(trainer));
    }
    first = false;
    for (const auto& [list, entry] : row.picks) SelectComboEntry(trainer, list, entry);
    for (const auto& [list, text] : row.texts) SetControlText(trainer, list, text);
    WriteFields(game, kEnchantFields, kSentinel);
    WriteField(game, "enchant_head", kSentinel);

    ClickControl(trainer, 按钮EX7);
    const bool written = WaitUntil(
        [&] {
          if (ReadField(game, "enchant_word1") != 945804524) return false;
          if (ReadField(game, "enchant_word2") != 999999999) return false;
          if (ReadField(game, "enchant_count") != row.count) return false;
          for (int slot = 0; slot < 5; ++slot)
            if (ReadField(game, slotFields[slot]) != row.slots[slot]) return false;
          return true;
        },
        kEffectDeadlineMs);
    EXPECT_TRUE(written) << Describe(game, kEnchantFields);
    // What is not written stays so.
    std::vector<std::string> untouched = {"enchant_head"};
    if (row.count == kSentinel) untouched.push_back("enchant_count");
    for (int slot = 0; slot < 5; ++slot)
      if (row.slots[slot] == kSentinel) untouched.push_back(slotFields[slot]);
    EXPECT_TRUE(FieldsStay(game, untouched, kSentinel, 500)) << Describe(game, untouched);
  }
}

// Online mode ----------------------------------------------------------------

TEST_F(EffectsWithGame, OnlineModeWritesItsValueOnTickAndTheRestoreValueOnUntick) {
  for (int32_t restore : {4242, -7}) {
    SCOPED_TRACE(::testing::Message() << "restore value " << restore);
    WriteField(game, "online_mode", kSentinel);
    ClickControl(trainer, 选择框EX5);
    EXPECT_TRUE(WaitUntil([&] { return CheckBoxIsChecked(trainer, 选择框EX5); }, 3000));
    EXPECT_TRUE(FieldBecomes(game, "online_mode", 66765267)) << Describe(game, {"online_mode"});

    // One write per click: nothing keeps the value afterwards.
    WriteField(game, "online_mode", 555);
    EXPECT_TRUE(FieldStays(game, "online_mode", 555, 1000));

    // The restore value is read at the moment of unticking.
    WriteField(game, "online_restore", restore);
    ClickControl(trainer, 选择框EX5);
    EXPECT_TRUE(WaitUntil([&] { return !CheckBoxIsChecked(trainer, 选择框EX5); }, 3000));
    EXPECT_TRUE(FieldBecomes(game, "online_mode", restore)) << Describe(game, {"online_mode"});
    EXPECT_EQ(ReadField(game, "online_restore"), restore);
  }
}

// The game restarted between two clicks ---------------------------------------

TEST_F(EffectsWithGame, AGameRestartedBetweenTwoClicksIsFoundByTheSecond) {
  WriteField(game, "creative_mode", 0);
  ClickControl(trainer, 按钮EX3);
  ASSERT_TRUE(FieldBecomes(game, "creative_mode", 1));

  StopGame(game);
  ASSERT_TRUE(StartGame(game)) << "the stand-in game did not come up again";
  WriteField(game, "creative_mode", 0);
  WriteField(game, "time", 0);
  ClickControl(trainer, 按钮EX3);
  EXPECT_TRUE(FieldBecomes(game, "creative_mode", 1)) << Describe(game, {"creative_mode"});
  ClickControl(trainer, 按钮EX4);
  EXPECT_TRUE(FieldBecomes(game, "time", 6000)) << Describe(game, {"time"});
}

// No game running -------------------------------------------------------------

class EffectsWithoutGame : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(StartTrainer(trainer)) << "the start window did not come up"; }
  void TearDown() override {
    if (HWND box = FindProcessDialog(trainer.processId)) CloseMessageBox(box);
    StopTrainer(trainer);
    StopGame(game);
  }

  TrainerProcess trainer;
  GameProcess game;  // started only by the tests that need it
};

TEST_F(EffectsWithoutGame, EveryButtonAndTheOnlineBoxRunWithoutHarmOrMessage) {
  // Values in every box and list, so every write path is taken.
  SelectComboEntry(trainer, 组合框1, 0);
  SelectComboEntry(trainer, 组合框2, 0);
  SelectComboEntry(trainer, 组合框3, 0);
  SetControlText(trainer, 编辑框1, "1");
  SetControlText(trainer, 编辑框2, "2");
  SetControlText(trainer, 编辑框3, "3");
  SetControlText(trainer, 编辑框5, "123");

  const Control controls[] = {按钮EX1, 按钮EX2, 按钮EX3, 按钮EX4, 按钮EX5,
                              按钮EX6, 按钮EX7, 按钮EX8, 按钮EX9, 选择框EX5, 选择框EX5};
  for (Control control : controls) {
    SCOPED_TRACE(GetControlText(trainer, control));
    ClickControl(trainer, control);
    EXPECT_TRUE(TrainerResponds(trainer)) << "the trainer stopped answering";
    EXPECT_TRUE(NoMessageBoxFor(trainer, control == 按钮EX8 ? kQuietPeriodMs : 300))
        << "a message box appeared";
    if (HWND box = FindProcessDialog(trainer.processId)) CloseMessageBox(box);
  }
  EXPECT_FALSE(CheckBoxIsChecked(trainer, 选择框EX5));
  EXPECT_EQ(WaitForTrainerExit(trainer, 0), static_cast<DWORD>(STILL_ACTIVE));
}

TEST_F(EffectsWithoutGame, AGameStartedAfterAClickIsFoundByTheNextClick) {
  ClickControl(trainer, 按钮EX3);
  ASSERT_TRUE(TrainerResponds(trainer));
  ASSERT_TRUE(StartGame(game)) << "the stand-in game did not come up";
  WriteField(game, "creative_mode", 0);
  ClickControl(trainer, 按钮EX3);
  EXPECT_TRUE(FieldBecomes(game, "creative_mode", 1)) << Describe(game, {"creative_mode"});
}

}  // namespace
