// The effects run against a recording stand-in: which lookups, reads and
// writes they make, in which order, and at which addresses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "effects.h"
#include "fake_game.h"
#include "trainer_window.h"

namespace {

// Title and style that each wall-pass message in the log is expected to carry.
constexpr const char kTitle[] = "友情提示";
constexpr UINT kMessageStyle = MB_OK | MB_TASKMODAL;

class EffectTest : public ::testing::Test {
 protected:
  // fake holds the whole fake game, its log, memory, texts, selections and ticked boxes; resetting
  // it before each test keeps one test's memory and log out of the next.
  void SetUp() override { fake = FakeGame{}; }
};

// Entries begin with their kind, so a prefix match at position 0 catches every read or write
// whatever address follows.
bool HasReadOrWrite(const Log& log) {
  for (const std::string& entry : log) {
    if (entry.rfind("read", 0) == 0 || entry.rfind("write", 0) == 0) return true;
  }
  return false;
}

bool HasMessage(const Log& log) {
  for (const std::string& entry : log) {
    if (entry.rfind("message", 0) == 0) return true;
  }
  return false;
}

// Every control holds a value and every box is ticked, so no effect stops
// at a placeholder before it reaches the game.
void FillEveryControl() {
  // Seven parses as a number in every edit box, and each list gets both a text and selection 1, so
  // no control is left on its placeholder or without a selection.
  for (int box : {编辑框1, 编辑框2, 编辑框3, 编辑框4, 编辑框5}) fake.texts[box] = std::string("7");
  for (int list : {组合框1, 组合框2, 组合框3, 组合框4, 组合框5, 组合框6, 组合框7}) {
    fake.texts[list] = std::string("x");
    fake.selection[list] = 1;
  }
  for (int box : {选择框EX1, 选择框EX2, 选择框EX3, 选择框EX4, 选择框EX5, 选择框EX6, 选择框EX7}) {
    fake.checked[box] = true;
  }
}

struct NamedEffect {
  const char* name;
  void (*run)();
};

// Captureless lambdas convert to the plain function pointer, which lets
// ReadOnlineModeRestoreValue, whose result is dropped, and CreativeFlightHotkeyProc, given
// nullptr, sit in the same table as the click handlers.
const NamedEffect kGameEffects[] = {
    {"OnSummonMountClicked", OnSummonMountClicked},
    {"WriteSelectedMount", WriteSelectedMount},
    {"OnChangeOutfitClicked", OnChangeOutfitClicked},
    {"OnCreativeModeClicked", OnCreativeModeClicked},
    {"OnChangeTimeClicked", OnChangeTimeClicked},
    {"OnCreativeBackpackClicked", OnCreativeBackpackClicked},
    {"OnWallPassClicked", OnWallPassClicked},
    {"OnTeleportClicked", OnTeleportClicked},
    {"WriteLockedMoveSpeed", WriteLockedMoveSpeed},
    {"OnReplaceSaplingsClicked", OnReplaceSaplingsClicked},
    {"WriteSaplingReplacement", WriteSaplingReplacement},
    {"OnApplyEnchantmentsClicked", OnApplyEnchantmentsClicked},
    {"OnOnlineModeToggled", OnOnlineModeToggled},
    {"ReadOnlineModeRestoreValue", [] { ReadOnlineModeRestoreValue(); }},
    {"WriteContinuousJump", WriteContinuousJump},
    {"WriteInfiniteStars", WriteInfiniteStars},
    {"WriteCreativeFlight", WriteCreativeFlight},
    {"CreativeFlightHotkeyProc", [] { CreativeFlightHotkeyProc(nullptr); }},
};

// A game process found without its module would send every chain to a bare
// offset such as 00C5F530 inside the live game: nothing may be read or written.
TEST_F(EffectTest, ProcessWithoutModuleIsNeitherReadNorWritten) {
  // fake is reset inside the loop because SetUp runs once per test, not once per effect.
  for (const NamedEffect& effect : kGameEffects) {
    SCOPED_TRACE(effect.name);
    fake = FakeGame{};
    // A base of 0 is the case of a found process without its module; the pid keeps its default.
    fake.base = 0;
    fake.memory[0x00C5F530] = 0x00C5F530;  // would be followed if the walk began
    FillEveryControl();
    fake.checked[选择框EX5] = false;  // online mode then also reads the restore value
    effect.run();
    // The log is printed on failure so the access shows which effect made it.
    EXPECT_FALSE(HasReadOrWrite(fake.log)) << ::testing::PrintToString(fake.log);
    EXPECT_FALSE(HasMessage(fake.log));
  }
}

// Unticking online mode looks the game up twice: for the target, then for
// the value to restore. A game whose module is gone by the second lookup
// gives no value to restore, and nothing is written in its place.
TEST_F(EffectTest, OnlineModeRestoresNothingWhenTheSecondLookupFindsNoModule) {
  const RemoteAddress target = LayChain({"00C5E41C", "18", "0"});
  const RemoteAddress restore = LayChain({"00C5E4D0", "128"});
  fake.memory[target] = 777;
  fake.memory[restore] = 4242;
  fake.checked[选择框EX5] = false;
  // Only one module lookup succeeds: the first, for the target, finds the module, so the target's
  // chain is walked; the second finds none, so the log ends at that lookup with no restore read
  // and no write.
  fake.moduleLookupsLeft = 1;
  OnOnlineModeToggled();
  EXPECT_EQ(fake.log, Lookups() + ReadsOf({"00C5E41C", "18", "0"}) + Lookups());
  EXPECT_EQ(fake.memory[target], 777);
}

// With no game at all the reads and writes still go to process 0, which
// Windows refuses; the effects make them as before and nothing is shown.
TEST_F(EffectTest, NoGameStillAttemptsAndShowsNothing) {
  for (const NamedEffect& effect : kGameEffects) {
    SCOPED_TRACE(effect.name);
    fake = FakeGame{};
    // pid 0 with base 0 is the case of no game found at all, unlike the loop above, where only the
    // module was missing.
    fake.pid = 0;
    fake.base = 0;
    FillEveryControl();
    effect.run();
    EXPECT_TRUE(HasReadOrWrite(fake.log)) << ::testing::PrintToString(fake.log);
    EXPECT_FALSE(HasMessage(fake.log)) << ::testing::PrintToString(fake.log);
    // Memory left empty shows that none of the attempted writes landed anywhere in the fake.
    EXPECT_TRUE(fake.memory.empty());
  }
}

TEST_F(EffectTest, SummonWritesSelectedMountThenSummonsWithFreshLookups) {
  const RemoteAddress mount = LayChain({"00C5FC20", "50", "284", "104", "0", "38C"});
  const RemoteAddress summon = LayChain({"00C5FC20", "50", "284", "30"});
  struct Case {
    int selection;  // -1: nothing selected
    int32_t mountValue;
  };
  // Each case pairs a selection with the value the mount write must carry: the item value of the
  // selected entry, or -1 when nothing is selected.
  for (const Case& c : {Case{0, FakeItemValue(组合框1, 0)}, Case{11, FakeItemValue(组合框1, 11)},
                        Case{-1, -1}}) {
    SCOPED_TRACE(c.selection);
    fake.log.clear();
    fake.selection.clear();
    if (c.selection >= 0) fake.selection[组合框1] = c.selection;
    OnSummonMountClicked();
    // Two lookups and two chain walks: the summon address is resolved from its own lookup after
    // the mount write, not from the first walk, and the summon value is the same whatever was
    // selected.
    EXPECT_EQ(fake.log, Lookups() + ReadsOf({"00C5FC20", "50", "284", "104", "0", "38C"}) +
                            Log{WriteAt(mount, c.mountValue)} + Lookups() +
                            ReadsOf({"00C5FC20", "50", "284", "30"}) +
                            Log{WriteAt(summon, 16777472)});
  }
}

TEST_F(EffectTest, OutfitWritesItemValueOfSelection) {
  const RemoteAddress outfit = LayChain({"00C5E41C", "18", "60"});
  fake.selection[组合框2] = 29;
  // The typed text differs from the selected entry, and the write still carries the selection's
  // item value.
  fake.texts[组合框2] = "typed text is never read";
  OnChangeOutfitClicked();
  EXPECT_EQ(fake.log, Lookups() + ReadsOf({"00C5E41C", "18", "60"}) +
                          Log{WriteAt(outfit, FakeItemValue(组合框2, 29))});

  fake.log.clear();
  fake.selection.clear();
  OnChangeOutfitClicked();
  // With nothing selected the write carries -1.
  EXPECT_EQ(fake.log.back(), WriteAt(outfit, -1));
}

TEST_F(EffectTest, CreativeModeWritesOneWithoutReadingTarget) {
  const RemoteAddress target = LayChain({"00C5FA48", "50"});
  // Whatever the target held, the effect writes 1 without reading the target itself; only the
  // chain leading to it is read.
  for (int32_t held : {0, 1, -5}) {
    fake.memory[target] = held;
    fake.log.clear();
    OnCreativeModeClicked();
    EXPECT_EQ(fake.log, Lookups() + ReadsOf({"00C5FA48", "50"}) + Log{WriteAt(target, 1)});
  }
}

TEST_F(EffectTest, ChangeTimeReadsOnceAndStepsFromThatValue) {
  const RemoteAddress target = LayChain({"00C5FA48", "10C"});
  struct Case {
    int32_t held;
    bool writes;
    int32_t written;
  };
  // The time is read once and stepped by 6000: 0 becomes 6000 and 6000 becomes 12000, a value
  // above 12000 becomes 0, and exactly 12000 is left with no write.
  for (const Case& c : {Case{0, true, 6000}, Case{6000, true, 12000}, Case{12001, true, 0},
                        Case{12000, false, 0}}) {
    SCOPED_TRACE(c.held);
    fake.memory[target] = c.held;
    fake.log.clear();
    OnChangeTimeClicked();
    Log expected = Lookups() + ReadsOf({"00C5FA48", "10C"}) + Log{ReadAt(target)};
    if (c.writes) expected.push_back(WriteAt(target, c.written));
    EXPECT_EQ(fake.log, expected);
    EXPECT_EQ(fake.memory[target], c.writes ? c.written : c.held);
  }
}

TEST_F(EffectTest, CreativeBackpackSwapsTheTwoValuesOnly) {
  const RemoteAddress target = LayChain({"00C5FC20", "50", "180", "30"});
  struct Case {
    int32_t held;
    int32_t after;
  };
  // Only 16777216 and 16777472 swap with each other; any other held value, here 0, 256 and
  // 16777217, is left and nothing is written.
  for (const Case& c : {Case{16777216, 16777472}, Case{16777472, 16777216}, Case{0, 0},
                        Case{256, 256}, Case{16777217, 16777217}}) {
    SCOPED_TRACE(c.held);
    fake.memory[target] = c.held;
    fake.log.clear();
    OnCreativeBackpackClicked();
    Log expected = Lookups() + ReadsOf({"00C5FC20", "50", "180", "30"}) + Log{ReadAt(target)};
    if (c.after != c.held) expected.push_back(WriteAt(target, c.after));
    EXPECT_EQ(fake.log, expected);
    EXPECT_EQ(fake.memory[target], c.after);
  }
}

TEST_F(EffectTest, WallPassSwapsAndTellsOnlyWhatReachedTheGame) {
  const RemoteAddress target = LayChain({"00C5F530", "90", "20"});
  struct Case {
    int32_t held;
    bool writeSucceeds;
    const char* write;  // nullptr: no write
    int32_t written;
    const char* message;  // nullptr: no message
  };
  // 180 becomes 0 and 0 becomes 180; other values, even the near 179 and -180, get no write. The
  // message follows only a write that succeeded, and its text tells which way the swap went.
  const Case cases[] = {
      {180, true, "write", 0, "穿墙已开启！"},
      {0, true, "write", 180, "穿墙已关闭！"},
      {180, false, "write", 0, nullptr},
      {0, false, "write", 180, nullptr},
      {1, true, nullptr, 0, nullptr},
      {179, true, nullptr, 0, nullptr},
      {-180, true, nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.held << (c.writeSucceeds ? "" : " failing write"));
    fake.memory[target] = c.held;
    fake.writesSucceed = c.writeSucceeds;
    fake.log.clear();
    OnWallPassClicked();
    Log expected = Lookups() + ReadsOf({"00C5F530", "90", "20"}) + Log{ReadAt(target)};
    if (c.write != nullptr) expected.push_back(WriteAt(target, c.written));
    if (c.message != nullptr) expected.push_back(Message(c.message, kTitle, kMessageStyle));
    EXPECT_EQ(fake.log, expected);
  }
}

struct TeleportFixture : EffectTest {
  RemoteAddress record = 0;
  void SetUp() override {
    EffectTest::SetUp();
    // record is the value the chain's last step holds; the three coordinates are written at fixed
    // offsets from it.
    record = static_cast<RemoteAddress>(0x20000000);
    fake.memory[LayChain({"00C5F530", "90"})] = static_cast<int32_t>(record);
    // The boxes start on their placeholder texts, which the effect skips field by field.
    fake.texts[编辑框1] = "x坐标";
    fake.texts[编辑框2] = "y坐标";
    fake.texts[编辑框3] = "高度";
  }
  Log RecordReads() {
    return Lookups() + ReadsOf({"00C5F530", "90"}) + Log{ReadAt(LayChain({"00C5F530", "90"}))};
  }
};

TEST_F(TeleportFixture, PlaceholdersWriteNothingButRecordIsStillRead) {
  OnTeleportClicked();
  EXPECT_EQ(fake.log, RecordReads());
}

TEST_F(TeleportFixture, WritesInOrderXYHeightAtRecordFields) {
  fake.texts[编辑框1] = "12";
  fake.texts[编辑框2] = "-3";
  fake.texts[编辑框3] = "5";
  OnTeleportClicked();
  // Fields go in the order x, y, height at record+0x34, +0x3C and +0x38, so the writes are not in
  // address order; each value is hundredfold.
  EXPECT_EQ(fake.log, (RecordReads() + Log{WriteAt(record + 0x34, 1200),
                                           WriteAt(record + 0x3C, -300),
                                           WriteAt(record + 0x38, 500)}));
}

TEST_F(TeleportFixture, OnlyTheChangedBoxIsWritten) {
  fake.texts[编辑框3] = "5";
  OnTeleportClicked();
  // Boxes still on their placeholder are skipped one by one, so only the height field is written.
  EXPECT_EQ(fake.log, RecordReads() + Log{WriteAt(record + 0x38, 500)});
}

TEST_F(TeleportFixture, BoxTextBecomesHundredfoldValue) {
  struct Case {
    const char* text;
    int32_t written;
  };
  // The value is the box text with 00 appended, read as TextToInt32 reads it: 12 gives 1200, but
  // 12.5 becomes 12.500 and gives 12, 5-3 becomes 5-300 and gives 5, and 100000000 becomes
  // 10000000000, which wraps to 1410065408. A placeholder with a trailing blank, or with a capital
  // X, no longer matches and gives 0.
  const Case cases[] = {
      {"12", 1200},      {"0012", 1200},   {" 12", 1200},       {"１２", 1200},
      {"12.5", 12},      {"5-3", 5},       {"-", 0},            {"", 0},
      {"x坐标 ", 0},     {"X坐标", 0},     {"100000000", 1410065408},
      {"-100000000", -1410065408},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fake.texts[编辑框1] = c.text;
    fake.log.clear();
    OnTeleportClicked();
    EXPECT_EQ(fake.log, RecordReads() + Log{WriteAt(record + 0x34, c.written)});
  }
}

TEST_F(TeleportFixture, FieldAddressWrapsAroundAt32Bits) {
  fake.memory[LayChain({"00C5F530", "90"})] = -16;  // 0xFFFFFFF0
  fake.texts[编辑框1] = "1";
  OnTeleportClicked();
  // 0xFFFFFFF0 plus the x offset 0x34 wraps to 0x24 in 32 bits, and the text 1 gives 100.
  EXPECT_EQ(fake.log.back(), WriteAt(0x24, 100));
}

TEST_F(EffectTest, MoveSpeedResolvesEveryTimeAndSkipsPlaceholder) {
  const RemoteAddress target = LayChain({"00C5F530", "A0"});
  fake.texts[编辑框4] = "移速";
  WriteLockedMoveSpeed();
  // The placeholder is noticed only after the chain is walked, so the lookup and chain reads are
  // logged with no write.
  EXPECT_EQ(fake.log, Lookups() + ReadsOf({"00C5F530", "A0"}));

  struct Case {
    const char* text;
    float written;
  };
  // The speed is the box text with 0 appended, read as TextToFloat32 reads it: 5 becomes 50, 1.5
  // becomes 1.50 and stays 1.5, and empty text or the placeholder with a blank gives 0. The chain
  // is walked again on every call.
  for (const Case& c : {Case{"5", 50.0f}, Case{"", 0.0f}, Case{"1.5", 1.5f}, Case{"移速 ", 0.0f}}) {
    SCOPED_TRACE(c.text);
    fake.texts[编辑框4] = c.text;
    fake.log.clear();
    WriteLockedMoveSpeed();
    EXPECT_EQ(fake.log, Lookups() + ReadsOf({"00C5F530", "A0"}) +
                            Log{WriteFloatAt(target, c.written)});
  }
}

struct SaplingFixture : EffectTest {
  RemoteAddress slotList = 0x30000000;
  void SetUp() override {
    EffectTest::SetUp();
    // The chain's last step holds the slot list; slots 1 to 6 each hold a record address, 0x1000
    // apart.
    fake.memory[LayChain({"00C5FC20", "1E8", "4", "104"})] = static_cast<int32_t>(slotList);
    for (uint32_t slot = 1; slot <= 6; ++slot) {
      fake.memory[slotList + 4 * slot] = static_cast<int32_t>(0x40000000 + 0x1000 * slot);
    }
  }
  Log ExpectedRun(int32_t value) {
    Log expected = Lookups() + ReadsOf({"00C5FC20", "1E8", "4", "104"}) +
                   Log{ReadAt(LayChain({"00C5FC20", "1E8", "4", "104"}))};
    for (uint32_t slot = 1; slot <= 6; ++slot) {
      // For each slot its list entry is read, then the value is written at that record plus 0x164;
      // slot 0 is never touched.
      const RemoteAddress record = static_cast<RemoteAddress>(fake.memory[slotList + 4 * slot]);
      expected.push_back(ReadAt(slotList + 4 * slot));
      expected.push_back(WriteAt(record + 0x164, value));
    }
    return expected;
  }
};

TEST_F(SaplingFixture, PlaceholderStopsBeforeAnyLookup) {
  fake.texts[编辑框5] = "物品代码";
  OnReplaceSaplingsClicked();
  WriteSaplingReplacement();
  // Unlike the move-speed placeholder, this one stops both entry points before any lookup, so the
  // log stays empty.
  EXPECT_TRUE(fake.log.empty()) << ::testing::PrintToString(fake.log);
}

TEST_F(SaplingFixture, SlotReadsAndWritesAlternateWithTheBoxValue) {
  struct Case {
    const char* text;
    int32_t written;
  };
  const Case cases[] = {{"123", 123},   {"-1", -1},         {"0123", 123}, {"１２３", 123},
                        {"12.5", 12},   {"-", 0},           {"", 0},       {"物品代码 ", 0},
                        {"2147483648", -2147483647 - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fake.texts[编辑框5] = c.text;
    fake.log.clear();
    OnReplaceSaplingsClicked();
    EXPECT_EQ(fake.log, ExpectedRun(c.written));
  }
}

TEST_F(SaplingFixture, EmptySlotSendsItsWriteToBareOffset) {
  // slotList + 0xC is slot 3's entry; with 0 there, that slot's write goes to 0 + 0x164.
  fake.memory[slotList + 0xC] = 0;
  fake.texts[编辑框5] = "9";
  WriteSaplingReplacement();
  EXPECT_EQ(fake.log, ExpectedRun(9));
  EXPECT_EQ(fake.memory[0x164], 9);
}

struct EnchantmentFixture : EffectTest {
  RemoteAddress record = 0x50000000;
  void SetUp() override {
    EffectTest::SetUp();
    fake.memory[LayChain({"00C5F530", "98", "50", "8", "C"})] = static_cast<int32_t>(record);
    const char* placeholders[] = {"附魔1", "附魔2", "附魔3", "附魔4", "附魔5"};
    // The five lists are addressed as 组合框3 + i, so their ids must be consecutive.
    for (int i = 0; i < 5; ++i) fake.texts[组合框3 + i] = placeholders[i];
  }
  Log Start() {
    // Every apply first writes two fixed words at record+4 and record+8, whatever the lists hold.
    return Lookups() + ReadsOf({"00C5F530", "98", "50", "8", "C"}) +
           Log{ReadAt(LayChain({"00C5F530", "98", "50", "8", "C"})),
               WriteAt(record + 4, 945804524), WriteAt(record + 8, 999999999)};
  }
  void Pick(int list, int index, const char* text) {
    fake.texts[list] = text;
    fake.selection[list] = index;
  }
};

TEST_F(EnchantmentFixture, AllPlaceholdersWriteOnlyTheFixedWords) {
  OnApplyEnchantmentsClicked();
  EXPECT_EQ(fake.log, Start());
}

TEST_F(EnchantmentFixture, SlotCountIsTheHighestListInUse) {
  Pick(组合框3, 0, "击飞5");
  Pick(组合框5, 1, "锋利5");
  OnApplyEnchantmentsClicked();
  // Lists 1 and 3 of the five in use give count 3, the position of the highest list in use; values
  // go to record+0x10 plus 4 per position, so the unused second list's field at +0x14 is left
  // unwritten.
  EXPECT_EQ(fake.log, (Start() + Log{WriteAt(record + 0xC, 3),
                                     WriteAt(record + 0x10, FakeItemValue(组合框3, 0)),
                                     WriteAt(record + 0x18, FakeItemValue(组合框5, 1))}));
}

TEST_F(EnchantmentFixture, OnlyLastListInUse) {
  Pick(组合框7, 26, "爬墙5");
  OnApplyEnchantmentsClicked();
  // Only the fifth list in use gives count 5 and one value at 0x10 + 4×4 = 0x20.
  EXPECT_EQ(fake.log, (Start() + Log{WriteAt(record + 0xC, 5),
                                     WriteAt(record + 0x20, FakeItemValue(组合框7, 26))}));
}

TEST_F(EnchantmentFixture, ClearedOrTypedListIsInUseWithoutSelection) {
  struct Case {
    const char* text;
    bool inUse;
  };
  // A list is in use when its text is not its placeholder, even if empty or with a trailing blank;
  // without a selection it contributes -1.
  for (const Case& c : {Case{"", true}, Case{"附魔2 ", true}, Case{"附魔2", false}}) {
    SCOPED_TRACE(c.text);
    fake.texts[组合框4] = c.text;
    fake.selection[组合框4] = 3;
    if (c.inUse) fake.selection.erase(组合框4);
    fake.log.clear();
    OnApplyEnchantmentsClicked();
    Log expected = Start();
    if (c.inUse) expected = expected + Log{WriteAt(record + 0xC, 2), WriteAt(record + 0x14, -1)};
    EXPECT_EQ(fake.log, expected);
  }
}

TEST_F(EffectTest, OnlineModeResolvesTargetBeforeLookingAtTheBox) {
  const RemoteAddress target = LayChain({"00C5E41C", "18", "0"});
  const RemoteAddress restore = LayChain({"00C5E4D0", "128"});
  fake.memory[restore] = 4242;

  // Ticked, the target gets 66765267 at once; unticked, a second lookup walks the restore chain,
  // reads its value and writes it back to the target.
  fake.checked[选择框EX5] = true;
  OnOnlineModeToggled();
  EXPECT_EQ(fake.log,
            Lookups() + ReadsOf({"00C5E41C", "18", "0"}) + Log{WriteAt(target, 66765267)});

  fake.checked[选择框EX5] = false;
  fake.log.clear();
  OnOnlineModeToggled();
  EXPECT_EQ(fake.log, (Lookups() + ReadsOf({"00C5E41C", "18", "0"}) + Lookups() +
                       ReadsOf({"00C5E4D0", "128"}) + Log{ReadAt(restore), WriteAt(target, 4242)}));
}

TEST_F(EffectTest, FixedWritesOfLocksAndFlight) {
  struct Case {
    const char* name;
    void (*run)();
    std::initializer_list<std::string_view> chain;
    int32_t value;
  };
  // Each of these walks its chain and writes a fixed value without reading the target.
  const Case cases[] = {
      {"continuous jump", WriteContinuousJump, {"00C5F530", "90", "88"}, 1},
      {"infinite stars", WriteInfiniteStars, {"00C5F530", "98", "58"}, 100},
      {"creative flight", WriteCreativeFlight, {"00C5F530", "84"}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RemoteAddress target = LayChain(c.chain);
    fake.log.clear();
    c.run();
    EXPECT_EQ(fake.log, Lookups() + ReadsOf(c.chain) + Log{WriteAt(target, c.value)});
  }
}

TEST_F(EffectTest, FlightBoxBindsSpaceAndRemovesTheStoredBinding) {
  fake.checked[选择框EX2] = true;
  // nextHotkeyId is the id the fake gives the next added hotkey; changing it before unticking
  // shows that removal uses the id stored when binding, 1000007.
  fake.nextHotkeyId = 1000007;
  OnCreativeFlightToggled();
  // 32 is the virtual-key code of the space bar.
  EXPECT_EQ(fake.log, Log{"add hotkey 32 0 0 0 0"});
  EXPECT_EQ(fake.lastHotkeyRoutine, reinterpret_cast<HotkeyRoutine>(CreativeFlightHotkeyProc));

  fake.checked[选择框EX2] = false;
  fake.nextHotkeyId = 1000001;
  fake.log.clear();
  OnCreativeFlightToggled();
  OnCreativeFlightToggled();
  // Each untick removes the stored id again, so two unticks remove 1000007 twice.
  EXPECT_EQ(fake.log, (Log{"remove hotkey 1000007", "remove hotkey 1000007"}));

  const RemoteAddress target = LayChain({"00C5F530", "84"});
  fake.log.clear();
  // Called with the bound id, the routine returns 0 and makes the same write as
  // WriteCreativeFlight.
  EXPECT_EQ(CreativeFlightHotkeyProc(reinterpret_cast<LPVOID>(1000007)), 0u);
  EXPECT_EQ(fake.log, Lookups() + ReadsOf({"00C5F530", "84"}) + Log{WriteAt(target, 8)});
}

// The locks run on real window timers of a window standing in for the start
// window; the writes they make land in the fake game.
struct LockFixture : EffectTest {
  void SetUp() override {
    EffectTest::SetUp();
    // A hidden STATIC window on this thread is enough to own the lock timers; their messages wait
    // in this thread's queue until PumpUntil dispatches them.
    fake.window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(fake.window, nullptr);
  }
  void TearDown() override {
    if (fake.window != nullptr) DestroyWindow(fake.window);
  }
  // Dispatches messages for a while, or until the condition holds.
  static bool PumpUntil(const std::function<bool()>& done, ULONGLONG milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    while (GetTickCount64() < deadline) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      // done may be empty; then the loop only pumps until the deadline.
      if (done && done()) return true;
      Sleep(2);
    }
    return false;
  }
  static size_t CountOf(const std::string& entry) {
    return static_cast<size_t>(std::count(fake.log.begin(), fake.log.end(), entry));
  }
};

TEST_F(LockFixture, EachBoxStartsAndStopsItsOwnTimedWrite) {
  struct Case {
    const char* name;
    int box;
    void (*toggle)();
    std::function<std::string()> prepare;  // lays the game, returns one write a tick makes
  };
  const Case cases[] = {
      {"continuous jump", 选择框EX1, OnContinuousJumpToggled,
       [] { return WriteAt(LayChain({"00C5F530", "90", "88"}), 1); }},
      {"infinite stars", 选择框EX3, OnInfiniteStarsToggled,
       [] { return WriteAt(LayChain({"00C5F530", "98", "58"}), 100); }},
      {"mount", 选择框EX4, OnLockMountToggled,
       [] {
         fake.selection[组合框1] = 4;
         return WriteAt(LayChain({"00C5FC20", "50", "284", "104", "0", "38C"}),
                        FakeItemValue(组合框1, 4));
       }},
      {"move speed", 选择框EX6, OnLockMoveSpeedToggled,
       [] {
         fake.texts[编辑框4] = "5";
         return WriteFloatAt(LayChain({"00C5F530", "A0"}), 50.0f);
       }},
      {"replacement", 选择框EX7, OnLockReplacementToggled,
       [] {
         fake.texts[编辑框5] = "77";
         fake.memory[LayChain({"00C5FC20", "1E8", "4", "104"})] = 0x60000000;
         fake.memory[0x60000018] = 0x61000000;
         return WriteAt(0x61000164, 77);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tickWrite = c.prepare();
    fake.log.clear();

    fake.checked[c.box] = true;
    c.toggle();
    // Ticking only starts a timer, so no write happens before it fires; waiting for two writes
    // shows it repeats.
    EXPECT_EQ(CountOf(tickWrite), 0u) << "ticking writes nothing at once";
    EXPECT_TRUE(PumpUntil([&] { return CountOf(tickWrite) >= 2; }, 5000));

    fake.checked[c.box] = false;
    c.toggle();
    // The short pump lets a tick already queued before the untick land first, so the count taken
    // next is final and the 1300 ms after must add none.
    PumpUntil(nullptr, 50);
    const size_t writes = CountOf(tickWrite);
    PumpUntil(nullptr, 1300);
    EXPECT_EQ(CountOf(tickWrite), writes) << "an unticked box keeps writing";
  }
}

TEST_F(LockFixture, TickAndUntickWithinOneIntervalWritesNothing) {
  const std::string tickWrite = WriteAt(LayChain({"00C5F530", "98", "58"}), 100);
  fake.checked[选择框EX3] = true;
  OnInfiniteStarsToggled();
  fake.checked[选择框EX3] = false;
  OnInfiniteStarsToggled();
  // Unticking before the first interval ends leaves 1500 ms with no write at all.
  PumpUntil(nullptr, 1500);
  EXPECT_EQ(CountOf(tickWrite), 0u);
}

TEST_F(LockFixture, LocksRunSideBySideOnTheirOwnTimers) {
  const std::string jump = WriteAt(LayChain({"00C5F530", "90", "88"}), 1);
  fake.selection[组合框1] = 2;
  const std::string mount =
      WriteAt(LayChain({"00C5FC20", "50", "284", "104", "0", "38C"}), FakeItemValue(组合框1, 2));
  fake.checked[选择框EX1] = true;
  fake.checked[选择框EX4] = true;
  OnContinuousJumpToggled();
  OnLockMountToggled();
  EXPECT_TRUE(PumpUntil([&] { return CountOf(jump) >= 3 && CountOf(mount) >= 3; },
                        5000));
  fake.checked[选择框EX1] = false;
  OnContinuousJumpToggled();
  PumpUntil(nullptr, 50);
  const size_t jumps = CountOf(jump);
  const size_t mounts = CountOf(mount);
  // The mount count must keep rising while the jump count stays frozen, so stopping one timer
  // leaves the other running.
  EXPECT_TRUE(PumpUntil([&] { return CountOf(mount) >= mounts + 3; }, 5000))
      << "the mount lock stopped with the jump lock";
  EXPECT_EQ(CountOf(jump), jumps);
  fake.checked[选择框EX4] = false;
  // Unticking the mount lock last leaves no lock running when TearDown destroys the window.
  OnLockMountToggled();
}

}  // namespace
