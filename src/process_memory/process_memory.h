#pragma once
// Finding the game process and its module, and 4-byte reads and writes in
// its memory along pointer chains. Every call stands alone: nothing is kept
// between calls, so all of these may run on several threads at once.
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

using ProcessId = uint32_t;      // 0: no process found
using RemoteAddress = uint32_t;  // an address in the 32-bit game

ProcessId FindProcessId(std::string_view name);
RemoteAddress FindModuleBase(ProcessId processId, std::string_view name);

// The call that takes a snapshot (CreateToolhelp32Snapshot's shape), so that
// the retry of FindModuleBase can be run against a stand-in.
using SnapshotCall = HANDLE(WINAPI*)(DWORD flags, DWORD processId);
RemoteAddress FindModuleBase(ProcessId processId, std::string_view name,
                             SnapshotCall takeSnapshot);

// How often FindModuleBase takes the module snapshot at most while Windows
// answers ERROR_BAD_LENGTH (the process's module list changed meanwhile).
constexpr int kModuleSnapshotAttempts = 64;
// Whether a module snapshot that failed with lastError after attemptsMade
// attempts is taken again.
bool RetryModuleSnapshot(uint32_t lastError, int attemptsMade);

// Hexadecimal offset text without prefix ("00C5FC20", "38C"); a text that
// already begins with "0x" is taken as it is; a text that does not convert
// gives 0.
int32_t ParseHexText(std::string_view text);

int32_t ReadProcessInt(ProcessId processId, RemoteAddress address);
// Nonzero when the write succeeded.
int32_t WriteProcessInt(ProcessId processId, RemoteAddress address, int32_t value);
int32_t WriteProcessFloat(ProcessId processId, RemoteAddress address, float value);

// start + first offset, then for every further offset one 4-byte read and
// the offset added, with 32-bit wrap-around; a read of 0 does not stop it.
RemoteAddress ResolvePointerChain(ProcessId processId, RemoteAddress start,
                                  std::span<const std::string_view> offsets);
RemoteAddress ResolvePointerChain(ProcessId processId, RemoteAddress start,
                                  std::initializer_list<std::string_view> offsets);
