#include "effects.h"

#include <string>
#include <string_view>

#include "controls.h"
#include "game_target.h"
#include "process_memory.h"
#include "runtime.h"
#include "text.h"
#include "trainer_window.h"

namespace {

constexpr std::string_view kGameName = "iworldpc.exe";

// The effect table: every chain as its offset texts from the module base,
// every value as its decimal text, every placeholder. Offsets are parsed and
// values converted at the moment they are used.

// Mount and outfit.
constexpr std::string_view kMountIdentifierChain[] = {"00C5FC20", "50", "284", "104", "0", "38C"};
constexpr std::string_view kSummonChain[] = {"00C5FC20", "50", "284", "30"};
constexpr std::string_view kSummonValue = "16777472";
constexpr std::string_view kOutfitChain[] = {"00C5E41C", "18", "60"};

// Creative mode, time of day, creative backpack, wall pass.
constexpr std::string_view kCreativeModeChain[] = {"00C5FA48", "50"};
constexpr std::string_view kCreativeModeValue = "1";
constexpr std::string_view kTimeOfDayChain[] = {"00C5FA48", "10C"};
constexpr std::string_view kTimeMorning = "6000";
constexpr std::string_view kTimeNoon = "12000";
constexpr std::string_view kTimeMidnight = "0";
constexpr std::string_view kCreativeBackpackChain[] = {"00C5FC20", "50", "180", "30"};
constexpr std::string_view kBackpackOn = "16777472";
constexpr std::string_view kBackpackOff = "16777216";
constexpr std::string_view kWallPassChain[] = {"00C5F530", "90", "20"};
constexpr std::string_view kWallPassOpen = "0";
constexpr std::string_view kWallPassClosed = "180";
constexpr const char kWallPassOpenedMessage[] = "穿墙已开启！";
constexpr const char kWallPassClosedMessage[] = "穿墙已关闭！";
constexpr const char kMessageTitle[] = "友情提示";

// Teleport and move speed: the coordinate record is read once, its fields
// lie at the row's offset past it.
constexpr std::string_view kCoordinateRecordChain[] = {"00C5F530", "90"};
struct CoordinateRow {
  Control box;
  std::string_view placeholder;
  std::string_view offset;
};
constexpr CoordinateRow kCoordinateRows[] = {
    {编辑框1, "x坐标", "34"},
    {编辑框2, "y坐标", "3C"},
    {编辑框3, "高度", "38"},
};
constexpr std::string_view kCoordinateSuffix = "00";
constexpr std::string_view kMoveSpeedChain[] = {"00C5F530", "A0"};
constexpr std::string_view kMoveSpeedPlaceholder = "移速";
constexpr std::string_view kMoveSpeedSuffix = "0";

// Saplings: the slot list is read once; each slot holds an item record.
constexpr std::string_view kSaplingPlaceholder = "物品代码";
constexpr std::string_view kSlotListChain[] = {"00C5FC20", "1E8", "4", "104"};
constexpr std::string_view kSlotOffsets[] = {"4", "8", "C", "10", "14", "18"};
constexpr std::string_view kItemCodeOffset = "164";

// Enchantments: the record base B is read once; fields lie past it.
constexpr std::string_view kEnchantmentRecordChain[] = {"00C5F530", "98", "50", "8", "C"};
struct FixedField {
  std::string_view offset;
  std::string_view value;
};
constexpr FixedField kEnchantmentFixedWords[] = {
    {"4", "945804524"},
    {"8", "999999999"},
};
constexpr std::string_view kSlotCountOffset = "C";
struct EnchantmentSlot {
  Control list;
  std::string_view placeholder;
  std::string_view slotNumber;
  std::string_view offset;
};
constexpr EnchantmentSlot kEnchantmentSlots[] = {
    {组合框3, "附魔1", "1", "10"},
    {组合框4, "附魔2", "2", "14"},
    {组合框5, "附魔3", "3", "18"},
    {组合框6, "附魔4", "4", "1C"},
    {组合框7, "附魔5", "5", "20"},
};

// Online mode.
constexpr std::string_view kOnlineModeChain[] = {"00C5E41C", "18", "0"};
constexpr std::string_view kOnlineModeValue = "66765267";
constexpr std::string_view kOnlineModeRestoreChain[] = {"00C5E4D0", "128"};

// The writes that only the locks and the flight hotkey make.
constexpr std::string_view kContinuousJumpChain[] = {"00C5F530", "90", "88"};
constexpr std::string_view kInfiniteStarsChain[] = {"00C5F530", "98", "58"};
constexpr std::string_view kCreativeFlightChain[] = {"00C5F530", "84"};

RemoteAddress Resolve(const GameTarget& game, OffsetChain chain) {
  return ResolvePointerChain(game.pid, game.base, chain);
}

// A field behind a pointer already read: pointer plus offset, with 32-bit
// wrap-around and no further read.
RemoteAddress FieldAddress(RemoteAddress record, std::string_view offset) {
  return record + static_cast<RemoteAddress>(ParseHexText(offset));
}

int32_t SelectedItemValue(Control list) {
  return ComboItemValue(list, ComboSelection(list));
}

// A box or list still showing its initial text holds no value; the bytes are
// compared exactly, so an empty text is not a placeholder.
bool ShowsPlaceholder(Control control, std::string_view placeholder) {
  return ControlText(control) == placeholder;
}

}  // namespace

const FixedWrite kContinuousJumpWrite{kContinuousJumpChain, "1"};
const FixedWrite kInfiniteStarsWrite{kInfiniteStarsChain, "100"};
const FixedWrite kCreativeFlightWrite{kCreativeFlightChain, "8"};

bool FindGame(GameTarget& game) {
  game.pid = FindProcessId(kGameName);
  game.base = FindModuleBase(game.pid, kGameName);
  return !(game.pid != 0 && game.base == 0);
}

void WriteFixedValue(const FixedWrite& write) {
  GameTarget game;
  if (!FindGame(game)) return;
  const RemoteAddress target = Resolve(game, write.chain);
  WriteProcessInt(game.pid, target, TextToInt32(write.value));
}

void WriteSelectedMount() {
  GameTarget game;
  if (!FindGame(game)) return;
  const RemoteAddress target = Resolve(game, kMountIdentifierChain);
  WriteProcessInt(game.pid, target, SelectedItemValue(组合框1));
}

void OnSummonMountClicked() {
  WriteSelectedMount();
  WriteFixedValue({kSummonChain, kSummonValue});
}

void OnChangeOutfitClicked() {
  GameTarget game;
  if (!FindGame(game)) return;
  const RemoteAddress target = Resolve(game, kOutfitChain);
  WriteProcessInt(game.pid, target, SelectedItemValue(组合框2));
}

void OnCreativeModeClicked() { WriteFixedValue({kCreativeModeChain, kCreativeModeValue}); }

bool NextTimeOfDay(int32_t current, int32_t& next) {
  if (current < 6000) {
    next = TextToInt32(kTimeMorning);
  } else if (current < 12000) {
    next = TextToInt32(kTimeNoon);
  } else if (current > 12000) {
    next = TextToInt32(kTimeMidnight);
  } else {
    return false;
  }
  return true;
}

void OnChangeTimeClicked() {
  GameTarget game;
  if (!FindGame(game)) return;
  const RemoteAddress target = Resolve(game, kTimeOfDayChain);
  int32_t next = 0;
  if (NextTimeOfDay(ReadProcessInt(game.pid, target), next)) {
    WriteProcessInt(game.pid, target, next);
  }
}

void OnCreativeBackpackClicked() {
  GameTarget game;
  if (!FindGame(game)) return;
  const RemoteAddress target = Resolve(game, kCreativeBackpackChain);
  const int32_t current = ReadProcessInt(game.pid, target);
  if (current == 16777216) {
    WriteProcessInt(game.pid, target, TextToInt32(kBackpackOn));
  } else if (current == 16777472) {
    WriteProcessInt(game.pid, target, TextToInt32(kBackpackOff));
  }
}

void OnWallPassClicked() {
  GameTarget game;
  if (!FindGame(game)) return;
  const RemoteAddress target = Resolve(game, kWallPassChain);
  const int32_t current = ReadProcessInt(game.pid, target);
  const char* message = nullptr;
  int32_t written = 0;
  if (current == 180) {
    written = WriteProcessInt(game.pid, target, TextToInt32(kWallPassOpen));
    message = kWallPassOpenedMessage;
  } else if (current == 0) {
    written = WriteProcessInt(game.pid, target, TextToInt32(kWallPassClosed));
    message = kWallPassClosedMessage;
  }
  // The message tells which way wall pass switched, so it is shown only
  // when the write reached the game; with the game closed the read gives 0
  // and the write fails, and "穿墙已关闭！" would be untrue.
  if (message != nullptr && written != 0) {
    ShowMessageBox(nullptr, message, kMessageTitle, MB_OK | MB_TASKMODAL);
  }
}

void OnTeleportClicked() {
  GameTarget game;
  if (!FindGame(game)) return;
  const RemoteAddress record = static_cast<RemoteAddress>(
      ReadProcessInt(game.pid, Resolve(game, kCoordinateRecordChain)));
  for (const CoordinateRow& row : kCoordinateRows) {
    if (ShowsPlaceholder(row.box, row.placeholder)) continue;
    const RemoteAddress target = FieldAddress(record, row.offset);
    const int32_t value = TextToInt32(ControlText(row.box) + std::string(kCoordinateSuffix));
    WriteProcessInt(game.pid, target, value);
  }
}

float MoveSpeedFromText(const char* text) {
  std::string joined = text != nullptr ? text : "";
  joined += kMoveSpeedSuffix;
  return TextToFloat32(joined);
}

void WriteLockedMoveSpeed() {
  GameTarget game;
  if (!FindGame(game)) return;
  const RemoteAddress target = Resolve(game, kMoveSpeedChain);
  if (ShowsPlaceholder(编辑框4, kMoveSpeedPlaceholder)) return;
  WriteProcessFloat(game.pid, target, MoveSpeedFromText(ControlText(编辑框4).c_str()));
}

void OnReplaceSaplingsClicked() { WriteSaplingReplacement(); }

void WriteSaplingReplacement() {
  if (ShowsPlaceholder(编辑框5, kSaplingPlaceholder)) return;
  GameTarget game;
  if (!FindGame(game)) return;
  const RemoteAddress slotList =
      static_cast<RemoteAddress>(ReadProcessInt(game.pid, Resolve(game, kSlotListChain)));
  for (std::string_view slot : kSlotOffsets) {
    const RemoteAddress record =
        static_cast<RemoteAddress>(ReadProcessInt(game.pid, FieldAddress(slotList, slot)));
    const RemoteAddress target = FieldAddress(record, kItemCodeOffset);
    WriteProcessInt(game.pid, target, TextToInt32(ControlText(编辑框5)));
  }
}

void OnApplyEnchantmentsClicked() {
  GameTarget game;
  if (!FindGame(game)) return;
  const RemoteAddress record = static_cast<RemoteAddress>(
      ReadProcessInt(game.pid, Resolve(game, kEnchantmentRecordChain)));
  for (const FixedField& field : kEnchantmentFixedWords) {
    WriteProcessInt(game.pid, FieldAddress(record, field.offset), TextToInt32(field.value));
  }
  // The slot count is the number of the highest list in use.
  for (auto slot = std::rbegin(kEnchantmentSlots); slot != std::rend(kEnchantmentSlots); ++slot) {
    if (!ShowsPlaceholder(slot->list, slot->placeholder)) {
      WriteProcessInt(game.pid, FieldAddress(record, kSlotCountOffset),
                      TextToInt32(slot->slotNumber));
      break;
    }
  }
  for (const EnchantmentSlot& slot : kEnchantmentSlots) {
    if (ShowsPlaceholder(slot.list, slot.placeholder)) continue;
    WriteProcessInt(game.pid, FieldAddress(record, slot.offset), SelectedItemValue(slot.list));
  }
}

namespace {

// The value to restore, looked up afresh. False, with nothing read, when the
// game's process is there but its module is not.
bool ReadOnlineModeRestoreValue(int32_t& value) {
  GameTarget game;
  if (!FindGame(game)) return false;
  value = ReadProcessInt(game.pid, Resolve(game, kOnlineModeRestoreChain));
  return true;
}

}  // namespace

int32_t ReadOnlineModeRestoreValue() {
  int32_t value = 0;
  ReadOnlineModeRestoreValue(value);
  return value;
}

// The target is resolved before the box is looked at. Unticked, the game's
// own value is written back; when there is none to read (the module is gone
// by the second lookup), nothing is written rather than a made-up 0.
void OnOnlineModeToggled() {
  GameTarget game;
  if (!FindGame(game)) return;
  const RemoteAddress target = Resolve(game, kOnlineModeChain);
  int32_t value = 0;
  if (CheckBoxChecked(选择框EX5)) {
    value = TextToInt32(kOnlineModeValue);
  } else if (!ReadOnlineModeRestoreValue(value)) {
    return;
  }
  WriteProcessInt(game.pid, target, value);
}
