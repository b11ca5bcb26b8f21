#include "hotkey_table.h"

#include <cstddef>

#include "hotkey_table_access.h"
#include "unique_handle.h"

namespace {

// Virtual key codes: the low 8 bits of the magnitude of a stored key.
uint8_t WatchedCode(int32_t key) {
  const uint32_t magnitude = key < 0 ? 0u - static_cast<uint32_t>(key) : static_cast<uint32_t>(key);
  return static_cast<uint8_t>(magnitude & 0xFF);
}

// A code of 0 names no key; its reading is always up.
int16_t Reading(const KeyStateSnapshot& keys, uint8_t code) { return code == 0 ? 0 : keys[code]; }

bool IsDown(const KeyStateSnapshot& keys, uint8_t code) { return Reading(keys, code) < 0; }

// Alt 1, Ctrl 2, Shift 4, left Windows 8. The right Windows key is not read.
int32_t ModifierSum(const KeyStateSnapshot& keys) {
  int32_t sum = 0;
  if (IsDown(keys, VK_MENU)) sum += 1;
  if (IsDown(keys, VK_CONTROL)) sum += 2;
  if (IsDown(keys, VK_SHIFT)) sum += 4;
  if (IsDown(keys, VK_LWIN)) sum += 8;
  return sum;
}

constexpr uint8_t kIdle = 0;
constexpr uint8_t kDownUnhandled = 1;
constexpr uint8_t kReleasedAfterDown = 2;
constexpr uint8_t kHandled = 88;

}  // namespace

ReadKeyboardFn ReadKeyboard = ReadAsyncKeyboard;
FireHotkeyFn FireHotkey = CallHotkeyRoutine;

bool AdvancePressCycle(HotkeyBinding& binding, const KeyStateSnapshot& keys) {
  const int16_t reading = Reading(keys, WatchedCode(binding.key));
  if (reading == 0) {
    if (binding.pressState != kDownUnhandled) {
      binding.pressState = kIdle;
      return false;
    }
    binding.pressState = kReleasedAfterDown;
  } else if (reading < 0) {
    if (binding.pressState == kIdle) binding.pressState = kDownUnhandled;
    // A release-triggered binding stays armed while its key is held.
    if (binding.key < 0) return false;
  }

  if (binding.pressState == kIdle || binding.pressState == kHandled) return false;
  // Used up before the matching, so a press with the wrong modifiers or
  // second key does not fire later while the key stays down.
  binding.pressState = kHandled;
  if (ModifierSum(keys) != binding.modifiers) return false;
  if (binding.secondKey != 0 && !IsDown(keys, WatchedCode(binding.secondKey))) return false;
  return true;
}

void ReadAsyncKeyboard(KeyStateSnapshot& keys) {
  keys[0] = 0;
  for (int key = 1; key <= 255; ++key) keys[key] = static_cast<int16_t>(GetAsyncKeyState(key));
}

void CallHotkeyRoutine(const HotkeyBinding& binding) {
  const intptr_t id = binding.id;
  if (binding.callDirectly != 0) {
    CallWindowProcA(reinterpret_cast<WNDPROC>(binding.routine), reinterpret_cast<HWND>(id), 0, 0,
                    0);
    return;
  }
  DWORD threadId = 0;
  // Nobody waits for the thread; its handle is let go at once.
  UniqueHandle thread(CreateThread(nullptr, 0,
                                   reinterpret_cast<LPTHREAD_START_ROUTINE>(binding.routine),
                                   reinterpret_cast<LPVOID>(id), 0, &threadId));
}

void PollHotkeys() {
  KeyStateSnapshot keys{};
  ReadKeyboard(keys);

  // Bindings that a directly called routine appends wait for the next pass;
  // each visit goes through the table afresh, since appending may move it.
  std::vector<HotkeyBinding>& table = MutableHotkeyBindings();
  const size_t count = table.size();
  for (size_t i = 0; i < count && i < table.size(); ++i) {
    if (table[i].id == 0) continue;
    if (!AdvancePressCycle(table[i], keys)) continue;
    // A binding without a routine goes through its cycle but calls nothing.
    if (table[i].routine == nullptr) continue;
    const HotkeyBinding fired = table[i];
    FireHotkey(fired);
  }
}

void CALLBACK HotkeyPollTimerProc(HWND, UINT, UINT_PTR, DWORD) { PollHotkeys(); }
