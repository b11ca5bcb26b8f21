#pragma once
// Starting the stand-in game ("iworldpc.exe", built next to the tests) and
// reading and setting its fields from a test.
#include <windows.h>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include "unique_handle.h"

struct GameProcess {
  UniqueHandle process;
  DWORD processId = 0;
  std::string fileName;                     // the name it was started under
  std::string folder;                       // the temporary folder holding that copy
  std::map<std::string, uint32_t> fields;   // field name -> address in the game
};

// Copies the stand-in game into a fresh temporary folder under fileName,
// starts it and waits (several seconds at most) for its map of fields.
// Returns false when it did not come up.
bool StartGame(GameProcess& game, const std::string& fileName = "iworldpc.exe");
// Kills the game, waits for it to end and removes its folder. Safe to call twice.
void StopGame(GameProcess& game);

uint32_t FieldAddress(const GameProcess& game, const std::string& field);
int32_t ReadField(const GameProcess& game, const std::string& field);
float ReadFieldFloat(const GameProcess& game, const std::string& field);
std::array<uint8_t, 4> ReadFieldBytes(const GameProcess& game, const std::string& field);
void WriteField(const GameProcess& game, const std::string& field, int32_t value);
void WriteFieldFloat(const GameProcess& game, const std::string& field, float value);

// Folder holding the running test program (ends without a backslash).
std::string TestProgramFolder();
