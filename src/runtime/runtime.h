#pragma once
// The window-and-control run time: start-up, the start window, the message
// loop, exit routines and the program's end.
#include <windows.h>

#include <string>
#include <string_view>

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

// Runs the listed exit routines in the order they were added and empties
// the list, so a later call runs none of them again.
void RunExitRoutines();

// Resets the floating-point environment to the processor's defaults:
// rounding to nearest, every floating-point exception masked.
void ResetFloatingPoint();

// Creates the window hidden with every control, raises its created event,
// then shows it centred and activated. On failure reports the fatal error
// "载入启动窗口失败".
void LoadStartWindow(const WindowDefinition& definition);

// Dispatches messages until the quit message; returns at once when no
// window is loaded.
void RunMessageLoop();

// Runs the exit routines, destroys the windows and ends the process.
[[noreturn]] void ExitProgram(int exitCode);

// The clean-up after the message loop has ended: from here on no control
// event reaches a handler; runs the exit routines, destroys any window still
// loaded and shuts OLE down. Returns the quit message's value, the program's
// exit code.
int FinishRuntime();

// The routine that a click notification of a child runs: the one bound to
// the control with that identifier, when the notification is BN_CLICKED and
// clean-up has not begun; otherwise none.
EventHandler ClickHandlerFor(const WindowDefinition& definition, int childId, int notification,
                             bool cleanUpBegun);

// Shows the run time's error box titled "错误" and ends the process with
// -1; no exit routine runs.
[[noreturn]] void FatalError(const char* text);

HWND StartWindowHandle();

// Folder part of a file path, the form SetCurrentDirectory takes; a drive's
// root keeps its backslash.
std::wstring FolderOfPath(std::wstring_view path);

// MessageBoxW with the texts converted from GBK.
int ShowMessageBox(HWND owner, const char* text, const char* title, UINT style);
