#pragma once
// Reaching the running game for one effect: the lookups that start every
// write routine, and the writes of a fixed value that the locks and the
// flight hotkey share with the buttons.
#include <span>
#include <string_view>
#include "process_memory.h"

struct GameTarget {
  ProcessId pid;
  RemoteAddress base;
};

// Looks up "iworldpc.exe" and its module afresh. False when the process is
// there but its module is not: every chain would then start at a bare
// offset such as 00C5F530 inside the live game, so the caller makes no read
// and no write. With no game at all (pid 0) it is true, and the reads and
// writes that follow fail harmlessly, since process 0 cannot be opened.
bool FindGame(GameTarget& game);

// A pointer chain as its offset texts, parsed at each use.
using OffsetChain = std::span<const std::string_view>;

// A value text written at the end of a chain, converted at each use.
struct FixedWrite {
  OffsetChain chain;
  std::string_view value;
};

// Lookups, the chain, the value converted with TextToInt32, one write.
void WriteFixedValue(const FixedWrite& write);

extern const FixedWrite kContinuousJumpWrite;
extern const FixedWrite kInfiniteStarsWrite;
extern const FixedWrite kCreativeFlightWrite;
