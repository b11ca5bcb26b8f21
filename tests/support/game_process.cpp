#include "game_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "wait_factor.h"

namespace {

constexpr DWORD kMapDeadlineMs = 10000;

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  int length = MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  int length = WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                   nullptr, nullptr);
  std::string text(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                      nullptr, nullptr);
  return text;
}

std::wstring NewTemporaryFolder() {
  wchar_t temp[MAX_PATH];
  DWORD length = GetTempPathW(MAX_PATH, temp);
  std::wstring root(temp, length);
  if (!root.empty() && root.back() != L'\\') root += L'\\';
  static LONG counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring folder = root + L"marrowick-game-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                          std::to_wstring(InterlockedIncrement(&counter)) + L"-" +
                          std::to_wstring(GetTickCount());
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
  }
  return {};
}

void RemoveFolder(const std::wstring& folder, const std::wstring& file) {
  // The image of a process that has just ended can stay locked for a moment.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (!file.empty()) DeleteFileW(file.c_str());
    if (RemoveDirectoryW(folder.c_str())) return;
    Sleep(100);
  }
}

// Reads the game's "name=0xADDRESS" lines up to "ready". False when the
// game ended or the deadline passed first.
bool ReadFieldMap(HANDLE pipe, HANDLE process, std::map<std::string, uint32_t>& fields) {
  std::string pending;
  DWORD deadline = GetTickCount() + Scaled(kMapDeadlineMs);
  while (static_cast<LONG>(deadline - GetTickCount()) > 0) {
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
    if (available == 0) {
      if (WaitForSingleObject(process, 10) == WAIT_OBJECT_0) return false;
      continue;
    }
    char buffer[4096];
    DWORD got = 0;
    if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr)) {
      return false;
    }
    pending.append(buffer, got);
    size_t newline;
    while ((newline = pending.find('\n')) != std::string::npos) {
      std::string line = pending.substr(0, newline);
      pending.erase(0, newline + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line == "ready") return true;
      size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      fields[line.substr(0, equals)] =
          static_cast<uint32_t>(std::strtoul(line.c_str() + equals + 1, nullptr, 16));
    }
  }
  return false;
}

LPVOID GamePointer(uint32_t address) {
  return reinterpret_cast<LPVOID>(static_cast<uintptr_t>(address));
}

}  // namespace

std::string TestProgramFolder() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  size_t slash = folder.find_last_of(L"\\/");
  folder.resize(slash == std::wstring::npos ? 0 : slash);
  return Narrow(folder);
}

bool StartGame(GameProcess& game, const std::string& fileName) {
  StopGame(game);
  std::wstring folder = NewTemporaryFolder();
  if (folder.empty()) return false;
  std::wstring source = Wide(TestProgramFolder()) + L"\\iworldpc.exe";
  std::wstring target = folder + L"\\" + Wide(fileName);
  game.folder = Narrow(folder);
  game.fileName = fileName;
  if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) {
    RemoveFolder(folder, target);
    game.folder.clear();
    return false;
  }

  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
    StopGame(game);
    return false;
  }
  UniqueHandle mapPipe(readEnd);
  UniqueHandle childOutput(writeEnd);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::wstring commandLine = L"\"" + target + L"\"";
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(target.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      folder.c_str(), &startup, &info)) {
    StopGame(game);
    return false;
  }
  CloseHandle(info.hThread);
  game.process = UniqueHandle(info.hProcess);
  game.processId = info.dwProcessId;
  // Only the game holds the write end now: its end closes the pipe.
  childOutput.Reset();

  game.fields.clear();
  if (!ReadFieldMap(mapPipe.Get(), game.process.Get(), game.fields)) {
    StopGame(game);
    return false;
  }
  return true;
}

void StopGame(GameProcess& game) {
  if (game.process) {
    TerminateProcess(game.process.Get(), 0);
    WaitForSingleObject(game.process.Get(), Scaled(10000));
    game.process.Reset();
  }
  game.processId = 0;
  if (!game.folder.empty()) {
    std::wstring folder = Wide(game.folder);
    RemoveFolder(folder, game.fileName.empty() ? std::wstring() : folder + L"\\" + Wide(game.fileName));
    game.folder.clear();
  }
  game.fields.clear();
}

uint32_t FieldAddress(const GameProcess& game, const std::string& field) {
  auto found = game.fields.find(field);
  if (found == game.fields.end()) {
    ADD_FAILURE() << "the stand-in game has no field " << field;
    return 0;
  }
  return found->second;
}

std::array<uint8_t, 4> ReadFieldBytes(const GameProcess& game, const std::string& field) {
  std::array<uint8_t, 4> bytes{};
  uint32_t address = FieldAddress(game, field);
  if (!ReadProcessMemory(game.process.Get(), GamePointer(address), bytes.data(), bytes.size(),
                         nullptr)) {
    ADD_FAILURE() << "cannot read the game's field " << field;
  }
  return bytes;
}

int32_t ReadField(const GameProcess& game, const std::string& field) {
  std::array<uint8_t, 4> bytes = ReadFieldBytes(game, field);
  int32_t value;
  std::memcpy(&value, bytes.data(), 4);
  return value;
}

float ReadFieldFloat(const GameProcess& game, const std::string& field) {
  std::array<uint8_t, 4> bytes = ReadFieldBytes(game, field);
  float value;
  std::memcpy(&value, bytes.data(), 4);
  return value;
}

namespace {

void WriteFieldBytes(const GameProcess& game, const std::string& field, const void* bytes) {
  uint32_t address = FieldAddress(game, field);
  if (!WriteProcessMemory(game.process.Get(), GamePointer(address), bytes, 4, nullptr)) {
    ADD_FAILURE() << "cannot write the game's field " << field;
  }
}

}  // namespace

void WriteField(const GameProcess& game, const std::string& field, int32_t value) {
  WriteFieldBytes(game, field, &value);
}

void WriteFieldFloat(const GameProcess& game, const std::string& field, float value) {
  WriteFieldBytes(game, field, &value);
}
