#pragma once
// Starting the trainer ("marrowick.exe", built next to the tests) and driving
// its start window from a test: real mouse clicks and key presses through
// SendInput, control texts and states through window messages, message boxes
// found and closed from outside, and screenshots of the screen.
#include <windows.h>
#include <cstdint>
#include <string>
#include "unique_handle.h"
#include "wait_factor.h"

struct TrainerProcess {
  UniqueHandle process;
  DWORD processId = 0;
  HWND window = nullptr;  // the start window
};

// Starts marrowick.exe from TestProgramFolder() and waits until its start
// window is visible and every control of it exists; then rests the pointer
// on it (RestPointerOnTrainer), as a person who sees it come up. A copy that
// ends with exit code 0 first (turned away as a second copy) is started
// again, at most three times; each early end is reported on stderr. Returns
// false (and stops whatever was started) when no copy shows its window
// within timeoutMs.
bool StartTrainer(TrainerProcess& trainer, DWORD timeoutMs = 20000);
// Starts another copy of marrowick.exe without waiting for any window.
bool LaunchTrainerProcess(TrainerProcess& trainer);
// Ends the trainer if it still runs and waits for it. Safe to call twice.
void StopTrainer(TrainerProcess& trainer);
// Exit code of the trainer, or STILL_ACTIVE when it has not ended in time
// (timeoutMs stretched by the wait factor).
DWORD WaitForTrainerExit(TrainerProcess& trainer, DWORD timeoutMs);
// True while the process runs and its window answers a message in time
// (timeoutMs stretched by the wait factor).
bool TrainerResponds(const TrainerProcess& trainer, DWORD timeoutMs = 3000);

// First top-level window of the process, of the class given (any class
// when nullptr), visible only when asked; nullptr when there is none.
HWND FindTopLevelWindow(DWORD processId, const wchar_t* className, bool visibleOnly);

// Visible top-level window of class kStartWindowClass owned by the process,
// or nullptr.
HWND FindStartWindow(DWORD processId);

// The child window of a control (a value of the Control enum).
HWND ControlHandle(const TrainerProcess& trainer, int control);
// The control's rectangle relative to the start window's client origin.
RECT ControlRect(const TrainerProcess& trainer, int control);

// Real mouse clicks (SendInput) at a control's centre or at a screen point.
void ClickControl(const TrainerProcess& trainer, int control);
void ClickScreen(int x, int y);

// Texts are GBK; set through WM_SETTEXT and read through WM_GETTEXT (wide).
void SetControlText(const TrainerProcess& trainer, int control, const std::string& gbk);
std::string GetControlText(const TrainerProcess& trainer, int control);
std::string WindowTextGbk(HWND window);

// Combo boxes and check boxes, cross-process.
void SelectComboEntry(const TrainerProcess& trainer, int control, int index);
int ComboCurrentSelection(const TrainerProcess& trainer, int control);
int ComboEntryCount(const TrainerProcess& trainer, int control);
LRESULT ComboEntryData(const TrainerProcess& trainer, int control, int index);
bool CheckBoxIsChecked(const TrainerProcess& trainer, int control);

// Clicks a check box until it shows the wanted state (at most three clicks,
// each waited for); false when it never does. The state flips in the same
// message as the box's handler runs, so once a query made through the
// trainer's own message queue sees it, the handler has run.
bool SetBoxTicked(const TrainerProcess& trainer, int box, bool ticked);

// Brings the start window to the front and gives the control the focus
// with a real click, then waits until it has it.
bool FocusControl(const TrainerProcess& trainer, int control);
// The window holding the keyboard focus in the trainer's input thread.
HWND FocusedWindow(const TrainerProcess& trainer);

// Puts the pointer on the start window's title band, coming from outside
// every window, as a person's hand is on the mouse before the first click;
// StartTrainer does it for every window it brings up.
// Under Wine a window's first appearance on the X server, and the pointer
// entering it, reach the program a while after the window exists: they make
// it reset its keyboard to the keys the X server knows are held (keys sent
// with SendInput are unknown there, so a key a test held then would be let
// go under it), and they arrive in the middle of a click that comes too
// soon. This returns once the trainer has taken them (a key held for the
// purpose, which nothing in the trainer watches, is let go).
void RestPointerOnTrainer(const TrainerProcess& trainer);

// Keyboard through SendInput.
void KeyDown(WORD vk);
void KeyUp(WORD vk);
void PressKey(WORD vk, DWORD holdMs = 120);
// Types each character as a KEYEVENTF_UNICODE press into the focused control.
void TypeText(const std::wstring& text);

// Message boxes: a visible dialog (#32770) with the given title, owned by
// any process; nullptr on timeout.
HWND WaitForMessageBox(const std::wstring& title, DWORD timeoutMs);
// Any visible dialog of the given process, or nullptr.
HWND FindProcessDialog(DWORD processId);
// The message text of a message box (its static control), as GBK.
std::string MessageBoxText(HWND box);
// Closes a message box as its OK button would.
void CloseMessageBox(HWND box);

// Captures the whole screen into <TestProgramFolder()>\artifacts\<name>.bmp;
// returns the path written, or an empty string on failure.
std::string TakeScreenshot(const std::string& name);

// Polls condition every stepMs until it holds or timeoutMs (stretched by the
// wait factor) passes.
template <class F>
bool WaitUntil(F condition, DWORD timeoutMs = 5000, DWORD stepMs = 20) {
  const ULONGLONG deadline = GetTickCount64() + Scaled(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= deadline) return condition();
    Sleep(stepMs);
  }
}
