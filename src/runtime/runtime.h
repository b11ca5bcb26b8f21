#pragma once
// The window-and-control run time: start-up, the start window, the message
// loop, exit routines and the program's end.
#include <windows.h>
#include "window_definition.h"

// Window class of the start window, so tools and tests can find it.
inline constexpr wchar_t kStartWindowClass[] = L"MarrowickStartWindow";

// The program's start routine, which the run time calls once at start-up
// and whose result it does not use; defined by the program.
int32_t ProgramStart();

// Makes the program's folder the current directory and registers the
// control classes.
void InitializeRuntime();

// Adds a routine to the exit list; one already listed is not added again.
void AddExitRoutine(void (*routine)());

// Creates the window hidden with every control, raises its created event,
// then shows it centred and activated. On failure reports the fatal error
// "载入启动窗口失败".
void LoadStartWindow(const WindowDefinition& definition);

// Dispatches messages until the quit message; returns at once when no
// window is loaded.
void RunMessageLoop();

// Runs the exit routines, destroys the windows and ends the process.
[[noreturn]] void ExitProgram(int exitCode);

// Shows the run time's error box titled "错误" and ends the process with
// -1; no exit routine runs.
[[noreturn]] void FatalError(const char* text);

HWND StartWindowHandle();

// MessageBoxW with the texts converted from GBK.
int ShowMessageBox(HWND owner, const char* text, const char* title, UINT style);
