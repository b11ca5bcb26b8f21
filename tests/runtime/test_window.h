#pragma once
// A small window definition with one control of every kind, shared by the
// tests that load a window, and the child-process scenarios.
#include <windows.h>

#include <functional>
#include <string>

#include "window_definition.h"

enum TestControl : int {
  kXEdit,
  kPlainEdit,
  kOtherEdit,
  kMountList,
  kEnchantList,
  kSummonButton,
  kLockBox,
  kThanksLabel,
  kLink,
  kFrame,
  kTestControlCount
};

extern const WindowDefinition kTestWindow;

// Counts of the test window's handlers, reset by each test.
extern int summonClicks;
extern int lockToggles;
extern bool lockCheckedAtToggle;
extern bool createdWhileHidden;
extern int createdCalls;

// Runs a child-process scenario of the exit tests; returns its exit code.
int RunChildScenario(const std::string& name, const std::string& logPath);

// Dispatches every message waiting for this thread.
void PumpMessages();
// Pumps messages for a while, long enough for input to arrive.
void Pause(unsigned long milliseconds);
// Pumps messages until the condition holds or the deadline (stretched by
// the wait factor) passes.
bool WaitFor(const std::function<bool()>& condition, unsigned long deadlineMs = 5000);
// A person's click on the middle of a window: the pointer moves there, the
// left button goes down and, 50 ms later, up.
void ClickMiddle(HWND window);
