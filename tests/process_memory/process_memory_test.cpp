// Offset texts, the snapshot retry rule, and chains, reads and writes in the
// test program's own memory (its image lies below 4 GiB, like the game's).
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "process_memory.h"

namespace {

struct HexCase {
  std::string_view text;
  int32_t expected;
};

TEST(ParseHexText, ConvertsOffsetTexts) {
  const HexCase cases[] = {
      {"00C5FC20", 12975136},
      {"00C5FA48", 0xC5FA48},
      {"38C", 908},
      {"1E8", 0x1E8},
      {"C", 12},
      {"c", 12},
      {"0", 0},
      // Already prefixed: converted as it stands, not as "0x0x1F".
      {"0x1F", 31},
      // Nothing after the prefix it gets.
      {"", 0},
      // A capital X is no prefix: "0x0X1" stops after the first zero.
      {"0X1", 0},
      {"0x", 0},
      // Not hexadecimal at all.
      {"xyz", 0},
      {"G", 0},
      // Digits up to the first other character.
      {"1G", 1},
      {"7FFFFFFF", 0x7FFFFFFF},
  };
  for (const HexCase& c : cases) {
    EXPECT_EQ(ParseHexText(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

TEST(ParseHexText, ReadsOnlyTheCharactersOfTheView) {
  // Views into longer texts are not NUL-terminated where they end.
  const char buffer[] = "38C0FFEE";
  EXPECT_EQ(ParseHexText(std::string_view(buffer, 3)), 0x38C);
  EXPECT_EQ(ParseHexText(std::string_view(buffer, 1)), 3);
  EXPECT_EQ(ParseHexText(std::string_view(buffer, 0)), 0);
  const char prefixed[] = "0x1F5";
  EXPECT_EQ(ParseHexText(std::string_view(prefixed, 4)), 0x1F);
}

TEST(RetryModuleSnapshot, RetriesOnlyAChangingModuleListAndOnlyBoundedly) {
  struct Case {
    uint32_t error;
    int attemptsMade;
    bool retry;
  };
  const Case cases[] = {
      {ERROR_BAD_LENGTH, 1, true},
      {ERROR_BAD_LENGTH, kModuleSnapshotAttempts - 1, true},
      {ERROR_BAD_LENGTH, kModuleSnapshotAttempts, false},
      {ERROR_BAD_LENGTH, kModuleSnapshotAttempts + 1, false},
      {ERROR_INVALID_PARAMETER, 1, false},
      {ERROR_ACCESS_DENIED, 1, false},
      {ERROR_PARTIAL_COPY, 1, false},
      {ERROR_SUCCESS, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RetryModuleSnapshot(c.error, c.attemptsMade), c.retry)
        << "error " << c.error << " after " << c.attemptsMade << " attempts";
  }
  EXPECT_GE(kModuleSnapshotAttempts, 2);
}

bool FitsIn32Bits(const void* pointer) {
  return (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)) >> 32) == 0;
}

std::string OwnFileName() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string full(path, length);
  return full.substr(full.find_last_of("\\/") + 1);
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

RemoteAddress OwnImageBase() {
  return static_cast<RemoteAddress>(reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr)));
}

TEST(FindModuleBase, FindsTheMainModuleOfAProcessByFileName) {
  ASSERT_TRUE(FitsIn32Bits(GetModuleHandleW(nullptr)))
      << "the test program must be based below 4 GiB";
  const std::string name = OwnFileName();
  const DWORD self = GetCurrentProcessId();
  struct Case {
    ProcessId processId;
    std::string name;
    RemoteAddress expected;
  };
  const Case cases[] = {
      {self, name, OwnImageBase()},
      {self, Upper(name), OwnImageBase()},
      // Process identifier 0 stands for the calling process.
      {0, name, OwnImageBase()},
      {0, Upper(name), OwnImageBase()},
      // The file name alone counts: no prefix, no extension left out, no blank.
      {self, name.substr(0, name.size() - 4), 0},
      {self, name + " ", 0},
      {self, name + ".bak", 0},
      {self, name.substr(1), 0},
      {self, "", 0},
      {0, "iworldpc.exe", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindModuleBase(c.processId, c.name), c.expected)
        << "process " << c.processId << ", name \"" << c.name << "\"";
  }
}

// A stand-in for the snapshot call that fails a given number of times with
// a given error before it takes a real snapshot, counting every call.
struct FailingSnapshots {
  int failures;
  DWORD error;
  int calls;
};
FailingSnapshots failing;

HANDLE WINAPI FailingSnapshot(DWORD flags, DWORD processId) {
  ++failing.calls;
  if (failing.calls <= failing.failures) {
    SetLastError(failing.error);
    return INVALID_HANDLE_VALUE;
  }
  return CreateToolhelp32Snapshot(flags, processId);
}

TEST(FindModuleBase, RetriesOnlyWhileTheModuleListChangesAndGivesUpAfterTheCap) {
  struct Case {
    const char* name;
    int failures;
    DWORD error;
    RemoteAddress expected;
    int calls;
  };
  const Case cases[] = {
      {"changing twice, then steady", 2, ERROR_BAD_LENGTH, OwnImageBase(), 3},
      {"changing on every attempt", 1 << 30, ERROR_BAD_LENGTH, 0, kModuleSnapshotAttempts},
      {"refused for another reason", 1 << 30, ERROR_ACCESS_DENIED, 0, 1},
      {"refused once for another reason", 1, ERROR_PARTIAL_COPY, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    failing = FailingSnapshots{c.failures, c.error, 0};
    EXPECT_EQ(FindModuleBase(GetCurrentProcessId(), OwnFileName(), FailingSnapshot), c.expected);
    EXPECT_EQ(failing.calls, c.calls);
  }
}

TEST(FindModuleBase, GivesZeroWhenNoSnapshotCanBeTaken) {
  // No process has this identifier: the snapshot is refused, not retried.
  DWORD started = GetTickCount();
  EXPECT_EQ(FindModuleBase(0xFFFFFFF0u, OwnFileName()), 0u);
  EXPECT_LT(GetTickCount() - started, 5000u);
}

TEST(FindProcessId, GivesZeroForNamesNoProcessBears) {
  // Names that no process of the session can bear while other tests run
  // beside this one: those start the stand-in game under several names, and
  // Wine lists a process that is still starting with an empty name. A name
  // that only begins like a running program's, or lacks its extension, or
  // has a trailing blank, is not that program's.
  const std::string names[] = {"no-such-program-here.exe", " ", "services.exe ", "services",
                               "services.ex", "services.exe.bak"};
  for (const std::string& name : names) {
    EXPECT_EQ(FindProcessId(name), 0u) << "name \"" << name << "\"";
  }
}

TEST(FindProcessId, FindsProcessesOfTheSystem) {
  // Every Wine and Windows session runs these; found whatever the case.
  EXPECT_NE(FindProcessId("services.exe"), 0u);
  EXPECT_EQ(FindProcessId("SERVICES.EXE"), FindProcessId("services.exe"));
}

// Cells of the test program's own memory, read and written through the
// process like the game's.
alignas(16) uint32_t g_cells[64];

RemoteAddress CellAddress(size_t index) {
  return static_cast<RemoteAddress>(reinterpret_cast<uintptr_t>(&g_cells[index]));
}

class OwnMemory : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FitsIn32Bits(&g_cells[63]));
    std::memset(g_cells, 0, sizeof g_cells);
  }
  const ProcessId self = GetCurrentProcessId();
};

TEST_F(OwnMemory, ReadsAndWritesFourBytesLittleEndian) {
  g_cells[0] = 0x11223344;
  EXPECT_EQ(ReadProcessInt(self, CellAddress(0)), 0x11223344);
  g_cells[0] = 0xFFFFFFFF;
  EXPECT_EQ(ReadProcessInt(self, CellAddress(0)), -1);

  g_cells[1] = 0xAAAAAAAA;
  g_cells[3] = 0xBBBBBBBB;
  EXPECT_NE(WriteProcessInt(self, CellAddress(2), -2), 0);
  EXPECT_EQ(g_cells[2], 0xFFFFFFFEu);
  // Exactly four bytes: the neighbours are untouched.
  EXPECT_EQ(g_cells[1], 0xAAAAAAAAu);
  EXPECT_EQ(g_cells[3], 0xBBBBBBBBu);

  EXPECT_NE(WriteProcessFloat(self, CellAddress(2), 1.5f), 0);
  uint8_t bytes[4];
  std::memcpy(bytes, &g_cells[2], 4);
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[1], 0x00);
  EXPECT_EQ(bytes[2], 0xC0);
  EXPECT_EQ(bytes[3], 0x3F);
  EXPECT_EQ(g_cells[3], 0xBBBBBBBBu);
}

TEST_F(OwnMemory, UnmappedAddressesReadZeroAndRefuseWrites) {
  const RemoteAddress unmapped[] = {0x0, 0x10, 0x30, 0x1000, 0xFFFC};
  for (RemoteAddress address : unmapped) {
    EXPECT_EQ(ReadProcessInt(self, address), 0) << std::hex << address;
    EXPECT_EQ(WriteProcessInt(self, address, 7), 0) << std::hex << address;
    EXPECT_EQ(WriteProcessFloat(self, address, 7.0f), 0) << std::hex << address;
  }
}

TEST_F(OwnMemory, PointerPlusOffsetWrapsAroundAt32Bits) {
  struct Case {
    uint32_t pointer;  // the value read
    std::string_view offset;
    RemoteAddress expected;
  };
  const Case cases[] = {
      {0xFFFFFFF0u, "20", 0x10},
      {0xFFFFFFFFu, "50", 0x4F},
      {0x7FFFFFFFu, "1", 0x80000000u},
      {0xFFFFFFFFu, "1", 0},
      {0x12345678u, "0", 0x12345678u},
      {0x00400000u, "00C5FC20", 0x0105FC20u},
  };
  for (const Case& c : cases) {
    g_cells[5] = c.pointer;
    EXPECT_EQ(ResolvePointerChain(self, CellAddress(5), {"0", c.offset}), c.expected)
        << std::hex << c.pointer << " + " << c.offset;
  }
  // The start plus the first offset wraps the same way, with no read.
  EXPECT_EQ(ResolvePointerChain(self, 0xFFFFFFFFu, {"2"}), 1u);
  EXPECT_EQ(ResolvePointerChain(self, 0xFFFFFF00u, {"200", "30"}), 0x30u);
}

TEST_F(OwnMemory, ChainReadsAfterEveryOffsetButTheLastInOrder) {
  // cell 10 -> cell 20 (at +8) -> cell 30 (at +C) -> target
  // Each hop stores the next cell's address less the next offset, so every
  // other order of the offsets lands elsewhere.
  g_cells[10] = CellAddress(20) - 0x8;
  g_cells[20] = CellAddress(30) - 0xC;
  g_cells[30] = 0x00ABC000;
  const RemoteAddress start = CellAddress(10) - 0x40;
  EXPECT_EQ(ResolvePointerChain(self, start, {"40"}), CellAddress(10));
  EXPECT_EQ(ResolvePointerChain(self, start, {"40", "8"}), CellAddress(20));
  EXPECT_EQ(ResolvePointerChain(self, start, {"40", "8", "C"}), CellAddress(30));
  EXPECT_EQ(ResolvePointerChain(self, start, {"40", "8", "C", "123"}), 0x00ABC123u);
  EXPECT_NE(ResolvePointerChain(self, start, {"40", "C", "8", "123"}), 0x00ABC123u);

  // The span form walks the same way.
  const std::vector<std::string_view> offsets = {"40", "8", "C", "123"};
  EXPECT_EQ(ResolvePointerChain(self, start, offsets), 0x00ABC123u);
}

TEST_F(OwnMemory, ChainGoesOnFromZeroWhenAReadYieldsZeroOrFails) {
  // cell 40 holds 0: the walk goes on from 0 and reads at the bare offset.
  g_cells[40] = 0;
  EXPECT_EQ(ResolvePointerChain(self, CellAddress(40), {"0", "30"}), 0x30u);
  EXPECT_EQ(ResolvePointerChain(self, CellAddress(40), {"0", "10", "30"}), 0x30u);
  // A pointer to unmapped memory: that read fails and yields 0.
  g_cells[40] = 0x1000;
  EXPECT_EQ(ResolvePointerChain(self, CellAddress(40), {"0", "0", "44"}), 0x44u);
}

TEST(ProcessIdZero, ReadsAndWritesNothing) {
  g_cells[7] = 0x5A5A5A5A;
  EXPECT_EQ(ReadProcessInt(0, CellAddress(7)), 0);
  EXPECT_EQ(WriteProcessInt(0, CellAddress(7), 1), 0);
  EXPECT_EQ(WriteProcessFloat(0, CellAddress(7), 1.0f), 0);
  EXPECT_EQ(g_cells[7], 0x5A5A5A5Au);
  EXPECT_EQ(ResolvePointerChain(0, OwnImageBase(), {"00C5FC20", "50", "284", "30"}), 0x30u);
  EXPECT_EQ(ResolvePointerChain(0, 0, {"00C5FC20", "1E8", "4", "104"}), 0x104u);
}

}  // namespace
