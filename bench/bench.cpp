// What the locks cost. Starts the stand-in game and measures:
//  - the trainer's CPU share over 20 s with the five locks ticked and the
//    hotkey poll running (the real marrowick.exe, driven through its window);
//  - the median time of one tick of each lock, calling its timer routine in
//    this process beside the start window, against the floor: the same
//    process walk, module walk and per-read/per-write open, access and close,
//    written out bare with the addresses as numbers.
// Prints a small table. Run under Wine with a display (scripts/bench.sh).
#include <windows.h>
#include <tlhelp32.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "controls.h"
#include "effects.h"
#include "game_process.h"
#include "runtime.h"
#include "text.h"
#include "trainer_driver.h"
#include "trainer_window.h"

namespace {

constexpr int kSamples = 200;
constexpr int kWarmUpRounds = 20;
constexpr DWORD kCpuWindowMs = 20000;
constexpr DWORD kIdleWindowMs = 10000;
constexpr DWORD kAllAccess = 0x001F0FFF;

// The floor: the system calls every tick must make, and nothing else.

DWORD BareFindProcess() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry;
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    if (_stricmp(entry.szExeFile, "iworldpc.exe") == 0) {
      found = entry.th32ProcessID;
      break;
    }
  CloseHandle(snapshot);
  return found;
}

uint32_t BareFindModule(DWORD processId) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
  MODULEENTRY32 entry;
  entry.dwSize = sizeof entry;
  uint32_t base = 0;
  for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
    if (_stricmp(entry.szModule, "iworldpc.exe") == 0) {
      base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry.modBaseAddr));
      break;
    }
  CloseHandle(snapshot);
  return base;
}

uint32_t BareRead(DWORD processId, uint32_t address) {
  HANDLE process = OpenProcess(kAllAccess, FALSE, processId);
  uint32_t value = 0;
  ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address)), &value,
                    4, nullptr);
  CloseHandle(process);
  return value;
}

void BareWrite(DWORD processId, uint32_t address, const void* value) {
  HANDLE process = OpenProcess(kAllAccess, FALSE, processId);
  WriteProcessMemory(process, reinterpret_cast<LPVOID>(static_cast<uintptr_t>(address)), value, 4,
                     nullptr);
  CloseHandle(process);
}

void BareContinuousJump() {
  const DWORD pid = BareFindProcess();
  const uint32_t base = BareFindModule(pid);
  const uint32_t record = BareRead(pid, BareRead(pid, base + 0xC5F530) + 0x90);
  const int32_t value = 1;
  BareWrite(pid, record + 0x88, &value);
}

void BareInfiniteStars() {
  const DWORD pid = BareFindProcess();
  const uint32_t base = BareFindModule(pid);
  const uint32_t record = BareRead(pid, BareRead(pid, base + 0xC5F530) + 0x98);
  const int32_t value = 100;
  BareWrite(pid, record + 0x58, &value);
}

void BareLockMount() {
  const DWORD pid = BareFindProcess();
  const uint32_t base = BareFindModule(pid);
  uint32_t at = BareRead(pid, base + 0xC5FC20);
  at = BareRead(pid, at + 0x50);
  at = BareRead(pid, at + 0x284);
  at = BareRead(pid, at + 0x104);
  at = BareRead(pid, at + 0x0);
  const int32_t value = 3430;
  BareWrite(pid, at + 0x38C, &value);
}

void BareLockMoveSpeed() {
  const DWORD pid = BareFindProcess();
  const uint32_t base = BareFindModule(pid);
  const uint32_t object = BareRead(pid, base + 0xC5F530);
  const float value = 50.0f;
  BareWrite(pid, object + 0xA0, &value);
}

void BareLockReplacement() {
  const DWORD pid = BareFindProcess();
  const uint32_t base = BareFindModule(pid);
  uint32_t at = BareRead(pid, base + 0xC5FC20);
  at = BareRead(pid, at + 0x1E8);
  at = BareRead(pid, at + 0x4);
  const uint32_t list = BareRead(pid, at + 0x104);
  const int32_t value = 123;
  for (uint32_t slot = 0x4; slot <= 0x18; slot += 4)
    BareWrite(pid, BareRead(pid, list + slot) + 0x164, &value);
}

struct LockKind {
  const char* name;
  TIMERPROC tick;
  void (*bare)();
  std::vector<std::string> fields;
  int32_t value;
};

int32_t Bits(float value) {
  int32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

double NowMicroseconds() {
  static const double perMicrosecond = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1e6;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / perMicrosecond;
}

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const size_t mid = samples.size() / 2;
  return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

// Under Wine every Windows process is a Linux process of its own, and
// GetProcessTimes on another process does not report that process's times;
// the Linux kernel's account in /proc, reached through Wine's Z: drive, does.
bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::string ReadHostFile(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string text;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) text.append(chunk, got);
  CloseHandle(file);
  return text;
}

// The Linux process whose command name begins with `name` and which runs in
// this program's Wine prefix; 0 when there is none.
int FindHostProcess(const std::string& name) {
  char prefix[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix)) return 0;
  const std::string wanted = std::string("WINEPREFIX=") + prefix + '\0';
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int pid = 0;
  do {
    const std::string entry = found.cFileName;
    if (entry.empty() || entry.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string folder = "Z:\\proc\\" + entry + "\\";
    if (ReadHostFile(folder + "comm").rfind(name, 0) != 0) continue;
    if (ReadHostFile(folder + "environ").find(wanted) == std::string::npos) continue;
    pid = std::stoi(entry);
  } while (pid == 0 && FindNextFileA(search, &found));
  FindClose(search);
  return pid;
}

// A process whose CPU time can be read: through its handle, or under Wine
// through its Linux process.
struct CpuClock {
  HANDLE process = nullptr;
  int hostPid = 0;
};

uint64_t CpuTime100ns(const CpuClock& clock) {
  if (clock.hostPid > 0) {
    // Fields 14 and 15 of /proc/<pid>/stat, counted after the command name,
    // are user and system time in ticks of 10 ms.
    const std::string stat =
        ReadHostFile("Z:\\proc\\" + std::to_string(clock.hostPid) + "\\stat");
    const size_t afterName = stat.rfind(')');
    if (afterName == std::string::npos) return 0;
    std::vector<std::string> fields;
    size_t at = afterName + 2;
    while (at < stat.size()) {
      const size_t end = stat.find(' ', at);
      fields.push_back(stat.substr(at, end == std::string::npos ? end : end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    if (fields.size() < 13) return 0;
    return (std::stoull(fields[11]) + std::stoull(fields[12])) * 100000;
  }
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(clock.process, &created, &exited, &kernel, &user)) return 0;
  auto ticks = [](const FILETIME& t) {
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return ticks(kernel) + ticks(user);
}

// CPU shares of processes over one wall-clock window, in percent of one core.
std::vector<double> CpuShares(const std::vector<CpuClock>& clocks, DWORD windowMs) {
  std::vector<uint64_t> before;
  for (const CpuClock& clock : clocks) before.push_back(CpuTime100ns(clock));
  const double wallBefore = NowMicroseconds();
  Sleep(windowMs);
  std::vector<double> shares;
  const double wall = NowMicroseconds() - wallBefore;
  for (size_t i = 0; i < clocks.size(); ++i)
    shares.push_back(static_cast<double>(CpuTime100ns(clocks[i]) - before[i]) / 10.0 / wall *
                     100.0);
  return shares;
}

bool Tick(const TrainerProcess& trainer, int box) {
  if (CheckBoxIsChecked(trainer, box)) return true;
  ClickControl(trainer, box);
  return WaitUntil([&] { return CheckBoxIsChecked(trainer, box); }, 3000);
}

struct CpuFigures {
  double idle = -1, locked = -1;
  double serverIdle = -1, serverLocked = -1;  // Wine's server for the prefix; -1 elsewhere
  bool fromHost = false;
};

bool MeasureTrainerCpu(const GameProcess& game, CpuFigures& figures) {
  TrainerProcess trainer;
  if (!StartTrainer(trainer)) {
    fprintf(stderr, "the trainer's window did not come up\n");
    return false;
  }
  Sleep(1000);
  std::vector<CpuClock> clocks{{trainer.process.Get(), 0}};
  if (UnderWine()) {
    clocks[0].hostPid = FindHostProcess("marrowick.exe");
    if (clocks[0].hostPid == 0) {
      fprintf(stderr, "the trainer's Linux process was not found under /proc\n");
      StopTrainer(trainer);
      return false;
    }
    figures.fromHost = true;
    if (const int server = FindHostProcess("wineserver")) clocks.push_back({nullptr, server});
  }
  std::vector<double> shares = CpuShares(clocks, kIdleWindowMs);
  figures.idle = shares[0];
  if (shares.size() > 1) figures.serverIdle = shares[1];

  SelectComboEntry(trainer, 组合框1, 0);
  SetControlText(trainer, 编辑框4, "5");
  SetControlText(trainer, 编辑框5, "123");
  bool ticked = true;
  for (int box : {选择框EX1, 选择框EX3, 选择框EX4, 选择框EX6, 选择框EX7, 选择框EX2})
    ticked = Tick(trainer, box) && ticked;
  // Off the flight box, which would take a Space press as a click.
  FocusControl(trainer, 编辑框1);
  const bool written = WaitUntil([&] {
    return ReadField(game, "continuous_jump") == 1 && ReadField(game, "infinite_stars") == 100 &&
           ReadField(game, "mount_id") == 3430 && ReadField(game, "sapling_item6") == 123 &&
           ReadField(game, "move_speed") == Bits(50.0f);
  }, 8000);
  if (!ticked || !written) {
    fprintf(stderr, "the locks did not start (ticked %d, written %d)\n", ticked, written);
    StopTrainer(trainer);
    return false;
  }
  shares = CpuShares(clocks, kCpuWindowMs);
  figures.locked = shares[0];
  if (shares.size() > 1) figures.serverLocked = shares[1];
  StopTrainer(trainer);
  return true;
}

void SetBoxText(int control, const char* gbk) {
  SetWindowTextW(ControlWindow(control), GbkToWide(gbk).c_str());
}

}  // namespace

int main() {
  GameProcess game;
  if (!StartGame(game)) {
    fprintf(stderr, "the stand-in game did not come up\n");
    return 1;
  }

  // First the real trainer on its own: this process must not hold the
  // single-instance event yet, or the trainer would end at once.
  CpuFigures cpu;
  const bool cpuOk = MeasureTrainerCpu(game, cpu);

  InitializeRuntime();
  LoadStartWindow(kStartWindow);
  SendMessageW(ControlWindow(组合框1), CB_SETCURSEL, 0, 0);
  SetBoxText(编辑框4, "5");
  SetBoxText(编辑框5, "123");

  const LockKind kinds[] = {
      {"continuous jump", ContinuousJumpTimerProc, BareContinuousJump, {"continuous_jump"}, 1},
      {"infinite stars", InfiniteStarsTimerProc, BareInfiniteStars, {"infinite_stars"}, 100},
      {"lock mount", LockMountTimerProc, BareLockMount, {"mount_id"}, 3430},
      {"lock move speed", LockMoveSpeedTimerProc, BareLockMoveSpeed, {"move_speed"}, Bits(50.0f)},
      {"lock replacement", LockReplacementTimerProc, BareLockReplacement,
       {"sapling_item1", "sapling_item2", "sapling_item3", "sapling_item4", "sapling_item5",
        "sapling_item6"},
       123},
  };

  // Unmeasured rounds first, so the first kind measured does not pay for
  // caches and the system's first-use work on behalf of all of them.
  for (int round = 0; round < kWarmUpRounds; ++round)
    for (const LockKind& kind : kinds) {
      kind.tick(nullptr, 0, 0, 0);
      kind.bare();
    }

  printf("\nMarrowick lock tick cost, %d calls each, microseconds (median)\n", kSamples);
  printf("%-18s %12s %12s %8s  %s\n", "lock", "trainer", "bare calls", "ratio", "writes");
  bool allWrote = true;
  for (const LockKind& kind : kinds) {
    // Both versions must really write before their times mean anything.
    for (const std::string& field : kind.fields) WriteField(game, field, 0x5A5A0F0F);
    kind.tick(nullptr, 0, 0, 0);
    bool trainerWrote = true;
    for (const std::string& field : kind.fields)
      trainerWrote = trainerWrote && ReadField(game, field) == kind.value;
    for (const std::string& field : kind.fields) WriteField(game, field, 0x5A5A0F0F);
    kind.bare();
    bool bareWrote = true;
    for (const std::string& field : kind.fields)
      bareWrote = bareWrote && ReadField(game, field) == kind.value;
    allWrote = allWrote && trainerWrote && bareWrote;

    // Interleaved, so drift in the machine's load touches both alike.
    std::vector<double> trainer, bare;
    for (int i = 0; i < kSamples; ++i) {
      double start = NowMicroseconds();
      kind.tick(nullptr, 0, 0, 0);
      trainer.push_back(NowMicroseconds() - start);
      start = NowMicroseconds();
      kind.bare();
      bare.push_back(NowMicroseconds() - start);
    }
    const double trainerMedian = Median(trainer), bareMedian = Median(bare);
    printf("%-18s %12.0f %12.0f %8.2f  %s\n", kind.name, trainerMedian, bareMedian,
           trainerMedian / bareMedian,
           trainerWrote && bareWrote ? "ok" : (trainerWrote ? "bare failed" : "trainer failed"));
  }

  printf("\nTrainer CPU share, %% of one core (%s)\n",
         cpu.fromHost ? "Linux /proc account of the Wine process" : "GetProcessTimes");
  if (cpuOk) {
    printf("%-46s %7.2f %%\n", "marrowick.exe idle, nothing ticked, 10 s", cpu.idle);
    printf("%-46s %7.2f %%\n", "marrowick.exe, five locks + flight poll, 20 s", cpu.locked);
    if (cpu.serverLocked >= 0) {
      printf("%-46s %7.2f %%\n", "wineserver of the prefix, same idle 10 s", cpu.serverIdle);
      printf("%-46s %7.2f %%\n", "wineserver of the prefix, same 20 s", cpu.serverLocked);
    }
  } else {
    printf("not measured: the trainer could not be started and driven\n");
  }
  fflush(stdout);

  StopGame(game);
  return cpuOk && allWrote ? 0 : 1;
}
