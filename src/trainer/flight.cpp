#include <windows.h>

#include <cstdint>

#include "controls.h"
#include "effects.h"
#include "game_target.h"
#include "hotkey_table.h"
#include "trainer_window.h"

namespace {

constexpr int32_t kSpaceKey = VK_SPACE;

// The flight binding's identifier, part of the start window's state; 0
// until the box is first ticked. Touched only on the user-interface thread.
int32_t flightBindingId = 0;

}  // namespace

// Ticked: bind Space without modifiers, run on a thread of its own per press
// (the table finds the same binding again on later ticks). Unticked: remove
// that binding; the poll goes on running.
void OnCreativeFlightToggled() {
  if (CheckBoxChecked(选择框EX2)) {
    // The table keeps routines of either call form under one type; this one
    // is started as a thread routine, as the binding's form says.
    flightBindingId = AddHotkey(reinterpret_cast<HotkeyRoutine>(CreativeFlightHotkeyProc), kSpaceKey);
  } else {
    RemoveHotkey(flightBindingId);
  }
}

DWORD WINAPI CreativeFlightHotkeyProc(LPVOID) {
  WriteCreativeFlight();
  return 0;
}

void WriteCreativeFlight() { WriteFixedValue(kCreativeFlightWrite); }
