// A long run of the trainer with every lock on and creative flight bound:
// a thousand Space presses while the game is killed and started again five
// times. The trainer must keep answering, write the locked values into every
// new game, and give back the threads and handles its work took.
#include <windows.h>
#include <tlhelp32.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "trainer_with_game.h"

namespace {

constexpr int kPresses = 1000;
constexpr int kRestarts = 5;
constexpr int kPressesPerRestart = kPresses / kRestarts;
constexpr int kPressesPerCheck = 25;
constexpr DWORD kResponseLimitMs = 2000;
constexpr DWORD kHandleTolerance = 5;

int ThreadCount(DWORD processId) {
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return -1;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot.Get(), &entry); more;
       more = Thread32Next(snapshot.Get(), &entry))
    if (entry.th32OwnerProcessID == processId) ++count;
  return count;
}

// One row of the system's handle table (information class 16).
struct SystemHandleEntry {
  ULONG ownerProcessId;
  UCHAR objectType;
  UCHAR flags;
  USHORT handle;
  PVOID object;
  ACCESS_MASK access;
};

DWORD HandlesInSystemTable(DWORD processId) {
  using QuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<QuerySystemInformation>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"),
                                             "NtQuerySystemInformation")));
  if (!query) return 0;
  constexpr ULONG kSystemHandleInformation = 16;
  constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
  std::vector<unsigned char> buffer(1 << 16);
  LONG status;
  while ((status = query(kSystemHandleInformation, buffer.data(),
                         static_cast<ULONG>(buffer.size()), nullptr)) == kInfoLengthMismatch)
    buffer.resize(buffer.size() * 2);
  if (status != 0) return 0;
  ULONG rows;
  memcpy(&rows, buffer.data(), sizeof rows);
  const auto* entries =
      reinterpret_cast<const SystemHandleEntry*>(buffer.data() + sizeof(ULONG_PTR));
  DWORD count = 0;
  for (ULONG row = 0; row < rows; ++row)
    if (entries[row].ownerProcessId == processId) ++count;
  return count;
}

// Handles the process holds open. Wine answers GetProcessHandleCount with 0,
// so the count then comes from the system's handle table.
DWORD HandleCount(const TrainerProcess& trainer) {
  DWORD count = 0;
  if (GetProcessHandleCount(trainer.process.Get(), &count) && count > 0) return count;
  return HandlesInSystemTable(trainer.processId);
}

using Soak = TrainerWithGame;

TEST_F(Soak, ThousandSpacePressesAndFiveGameRestarts) {
  ASSERT_NO_FATAL_FAILURE(TickAllLocks(trainer));
  ASSERT_TRUE(SetBoxTicked(trainer, kCreativeFlightBox, true));
  ASSERT_TRUE(ExpectAllLocked(game, "before the soak"));

  // A few presses first, so the start level includes whatever the first
  // flight threads set up once, then time for those threads to end.
  WriteField(game, "flight", 0);
  PressKey(VK_SPACE, 150);
  ASSERT_TRUE(FieldsBecome(game, {"flight"}, 8, 3000));
  Sleep(1500);
  const DWORD startHandles = HandleCount(trainer);
  const int startThreads = ThreadCount(trainer.processId);
  ASSERT_GT(startHandles, 0u) << "the trainer's handle count cannot be read";
  ASSERT_GT(startThreads, 0);

  DWORD peakHandles = startHandles;
  int peakThreads = startThreads;
  int restarts = 0;
  const ULONGLONG soakStart = GetTickCount64();
  for (int press = 1; press <= kPresses; ++press) {
    KeyDown(VK_SPACE);
    Sleep(15);
    KeyUp(VK_SPACE);
    Sleep(15);

    if (press % kPressesPerCheck == 0) {
      ASSERT_TRUE(TrainerResponds(trainer, kResponseLimitMs)) << "no answer after press " << press;
      peakHandles = std::max(peakHandles, HandleCount(trainer));
      peakThreads = std::max(peakThreads, ThreadCount(trainer.processId));
    }
    if (press % kPressesPerRestart == 0 && restarts < kRestarts) {
      StopGame(game);
      ASSERT_TRUE(TrainerResponds(trainer, kResponseLimitMs)) << "no answer without a game";
      ASSERT_TRUE(StartGame(game)) << "restart " << restarts + 1;
      ++restarts;
      ASSERT_TRUE(ExpectAllLocked(game, "after a restart", 10000)) << "restart " << restarts;
      ASSERT_TRUE(TrainerResponds(trainer, kResponseLimitMs));
    }
  }
  const ULONGLONG soakMs = GetTickCount64() - soakStart;
  EXPECT_EQ(restarts, kRestarts);

  // The last game also gets the flight value, and the trainer is still whole.
  WriteField(game, "flight", 0);
  PressKey(VK_SPACE, 150);
  EXPECT_TRUE(FieldsBecome(game, {"flight"}, 8, 3000));
  EXPECT_TRUE(CheckBoxIsChecked(trainer, kCreativeFlightBox));

  // The flight threads end on their own; give them time, then compare.
  DWORD endHandles = 0;
  int endThreads = 0;
  const bool settled = WaitUntil(
      [&] {
        endHandles = HandleCount(trainer);
        endThreads = ThreadCount(trainer.processId);
        return endThreads <= startThreads && endHandles <= startHandles + kHandleTolerance;
      },
      20000, 200);
  EXPECT_TRUE(settled);
  EXPECT_LE(endThreads, startThreads);
  EXPECT_LE(endHandles, startHandles + kHandleTolerance);
  EXPECT_TRUE(TrainerResponds(trainer, kResponseLimitMs));

  printf("soak: %d presses and %d restarts in %llu ms; handles %lu at start, %lu at peak, "
         "%lu at end; threads %d at start, %d at peak, %d at end\n",
         kPresses, restarts, soakMs, startHandles, peakHandles, endHandles, startThreads,
         peakThreads, endThreads);
  RecordProperty("start_handles", static_cast<int>(startHandles));
  RecordProperty("end_handles", static_cast<int>(endHandles));
  RecordProperty("start_threads", startThreads);
  RecordProperty("end_threads", endThreads);
}

}  // namespace
