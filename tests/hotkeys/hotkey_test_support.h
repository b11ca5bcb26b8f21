#pragma once
// Stand-ins for the system calls behind the hotkey table, shared by the
// table and poll tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "hotkey_table.h"

constexpr int16_t kUp = 0;
constexpr int16_t kDown = static_cast<int16_t>(0x8000);
constexpr int16_t kDownPressedSince = static_cast<int16_t>(0x8001);
constexpr int16_t kUpAfterPress = 1;

inline const KeyStateSnapshot kNothing{};

inline KeyStateSnapshot Keys(std::initializer_list<std::pair<int, int16_t>> readings) {
  KeyStateSnapshot keys{};
  for (const auto& [key, reading] : readings) keys[key] = reading;
  return keys;
}

// What the stand-ins saw; reset by the fixture before every test.
struct HotkeyFakes {
  std::vector<UINT> timerStarts;
  KeyStateSnapshot keys{};
  int keyboardReads = 0;
  std::vector<int32_t> fired;
  // Runs inside a recorded firing, like a directly called routine would.
  void (*onFire)(const HotkeyBinding& binding) = nullptr;
};

inline HotkeyFakes& Fakes() {
  static HotkeyFakes fakes;
  return fakes;
}

inline void RecordTimerStart(UINT interval) { Fakes().timerStarts.push_back(interval); }

inline void ReadFakeKeyboard(KeyStateSnapshot& keys) {
  ++Fakes().keyboardReads;
  keys = Fakes().keys;
}

inline void RecordFiring(const HotkeyBinding& binding) {
  Fakes().fired.push_back(binding.id);
  if (Fakes().onFire) Fakes().onFire(binding);
}

inline void RoutineA() {}
inline void RoutineB() {}

// A fresh table for every test, with the timer, the keyboard and the firing
// replaced by the recorders above; the real ones come back afterwards.
class HotkeyFixture : public ::testing::Test {
protected:
  void SetUp() override {
    FreeHotkeyTable();
    CreateHotkeyTable();
    Fakes() = HotkeyFakes{};
    savedStart_ = StartPollTimer;
    savedRead_ = ReadKeyboard;
    savedFire_ = FireHotkey;
    StartPollTimer = RecordTimerStart;
    ReadKeyboard = ReadFakeKeyboard;
    FireHotkey = RecordFiring;
  }
  void TearDown() override {
    StartPollTimer = savedStart_;
    ReadKeyboard = savedRead_;
    FireHotkey = savedFire_;
    FreeHotkeyTable();
    CreateHotkeyTable();
  }

  static const HotkeyBinding& At(size_t position) { return HotkeyBindings().at(position - 1); }

private:
  StartPollTimerFn savedStart_ = nullptr;
  ReadKeyboardFn savedRead_ = nullptr;
  FireHotkeyFn savedFire_ = nullptr;
};
