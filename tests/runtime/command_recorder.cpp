// "command_recorder.exe": a stand-in for a browser or any other program that
// the system starts. It appends its whole command line, as one line, to the
// file named by the environment variable MARROWICK_COMMAND_LOG (inherited
// from the test that made it the registered program) and exits. A windows
// program, so that being started opens no console.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("MARROWICK_COMMAND_LOG", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 2;
  // Appending is one write at the end of the file, so runs that overlap
  // still leave whole lines.
  HANDLE log = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE) return 3;
  const std::string line = std::string(GetCommandLineA()) + "\n";
  DWORD written = 0;
  const BOOL ok = WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(log);
  return ok && written == line.size() ? 0 : 4;
}
