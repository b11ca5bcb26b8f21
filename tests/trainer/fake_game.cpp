/*
 * Implements the process, control, message box and hotkey interfaces against the one global fake,
 * appending a formatted entry to fake.log for each lookup, read, write, message and hotkey call
 * and answering from the fake's maps and flags. LayChain and LayFrom seed fake.memory with pointer
 * links, so ResolvePointerChain reaches a known target. ReadsOf, ReadAt, WriteAt, WriteFloatAt,
 * Message and Lookups build expected entries in exactly the formats the interface functions
 * record. A test sets the fake's fields first, runs an effect, then compares fake.log with the
 * expected sequence.
 */
#include "fake_game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "controls.h"
#include "runtime.h"

// Shared by every function below; its memory, log and counters persist across calls until a test
// changes them.
FakeGame fake;

// first is taken by value, so the caller's log is untouched; {"a"} + {"b"} yields {"a", "b"}.
Log operator+(Log first, const Log& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

namespace {

// Zero-padded, eight uppercase digits, so 0x400000 becomes "00400000"; expected log entries depend
// on this fixed width.
std::string Hex(uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(value));
  return buffer;
}

// Uses the same ParseHexText the effects use, so text that fails to parse becomes offset 0 here
// too.
uint32_t Offset(std::string_view text) {
  return static_cast<uint32_t>(ParseHexText(text));
}

}  // namespace

// For indices 0..49 the value is unique per list and index: control 2, index 7 gives 3 * 1000 + 7
// = 3007.
int32_t FakeItemValue(int control, int index) {
  if (index < 0 || index >= 50) return -1;
  return (control + 1) * 1000 + index;
}

// The chain must be non-empty. Each link after the first follows the int stored at the current
// address; an empty slot gets nextPointer, which then advances by 0x10000, so chains with a shared
// beginning reuse the same links. Example: start 0x400000, chain {"10", "4"} stores 0x10000000 at
// 0x400010 and returns 0x10000004.
RemoteAddress LayFrom(RemoteAddress start, std::initializer_list<std::string_view> chain) {
  auto offset = chain.begin();
  RemoteAddress address = start + Offset(*offset);
  for (++offset; offset != chain.end(); ++offset) {
    auto slot = fake.memory.find(address);
    if (slot == fake.memory.end()) {
      // The 0x10000 step keeps laid blocks apart while offsets stay below that size.
      slot = fake.memory.emplace(address, static_cast<int32_t>(fake.nextPointer)).first;
      fake.nextPointer += 0x10000;
    }
    address = static_cast<RemoteAddress>(slot->second) + Offset(*offset);
  }
  return address;
}

RemoteAddress LayChain(std::initializer_list<std::string_view> chain) {
  return LayFrom(fake.base, chain);
}

// Process first, then module; the module entry carries fake.pid because FindProcessId returns it.
Log Lookups() {
  return {"process iworldpc.exe", "module " + Hex(fake.pid) + " iworldpc.exe"};
}

// Mirrors ResolvePointerChain from the module base: one read per link and none of the final
// address, with empty slots followed as 0 just as ReadProcessInt returns 0. {"10", "4"} gives only
// "read 00400010".
Log ReadsOf(std::initializer_list<std::string_view> chain) {
  Log reads;
  auto offset = chain.begin();
  RemoteAddress address = fake.base + Offset(*offset);
  for (++offset; offset != chain.end(); ++offset) {
    reads.push_back(ReadAt(address));
    auto slot = fake.memory.find(address);
    address = (slot == fake.memory.end() ? 0 : static_cast<RemoteAddress>(slot->second)) +
              Offset(*offset);
  }
  return reads;
}

std::string ReadAt(RemoteAddress address) { return "read " + Hex(address); }

std::string WriteAt(RemoteAddress address, int32_t value) {
  return "write " + Hex(address) + " = " + std::to_string(value);
}

std::string WriteFloatAt(RemoteAddress address, float value) {
  char buffer[32];
  // %.9g prints enough digits to tell any two floats apart, so 0.1f logs as 0.100000001.
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
  return "write float " + Hex(address) + " = " + buffer;
}

// ShowMessageBox adds " / owned" when there is an owner, so tests append that suffix themselves.
std::string Message(const char* text, const char* title, UINT style) {
  return std::string("message ") + text + " / " + title + " / " + std::to_string(style);
}

// The interfaces the effects call.

ProcessId FindProcessId(std::string_view name) {
  fake.log.push_back("process " + std::string(name));
  return fake.pid;
}

// The entry is logged even when the lookup fails. moduleLookupsLeft 0 fails at once, a positive
// count succeeds that many times then fails (2: two bases, then 0), and a negative count never
// runs out.
RemoteAddress FindModuleBase(ProcessId processId, std::string_view name) {
  fake.log.push_back("module " + Hex(processId) + " " + std::string(name));
  if (fake.moduleLookupsLeft == 0) return 0;
  if (fake.moduleLookupsLeft > 0) --fake.moduleLookupsLeft;
  return processId == fake.pid ? fake.base : 0;
}

// An optional lower-case "0x" prefix is dropped; any trailing character that is not a hex digit
// makes the result 0, and empty text also gives 0.
int32_t ParseHexText(std::string_view text) {
  std::string digits(text);
  if (digits.rfind("0x", 0) == 0) digits.erase(0, 2);
  char* end = nullptr;
  const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
  return end != nullptr && *end == '\0' ? static_cast<int32_t>(value) : 0;
}

// Logged before the pid check, so reads with a zero or wrong pid still appear; addresses never
// written read as 0.
int32_t ReadProcessInt(ProcessId processId, RemoteAddress address) {
  fake.log.push_back(ReadAt(address));
  if (processId == 0 || processId != fake.pid) return 0;
  const auto slot = fake.memory.find(address);
  return slot == fake.memory.end() ? 0 : slot->second;
}

// Logged even when refused; with writesSucceed false memory is left unchanged and 0 is returned.
int32_t WriteProcessInt(ProcessId processId, RemoteAddress address, int32_t value) {
  fake.log.push_back(WriteAt(address, value));
  if (processId == 0 || processId != fake.pid || !fake.writesSucceed) return 0;
  fake.memory[address] = value;
  return 1;
}

int32_t WriteProcessFloat(ProcessId processId, RemoteAddress address, float value) {
  fake.log.push_back(WriteFloatAt(address, value));
  if (processId == 0 || processId != fake.pid || !fake.writesSucceed) return 0;
  int32_t bits;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  fake.memory[address] = bits;
  return 1;
}

// offsets must be non-empty. Every link read goes through ReadProcessInt and is logged; with a
// wrong pid each read gives 0, so the result is just the last offset.
RemoteAddress ResolvePointerChain(ProcessId processId, RemoteAddress start,
                                  std::span<const std::string_view> offsets) {
  RemoteAddress address = start + Offset(offsets[0]);
  for (size_t i = 1; i < offsets.size(); ++i) {
    address = static_cast<RemoteAddress>(ReadProcessInt(processId, address)) + Offset(offsets[i]);
  }
  return address;
}

RemoteAddress ResolvePointerChain(ProcessId processId, RemoteAddress start,
                                  std::initializer_list<std::string_view> offsets) {
  return ResolvePointerChain(processId, start,
                             std::span<const std::string_view>(offsets.begin(), offsets.size()));
}

// An unset control reads as an empty string.
std::string ControlText(int control) {
  const auto text = fake.texts.find(control);
  return text == fake.texts.end() ? std::string() : text->second;
}

bool CheckBoxChecked(int control) {
  const auto box = fake.checked.find(control);
  // A missing entry counts as unchecked.
  return box != fake.checked.end() && box->second;
}

int ComboSelection(int control) {
  const auto selected = fake.selection.find(control);
  return selected == fake.selection.end() ? -1 : selected->second;
}

int32_t ComboItemValue(int control, int index) { return FakeItemValue(control, index); }

HWND StartWindowHandle() { return fake.window; }

// Every box is answered with IDOK, so effects always take the confirmed path.
int ShowMessageBox(HWND owner, const char* text, const char* title, UINT style) {
  fake.log.push_back(Message(text, title, style) + (owner != nullptr ? " / owned" : ""));
  return IDOK;
}

int32_t AddHotkey(HotkeyRoutine routine, int32_t key, int32_t modifiers, int32_t secondKey,
                  int32_t interval, int32_t callDirectly) {
  // Kept so a test can invoke the registered routine directly; each call returns the same
  // nextHotkeyId unless a test changes it.
  fake.lastHotkeyRoutine = routine;
  fake.log.push_back("add hotkey " + std::to_string(key) + " " + std::to_string(modifiers) + " " +
                     std::to_string(secondKey) + " " + std::to_string(interval) + " " +
                     std::to_string(callDirectly));
  return fake.nextHotkeyId;
}

int32_t RemoveHotkey(int32_t id) {
  // Logged and always reported as removed.
  fake.log.push_back("remove hotkey " + std::to_string(id));
  return 1;
}
