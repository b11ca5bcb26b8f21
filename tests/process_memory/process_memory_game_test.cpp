// Finding the stand-in game and walking, reading and writing its memory the
// way every effect of the trainer does.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "game_process.h"
#include "process_memory.h"

namespace {

class Game : public testing::Test {
protected:
  // An ASSERT failure in SetUp skips the test body; TearDown still runs.
  void SetUp() override { ASSERT_TRUE(StartGame(game)) << "the stand-in game did not start"; }
  void TearDown() override { StopGame(game); }

  RemoteAddress Base() const { return FieldAddress(game, "module_base"); }
  ProcessId Id() const { return game.processId; }

  GameProcess game;
};

// Each case starts its own game under a different file name. Lookups compare the whole executable
// name without regard to ASCII case: the three case variants match iworldpc.exe, while a suffix, a
// missing extension or an extra leading character does not.
TEST(GameLookup, FindsTheGameByItsExecutableNameIgnoringAsciiCase) {
  struct Case {
    std::string startedAs;
    bool found;
  };
  const Case cases[] = {
      {"iworldpc.exe", true},
      {"IWORLDPC.EXE", true},
      {"IWorldPC.exe", true},
      {"iworldpc.exe.bak", false},
      {"iworldpc", false},
      {"xiworldpc.exe", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("game started as " + c.startedAs);
    GameProcess game;
    ASSERT_TRUE(StartGame(game, c.startedAs));
    const RemoteAddress base = FieldAddress(game, "module_base");
    // 0 is the not-found result of both lookups.
    EXPECT_EQ(FindProcessId("iworldpc.exe"), c.found ? game.processId : 0u);
    EXPECT_EQ(FindModuleBase(game.processId, "iworldpc.exe"), c.found ? base : 0u);
    // Under the very name it was started with, it is always found.
    EXPECT_EQ(FindProcessId(c.startedAs), game.processId);
    EXPECT_EQ(FindModuleBase(game.processId, c.startedAs), base);
    StopGame(game);
  }
}

TEST_F(Game, WantedNamesMatchOnlyTheWholeNameIgnoringAsciiCase) {
  struct Case {
    std::string wanted;
    bool found;
  };
  const Case cases[] = {
      {"iworldpc.exe", true},  {"IWORLDPC.EXE", true},  {"IWorldPC.Exe", true},
      {"iworldpc", false},     {"iworldpc.exe ", false}, {" iworldpc.exe", false},
      {"worldpc.exe", false},  {"iworldpc.exe.bak", false}, {"iworldpc.ex", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Wine lists a process that is still starting with an empty name, and
    // other tests start processes meanwhile; the game's own module list has
    // no such entry.
    if (!c.wanted.empty()) {
      EXPECT_EQ(FindProcessId(c.wanted), c.found ? Id() : 0u) << "wanted \"" << c.wanted << "\"";
    }
    // The empty name is still tried against the game's module list and must give 0.
    EXPECT_EQ(FindModuleBase(Id(), c.wanted), c.found ? Base() : 0u)
        << "wanted \"" << c.wanted << "\"";
  }
}

// A lookup by name from scratch lands on the same base the fixture's game reports.
TEST_F(Game, ModuleBaseIsWhereTheGameSaysItsImageIs) {
  EXPECT_NE(Base(), 0u);
  EXPECT_EQ(FindModuleBase(FindProcessId("iworldpc.exe"), "iworldpc.exe"), Base());
  // The game's modules, not the caller's: the test program has no such module.
  EXPECT_EQ(FindModuleBase(0, "iworldpc.exe"), 0u);
}

// A named field of the game and the offset texts that lead to it; the first offset is relative to
// the module base.
struct ChainCase {
  const char* field;
  std::vector<std::string_view> offsets;
};

// Walks each chain from the module base and expects the address of the named field; a wrong offset
// or hop order shows up as a mismatch for that field.
TEST_F(Game, EveryChainOfTheGameLandsOnItsField) {
  const ChainCase cases[] = {
      {"online_mode", {"00C5E41C", "18", "0"}},
      {"outfit", {"00C5E41C", "18", "60"}},
      {"online_restore", {"00C5E4D0", "128"}},
      {"mount_id", {"00C5FC20", "50", "284", "104", "0", "38C"}},
      {"summon", {"00C5FC20", "50", "284", "30"}},
      {"backpack", {"00C5FC20", "50", "180", "30"}},
      {"creative_mode", {"00C5FA48", "50"}},
      {"time", {"00C5FA48", "10C"}},
      {"flight", {"00C5F530", "84"}},
      {"move_speed", {"00C5F530", "A0"}},
      {"wall_pass", {"00C5F530", "90", "20"}},
      {"coord_x", {"00C5F530", "90", "34"}},
      {"coord_height", {"00C5F530", "90", "38"}},
      {"coord_y", {"00C5F530", "90", "3C"}},
      {"continuous_jump", {"00C5F530", "90", "88"}},
      {"infinite_stars", {"00C5F530", "98", "58"}},
  };
  for (const ChainCase& c : cases) {
    EXPECT_EQ(ResolvePointerChain(Id(), Base(), c.offsets), FieldAddress(game, c.field))
        << c.field;
  }
}

TEST_F(Game, RecordsReachedThroughAStoredAddressHoldTheirFields) {
  // The enchantment record: its address is the value at the chain's end.
  const RemoteAddress enchantSlot =
      ResolvePointerChain(Id(), Base(), {"00C5F530", "98", "50", "8", "C"});
  // The 32-bit value at the chain's end is the record's address. A one-offset chain from it adds
  // the offset without reading, so each field sits at enchant plus its offset.
  const RemoteAddress enchant = static_cast<RemoteAddress>(ReadProcessInt(Id(), enchantSlot));
  const std::pair<const char*, std::string_view> enchantFields[] = {
      {"enchant_head", "0"},   {"enchant_word1", "4"},  {"enchant_word2", "8"},
      {"enchant_count", "C"},  {"enchant_slot1", "10"}, {"enchant_slot2", "14"},
      {"enchant_slot3", "18"}, {"enchant_slot4", "1C"}, {"enchant_slot5", "20"},
  };
  for (const auto& [field, offset] : enchantFields) {
    EXPECT_EQ(ResolvePointerChain(Id(), enchant, {offset}), FieldAddress(game, field)) << field;
  }

  // The sapling slot list and its six item records.
  const RemoteAddress listSlot = ResolvePointerChain(Id(), Base(), {"00C5FC20", "1E8", "4", "104"});
  const RemoteAddress list = static_cast<RemoteAddress>(ReadProcessInt(Id(), listSlot));
  EXPECT_EQ(list, FieldAddress(game, "sapling_list_head"));
  const std::pair<const char*, std::string_view> slots[] = {
      {"sapling_item1", "4"},  {"sapling_item2", "8"},  {"sapling_item3", "C"},
      {"sapling_item4", "10"}, {"sapling_item5", "14"}, {"sapling_item6", "18"},
  };
  for (const auto& [field, slot] : slots) {
    // The chain reads the item pointer stored at list plus slot and adds the second offset to it.
    EXPECT_EQ(ResolvePointerChain(Id(), list, {slot, "164"}), FieldAddress(game, field)) << field;
  }
}

TEST_F(Game, SixOffsetChainReadsInChainOrder) {
  // Each intermediate address, followed by hand through the game's memory.
  RemoteAddress expected = Base() + 0xC5FC20;
  const std::string_view offsets[] = {"00C5FC20", "50", "284", "104", "0", "38C"};
  const uint32_t values[] = {0xC5FC20, 0x50, 0x284, 0x104, 0x0, 0x38C};
  for (size_t length = 1; length <= 6; ++length) {
    if (length > 1) {
      uint32_t pointer = 0;
      // Reads through ReadProcessMemory directly, not through the library, so each hop is checked
      // on its own: the next address is the 32-bit value read plus the next offset.
      ASSERT_TRUE(ReadProcessMemory(game.process.Get(),
                                    reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(expected)),
                                    &pointer, 4, nullptr));
      ASSERT_NE(pointer, 0u) << "the game's chain breaks after " << length - 1 << " offsets";
      expected = pointer + values[length - 1];
    }
    // Only the first length offsets are resolved, so the result must equal the address walked by
    // hand so far.
    EXPECT_EQ(ResolvePointerChain(Id(), Base(),
                                  std::span<const std::string_view>(offsets, length)),
              expected)
        << "first " << length << " offsets";
  }
  EXPECT_EQ(expected, FieldAddress(game, "mount_id"));

  // Any other order of the five later offsets lands somewhere else.
  std::array<std::string_view, 5> later = {"50", "284", "104", "0", "38C"};
  std::array<std::string_view, 5> ordered = later;
  // Sorting first lets the do-while with next_permutation visit all 120 orders of the five
  // distinct texts. continue still evaluates the loop condition, so skipping the real order does
  // not end the enumeration.
  std::sort(later.begin(), later.end());
  int orders = 0;
  do {
    if (later == ordered) continue;
    std::vector<std::string_view> chain = {"00C5FC20"};
    chain.insert(chain.end(), later.begin(), later.end());
    EXPECT_NE(ResolvePointerChain(Id(), Base(), chain), FieldAddress(game, "mount_id"))
        << later[0] << " " << later[1] << " " << later[2] << " " << later[3] << " " << later[4];
    ++orders;
  } while (std::next_permutation(later.begin(), later.end()));
  // 120 orders less the real one.
  EXPECT_EQ(orders, 119);
}

TEST_F(Game, ChainGoesOnFromZeroAndWrapsAround) {
  // The record behind summon holds nothing at +200: the walk goes on from 0.
  EXPECT_EQ(ResolvePointerChain(Id(), Base(), {"00C5FC20", "50", "284", "200", "30"}), 0x30u);

  // A value read from the game counts by its 32 bits: time set to -16 makes
  // "00C5FA48 -> 10C -> 20" land on 0x10.
  struct Case {
    int32_t stored;
    std::string_view offset;
    RemoteAddress expected;
  };
  // 0xFFFFFFFF plus 0x50 wraps to 0x4F. 0x7FFFFFFF plus 1 gives 0x80000000, so a stored value is
  // taken as unsigned 32 bits.
  const Case cases[] = {
      {-16, "20", 0x10},
      {-1, "50", 0x4F},
      {0, "30", 0x30},
      {0x7FFFFFFF, "1", 0x80000000u},
  };
  for (const Case& c : cases) {
    // Stored into the game before each walk, so the chain's second hop reads it.
    WriteField(game, "time", c.stored);
    EXPECT_EQ(ResolvePointerChain(Id(), Base(), {"00C5FA48", "10C", c.offset}), c.expected)
        << c.stored << " + " << c.offset;
  }
}

TEST_F(Game, WriteProcessFloatPutsTheSinglePrecisionBytes) {
  struct Case {
    float value;
    std::array<uint8_t, 4> bytes;
  };
  const Case cases[] = {
      {50.0f, {0x00, 0x00, 0x48, 0x42}},
      {0.0f, {0x00, 0x00, 0x00, 0x00}},
      {1.5f, {0x00, 0x00, 0xC0, 0x3F}},
      {-0.0f, {0x00, 0x00, 0x00, 0x80}},
      {10.0f, {0x00, 0x00, 0x20, 0x41}},
  };
  // Checked before any write, so the float writes land on the field the test reads back.
  const RemoteAddress speed = ResolvePointerChain(Id(), Base(), {"00C5F530", "A0"});
  ASSERT_EQ(speed, FieldAddress(game, "move_speed"));
  for (const Case& c : cases) {
    EXPECT_NE(WriteProcessFloat(Id(), speed, c.value), 0) << c.value;
    // Bytes are compared in memory order. 50.0f is 0x42480000, held little-endian as 00 00 48 42,
    // and -0.0f differs from 0.0f only in the top sign bit.
    EXPECT_EQ(ReadFieldBytes(game, "move_speed"), c.bytes) << c.value;
  }
}

TEST_F(Game, WrittenIntegersReadBack) {
  // Both extremes, plus 16777472, whose nonzero bytes sit in more than one position, so a partial
  // write would show.
  const int32_t values[] = {3430, 0, -1, 1, 16777472, INT32_MIN, INT32_MAX};
  const RemoteAddress summon = FieldAddress(game, "summon");
  for (int32_t value : values) {
    EXPECT_NE(WriteProcessInt(Id(), summon, value), 0) << value;
    // Checked both through the game's own view of the field and through ReadProcessInt.
    EXPECT_EQ(ReadField(game, "summon"), value);
    EXPECT_EQ(ReadProcessInt(Id(), summon), value);
  }
  // Its neighbours in the game keep their values.
  EXPECT_EQ(ReadField(game, "mount_id"), 0);
  EXPECT_EQ(ReadField(game, "backpack"), 16777216);
}

TEST_F(Game, NothingIsReadOrWrittenThroughProcessIdZeroOrUnmappedAddresses) {
  const RemoteAddress summon = FieldAddress(game, "summon");
  WriteField(game, "summon", 77);
  // With process id 0, reads give 0 and both write calls return 0.
  EXPECT_EQ(ReadProcessInt(0, summon), 0);
  EXPECT_EQ(WriteProcessInt(0, summon, 5), 0);
  EXPECT_EQ(WriteProcessFloat(0, summon, 5.0f), 0);
  // The 77 written directly survives the refused writes.
  EXPECT_EQ(ReadField(game, "summon"), 77);
  // Every read through id 0 fails and yields 0, so the walk ends at 0 plus the last offset, 0x30.
  EXPECT_EQ(ResolvePointerChain(0, Base(), {"00C5FC20", "50", "284", "30"}), 0x30u);

  // Low addresses the game has not mapped: reads give 0 and writes return 0.
  for (RemoteAddress unmapped : {0x0u, 0x30u, 0x1000u, 0xFFFCu}) {
    EXPECT_EQ(ReadProcessInt(Id(), unmapped), 0) << std::hex << unmapped;
    EXPECT_EQ(WriteProcessInt(Id(), unmapped, 1), 0) << std::hex << unmapped;
  }
}

TEST_F(Game, LookupsWalksAndWritesRunOnSeveralThreadsAtOnce) {
  const char* const fields[] = {"sapling_item1", "sapling_item2", "sapling_item3",
                                "sapling_item4", "sapling_item5", "sapling_item6"};
  constexpr int kRounds = 40;
  const RemoteAddress mount = FieldAddress(game, "mount_id");
  const ProcessId id = Id();
  const RemoteAddress base = Base();
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  // Six threads each run the full lookup, walk and write 40 times. Each writes only its own
  // sapling field, so the final value of every field is known.
  for (int t = 0; t < 6; ++t) {
    const RemoteAddress target = FieldAddress(game, fields[t]);
    // Shared locals are captured by reference and outlive the threads, since all threads are
    // joined before the test ends; t and target are copied per thread.
    threads.emplace_back([&, t, target] {
      for (int round = 0; round < kRounds; ++round) {
        ProcessId found = FindProcessId("iworldpc.exe");
        RemoteAddress foundBase = FindModuleBase(found, "iworldpc.exe");
        RemoteAddress chain =
            ResolvePointerChain(found, foundBase, {"00C5FC20", "50", "284", "104", "0", "38C"});
        int32_t written = WriteProcessInt(found, target, t * 1000 + round);
        // Any wrong lookup, wrong walk or refused write in any round counts as a failure.
        if (found != id || foundBase != base || chain != mount || written == 0) ++failures;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  for (int t = 0; t < 6; ++t) {
    // The last round, 39, writes t * 1000 + 39.
    EXPECT_EQ(ReadField(game, fields[t]), t * 1000 + kRounds - 1) << fields[t];
  }
}

}  // namespace
