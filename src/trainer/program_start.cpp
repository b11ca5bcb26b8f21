#include <windows.h>

#include <string>

#include "hotkey_table.h"
#include "runtime.h"
#include "text.h"
#include "trainer_window.h"

int32_t ProgramStart() {
  InitializeRuntime();
  ResetFloatingPoint();
  CreateHotkeyTable();
  AddExitRoutine(FreeHotkeyTable);
  RunStartRoutine();
  LoadStartWindow(kStartWindow);
  RunMessageLoop();
  return 0;
}

int32_t RunStartRoutine() {
  EmptyInitRoutine();
  return 0;
}

void EmptyInitRoutine() {}

// Runs while the start window is still hidden, so a second copy ends before
// it is ever shown. Its handle to the event stays open until the process
// ends; nothing signals or waits on the event, only its existence counts.
void OnMainWindowCreated() {
  const std::wstring name = GbkToWide(kSingleInstanceEventName);
  if (OpenEventW(EVENT_ALL_ACCESS, FALSE, name.c_str()) != nullptr) {
    ExitProgram(0);
  }
  // Creating reports an event that another copy made after the test above,
  // so two copies started at the same moment cannot both run on.
  const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, name.c_str());
  if (event != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    ExitProgram(0);
  }
}
