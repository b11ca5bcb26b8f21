#include "hotkey_table.h"

#include "hotkey_table_access.h"

namespace {

constexpr int32_t kFirstId = 1000001;
constexpr UINT_PTR kPollTimerId = 16661;
constexpr UINT kDefaultPollInterval = 10;

// The program's one table. Bindings are only appended, so a binding's index
// stays its position for the program's life.
std::vector<HotkeyBinding>& Table() {
  static std::vector<HotkeyBinding> table;
  return table;
}

int32_t IdForIndex(size_t index) { return kFirstId + static_cast<int32_t>(index); }

}  // namespace

StartPollTimerFn StartPollTimer = StartSystemPollTimer;

void StartSystemPollTimer(UINT interval) {
  // Without a window the system picks the timer's identifier itself; it is
  // not needed, since the timer runs until the program ends.
  SetTimer(nullptr, kPollTimerId, interval, HotkeyPollTimerProc);
}

void CreateHotkeyTable() { Table().clear(); }

void FreeHotkeyTable() {
  std::vector<HotkeyBinding>().swap(Table());
}

int32_t AddHotkey(HotkeyRoutine routine, int32_t key, int32_t modifiers, int32_t secondKey,
                  int32_t interval, int32_t callDirectly) {
  const uint32_t magnitude = key < 0 ? 0u - static_cast<uint32_t>(key) : static_cast<uint32_t>(key);
  if ((magnitude & 0xFF) == 0) return 0;

  std::vector<HotkeyBinding>& table = Table();
  for (size_t i = 0; i < table.size(); ++i) {
    HotkeyBinding& binding = table[i];
    if (binding.key != key || binding.modifiers != modifiers || binding.secondKey != secondKey) {
      continue;
    }
    binding.routine = routine;
    binding.callDirectly = callDirectly;
    if (binding.id == 0) binding.id = IdForIndex(i);
    return binding.id;
  }

  const int32_t id = IdForIndex(table.size());
  table.push_back(HotkeyBinding{id, routine, key, modifiers, secondKey, 0, callDirectly});
  if (id == kFirstId) {
    StartPollTimer(interval > 0 ? static_cast<UINT>(interval) : kDefaultPollInterval);
  }
  return id;
}

int32_t RemoveHotkey(int32_t id) {
  std::vector<HotkeyBinding>& table = Table();
  if (id == 0) {
    for (HotkeyBinding& binding : table) binding.id = 0;
    return 1;
  }
  for (HotkeyBinding& binding : table) {
    if (binding.id == id) {
      binding.id = 0;
      return 1;
    }
  }
  return 0;
}

const std::vector<HotkeyBinding>& HotkeyBindings() { return Table(); }

std::vector<HotkeyBinding>& MutableHotkeyBindings() { return Table(); }
