#include "process_memory.h"

#include <windows.h>
#include <shlwapi.h>
#include <tlhelp32.h>

#include <cstring>
#include <string>

#include "text.h"
#include "unique_handle.h"

namespace {

// The access mask older Windows headers call PROCESS_ALL_ACCESS: the standard
// rights, SYNCHRONIZE and the twelve process rights 0x0001..0x0800. The larger
// value of newer headers is refused by older systems.
constexpr DWORD kGameProcessAccess = 0x001F0FFF;

bool NamesMatch(std::string_view wanted, const char* entryName) {
  return LowerAscii(wanted) == LowerAscii(entryName);
}

LPVOID RemotePointer(RemoteAddress address) {
  return reinterpret_cast<LPVOID>(static_cast<uintptr_t>(address));
}

}  // namespace

ProcessId FindProcessId(std::string_view name) {
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;
  PROCESSENTRY32 entry;
  std::memset(&entry, 0, sizeof entry);
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.Get(), &entry); more;
       more = Process32Next(snapshot.Get(), &entry)) {
    if (NamesMatch(name, entry.szExeFile)) return entry.th32ProcessID;
  }
  return 0;
}

bool RetryModuleSnapshot(uint32_t lastError, int attemptsMade) {
  return lastError == ERROR_BAD_LENGTH && attemptsMade < kModuleSnapshotAttempts;
}

RemoteAddress FindModuleBase(ProcessId processId, std::string_view name) {
  return FindModuleBase(processId, name, CreateToolhelp32Snapshot);
}

RemoteAddress FindModuleBase(ProcessId processId, std::string_view name,
                             SnapshotCall takeSnapshot) {
  // A process that is loading or unloading modules while the snapshot is
  // taken makes CreateToolhelp32Snapshot fail with ERROR_BAD_LENGTH; Windows
  // asks the caller to try again then, so a game that is busy starting up is
  // not reported as having no module.
  UniqueHandle snapshot;
  for (int attempts = 1;; ++attempts) {
    snapshot = UniqueHandle(takeSnapshot(TH32CS_SNAPMODULE, processId));
    if (snapshot) break;
    if (!RetryModuleSnapshot(GetLastError(), attempts)) return 0;
  }
  MODULEENTRY32 entry;
  std::memset(&entry, 0, sizeof entry);
  entry.dwSize = sizeof entry;
  RemoteAddress base = 0;
  for (BOOL more = Module32First(snapshot.Get(), &entry); more;
       more = Module32Next(snapshot.Get(), &entry)) {
    if (NamesMatch(name, entry.szModule)) {
      base = static_cast<RemoteAddress>(reinterpret_cast<uintptr_t>(entry.modBaseAddr));
      break;
    }
  }
  return base;
}

int32_t ParseHexText(std::string_view text) {
  // StrToIntExA wants a NUL-terminated text with its own "0x" in front to
  // read hexadecimal digits.
  std::string prefixed = text.substr(0, 2) == "0x" ? std::string(text) : "0x" + std::string(text);
  int value = 0;
  StrToIntExA(prefixed.c_str(), STIF_SUPPORT_HEX, &value);
  return value;
}

int32_t ReadProcessInt(ProcessId processId, RemoteAddress address) {
  UniqueHandle process(OpenProcess(kGameProcessAccess, FALSE, processId));
  if (!process) return 0;
  int32_t value = 0;
  ReadProcessMemory(process.Get(), RemotePointer(address), &value, sizeof value, nullptr);
  return value;
}

int32_t WriteProcessInt(ProcessId processId, RemoteAddress address, int32_t value) {
  UniqueHandle process(OpenProcess(kGameProcessAccess, FALSE, processId));
  if (!process) return 0;
  return WriteProcessMemory(process.Get(), RemotePointer(address), &value, sizeof value, nullptr);
}

int32_t WriteProcessFloat(ProcessId processId, RemoteAddress address, float value) {
  UniqueHandle process(OpenProcess(kGameProcessAccess, FALSE, processId));
  if (!process) return 0;
  return WriteProcessMemory(process.Get(), RemotePointer(address), &value, sizeof value, nullptr);
}

RemoteAddress ResolvePointerChain(ProcessId processId, RemoteAddress start,
                                  std::span<const std::string_view> offsets) {
  if (offsets.empty()) return start;
  // Unsigned arithmetic: pointer plus offset wraps around at 2^32 as it does
  // in the 32-bit game.
  RemoteAddress address = start + static_cast<RemoteAddress>(ParseHexText(offsets[0]));
  for (size_t k = 1; k < offsets.size(); ++k) {
    RemoteAddress pointer = static_cast<RemoteAddress>(ReadProcessInt(processId, address));
    address = pointer + static_cast<RemoteAddress>(ParseHexText(offsets[k]));
  }
  return address;
}

RemoteAddress ResolvePointerChain(ProcessId processId, RemoteAddress start,
                                  std::initializer_list<std::string_view> offsets) {
  return ResolvePointerChain(processId, start,
                             std::span<const std::string_view>(offsets.begin(), offsets.size()));
}
