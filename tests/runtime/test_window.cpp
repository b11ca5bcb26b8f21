/*
 * Supplies the window definition and handlers shared by the start window tests, the child-process
 * scenarios of the exit tests, and helpers that pump messages and inject mouse input. kTestWindow
 * lists its ten controls in the order of the TestControl enum, and its handlers only count calls
 * in globals that the test fixture zeroes. RunChildScenario opens the log, initialises the
 * runtime, registers exit routines A, B and A again, then plays one named scenario, writing each
 * event as a flushed line so the parent can read the order after the process ends. It returns 90
 * if the log cannot be opened and 93 for an unknown name.
 */
#include "test_window.h"

#include <windows.h>

#include <cstdio>

#include "controls.h"
#include "runtime.h"
#include "wait_factor.h"

// Globals rather than fixture members, so the plain function handlers of the definition can reach
// them.
int summonClicks = 0;
int lockToggles = 0;
bool lockCheckedAtToggle = false;
bool createdWhileHidden = false;
int createdCalls = 0;

namespace {

// Values 3430 to 3433 are what the combo tests expect for indexes 0 to 3; the enchant list's -7
// gives a negative item value.
constexpr ListEntry kMounts[] = {
    {"一级化石龙", 3430}, {"二级化石龙", 3431}, {"三级化石龙", 3432}, {"一级小飞鼠", 3433}};
constexpr ListEntry kEnchantments[] = {{"击飞5", 505}, {"锋利5", 605}, {"负值", -7}};

void OnSummon() {
  ++summonClicks;
}
void OnLock() {
  ++lockToggles;
  // Reads the state while the handler runs, so tests can tell whether the tick came before the
  // handler.
  lockCheckedAtToggle = CheckBoxChecked(kLockBox);
}
void OnCreated() {
  ++createdCalls;
  // True only if the window handle is already known and the window not yet visible when the
  // callback runs.
  createdWhileHidden = StartWindowHandle() != nullptr && !IsWindowVisible(StartWindowHandle());
}

// The frame is defined 48 by 48, yet the start window tests expect it at 546 by
// kSkinTitleBarHeight across the top of the window.
constexpr ControlDefinition kControls[] = {
    {"编辑框1", ControlKind::EditBox, 16, 122, 78, 20, "x坐标"},
    {"编辑框2", ControlKind::EditBox, 102, 122, 78, 20, "007"},
    {"编辑框3", ControlKind::EditBox, 188, 122, 78, 20, "高度"},
    {"组合框1", ControlKind::ComboBox, 278, 42, 78, 20, "", kMounts},
    {"组合框3", ControlKind::ComboBox, 16, 162, 78, 20, "附魔1", kEnchantments},
    {"按钮EX1", ControlKind::Button, 363, 40, 72, 24, "召唤坐骑", {}, OnSummon},
    {"选择框EX4", ControlKind::CheckBox, 445, 40, 78, 24, "锁定坐骑", {}, OnLock},
    {"标签EX1", ControlKind::Label, 0, 241, 546, 32, "谢谢"},
    {"超级链接框1", ControlKind::Hyperlink, 16, 508, 72, 28, "Quorvale", {}, nullptr, ""},
    {"窗口EX1", ControlKind::Frame, 0, 0, 48, 48, "Marrowick"},
};

}  // namespace

const WindowDefinition kTestWindow = {"Marrowick", 546, 546, OnCreated, kControls};

// Child-process scenarios: each writes what happened to a log file, one line
// per event, so the parent can check order and counts after the process has
// ended.
namespace {

// Shared by Log and the scenarios; scenarioWindow is set only by the quit scenario, for
// SendSummonClick.
FILE* logFile = nullptr;
HWND scenarioWindow = nullptr;

void Log(const char* line) {
  std::fputs(line, logFile);
  std::fputc('\n', logFile);
  // Flushing after each line keeps the lines already logged when the process ends inside
  // ExitProgram without returning.
  std::fflush(logFile);
}

void ExitRoutineA() {
  Log("A");
}
void ExitRoutineB() {
  Log("B");
}

void OnScenarioClick() {
  Log("clicked");
}

void SendSummonClick() {
  // Index 0 is the button of kScenarioControls, so this sends the same click the quit scenario
  // posts.
  HWND button = GetDlgItem(scenarioWindow, ControlWindowId(0));
  SendMessageW(scenarioWindow, WM_COMMAND, MAKEWPARAM(ControlWindowId(0), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

void ClickDuringCleanUp() {
  SendSummonClick();
  // Logged after the send returns; a clicked line between them would mean the handler ran during
  // cleanup.
  Log("cleanup-click-sent");
}

void GuardEndsProgram() {
  Log(IsWindowVisible(StartWindowHandle()) ? "created-visible" : "created-hidden");
  // Ends the program inside the creation callback, so load-returned and exit code 91 must not
  // appear.
  ExitProgram(0);
}

void RoutineThatExitsAgain() {
  Log("exits-again");
  ExitProgram(0);
}

constexpr ControlDefinition kScenarioControls[] = {
    {"按钮EX1", ControlKind::Button, 363, 40, 72, 24, "召唤坐骑", {}, OnScenarioClick},
    {"窗口EX1", ControlKind::Frame, 0, 0, 48, 48, "Marrowick"},
};
// The second entry casts 99 to ControlKind; the fatal scenario loads this list and logs
// load-returned only if loading returns.
constexpr ControlDefinition kBrokenControls[] = {
    {"按钮EX1", ControlKind::Button, 363, 40, 72, 24, "召唤坐骑"},
    {"坏", static_cast<ControlKind>(99), 0, 0, 10, 10, ""},
};

}  // namespace

int RunChildScenario(const std::string& name, const std::string& logPath) {
  logFile = std::fopen(logPath.c_str(), "w");
  if (logFile == nullptr) return 90;
  InitializeRuntime();
  AddExitRoutine(ExitRoutineA);
  AddExitRoutine(ExitRoutineB);
  // A is registered twice so the parent can see how a duplicate routine runs.
  AddExitRoutine(ExitRoutineA);

  if (name == "guard") {
    static const WindowDefinition definition = {"Marrowick", 546, 546, GuardEndsProgram,
                                                kScenarioControls};
    LoadStartWindow(definition);
    Log("load-returned");
    return 91;
  }
  if (name == "exit-twice") {
    // This routine calls ExitProgram while ExitProgram(4) below is already running the routines.
    AddExitRoutine(RoutineThatExitsAgain);
    static const WindowDefinition definition = {"Marrowick", 546, 546, nullptr, kScenarioControls};
    LoadStartWindow(definition);
    ExitProgram(4);
  }
  if (name == "quit") {
    AddExitRoutine(ClickDuringCleanUp);
    static const WindowDefinition definition = {"Marrowick", 546, 546, nullptr, kScenarioControls};
    LoadStartWindow(definition);
    scenarioWindow = StartWindowHandle();
    // A click while running reaches its handler; the same click sent by an
    // exit routine must not.
    PostMessageW(scenarioWindow, WM_COMMAND, MAKEWPARAM(ControlWindowId(0), BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(scenarioWindow, ControlWindowId(0))));
    // WM_QUIT is retrieved only once no other message is queued, so the posted click is dispatched
    // before the loop ends with code 5.
    PostQuitMessage(5);
    RunMessageLoop();
    Log("loop-ended");
    const int code = FinishRuntime();
    // Logged after FinishRuntime, to tell whether the cleanup destroyed the start window.
    Log(IsWindow(scenarioWindow) ? "window-left" : "window-destroyed");
    return code;
  }
  if (name == "close") {
    static const WindowDefinition definition = {"Marrowick", 546, 546, nullptr, kScenarioControls};
    LoadStartWindow(definition);
    PostMessageW(StartWindowHandle(), WM_CLOSE, 0, 0);
    RunMessageLoop();
    // Tells whether closing the window had cleared StartWindowHandle by the time the loop
    // returned.
    Log(StartWindowHandle() == nullptr ? "loop-ended-no-window" : "loop-ended-window-left");
    return FinishRuntime();
  }
  if (name == "no-window") {
    // No window was loaded, so this shows whether the loop returns on its own.
    RunMessageLoop();
    Log("loop-returned");
    return FinishRuntime();
  }
  if (name == "fatal") {
    static const WindowDefinition definition = {"Marrowick", 546, 546, GuardEndsProgram,
                                                kBrokenControls};
    LoadStartWindow(definition);
    Log("load-returned");
    return 92;
  }
  return 93;
}

void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Fixed length, not stretched by the wait factor; the 10 ms sleeps keep the loop from spinning.
void Pause(unsigned long milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  while (GetTickCount64() < end) {
    PumpMessages();
    Sleep(10);
  }
}

bool WaitFor(const std::function<bool()>& condition, unsigned long deadlineMs) {
  const ULONGLONG deadline = GetTickCount64() + Scaled(deadlineMs);
  while (GetTickCount64() < deadline) {
    PumpMessages();
    if (condition()) return true;
    Sleep(10);
  }
  // One more pump and check after the deadline, so a condition met during the last sleep still
  // counts.
  PumpMessages();
  return condition();
}

// A mouse event (a move, a press or a release) at a point of the screen.
static void SendMouseAt(DWORD flags, int x, int y) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  // Absolute coordinates run from 0 to 65535 over the primary screen: x 0 maps to 0 and x
  // SM_CXSCREEN-1 to 65535, the 0.5 rounding to the nearest step.
  input.mi.dx = static_cast<LONG>((x * 65535.0) / (GetSystemMetrics(SM_CXSCREEN) - 1) + 0.5);
  input.mi.dy = static_cast<LONG>((y * 65535.0) / (GetSystemMetrics(SM_CYSCREEN) - 1) + 0.5);
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

void ClickMiddle(HWND window) {
  RECT place;
  GetWindowRect(window, &place);
  const int x = (place.left + place.right) / 2;
  const int y = (place.top + place.bottom) / 2;
  SendMouseAt(MOUSEEVENTF_MOVE, x, y);
  // The pause after the move lets the window see the pointer arrive before the button goes down.
  Pause(100);
  SendMouseAt(MOUSEEVENTF_LEFTDOWN, x, y);
  Pause(50);
  SendMouseAt(MOUSEEVENTF_LEFTUP, x, y);
}
