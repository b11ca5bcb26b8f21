#pragma once
// A recording stand-in for the game's memory, the start window's controls,
// the message box and the hotkey table, so the effects can be run and their
// lookups, reads and writes checked in the order they happen.
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "hotkey_table.h"
#include "process_memory.h"

using Log = std::vector<std::string>;
Log operator+(Log first, const Log& second);

struct FakeGame {
  ProcessId pid = 0x1234;
  RemoteAddress base = 0x00400000;
  // How many module lookups still find the module before it is gone (as in
  // a game that is closing); -1: every one does.
  int moduleLookupsLeft = -1;
  bool writesSucceed = true;
  std::map<RemoteAddress, int32_t> memory;
  Log log;
  std::map<int, std::string> texts;  // edit boxes and list edit fields
  std::map<int, bool> checked;
  std::map<int, int> selection;      // absent: no entry selected
  HWND window = nullptr;             // what StartWindowHandle gives
  int32_t nextHotkeyId = 1000001;
  HotkeyRoutine lastHotkeyRoutine = nullptr;
  RemoteAddress nextPointer = 0x10000000;
};

extern FakeGame fake;

// Item value the fake lists give: -1 outside 0..49, else one per list and index.
int32_t FakeItemValue(int control, int index);

// Fills the fake memory so that the chain resolves through fresh pointers
// (reusing those already laid for a shared beginning); returns the target.
RemoteAddress LayChain(std::initializer_list<std::string_view> chain);
// Same, for a chain laid from an address already known (no module base).
RemoteAddress LayFrom(RemoteAddress start, std::initializer_list<std::string_view> chain);

// Entries the fake records.
Log Lookups();
Log ReadsOf(std::initializer_list<std::string_view> chain);
std::string ReadAt(RemoteAddress address);
std::string WriteAt(RemoteAddress address, int32_t value);
std::string WriteFloatAt(RemoteAddress address, float value);
std::string Message(const char* text, const char* title, UINT style);
