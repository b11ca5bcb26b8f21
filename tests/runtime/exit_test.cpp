/*
 * Tests the runtime's start and end: the exit-routine list, which control click gets a handler,
 * cutting a path to its folder, the current folder and floating-point state after start-up, and
 * whole program ends. The end tests start this same executable again as a child with "--scenario
 * <name> <log path>". They close any error box the child shows, then compare its exit code and
 * logged lines with the expected order.
 */
#include <float.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime.h"
#include "text.h"
#include "unique_handle.h"

namespace {

// Order in which the routines below ran; it lives across tests, so each test that uses it clears
// it first.
std::vector<std::string> ran;
void First() {
  ran.push_back("first");
}
void Second() {
  ran.push_back("second");
}
void Third() {
  ran.push_back("third");
}

// Second and First are each added twice, yet each runs once, at the place of its first addition,
// so the result is second, first, third.
TEST(ExitRoutines, RunOnceEachInTheOrderAdded) {
  ran.clear();
  AddExitRoutine(Second);
  AddExitRoutine(First);
  AddExitRoutine(Second);
  AddExitRoutine(Third);
  AddExitRoutine(First);
  RunExitRoutines();
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "first", "third"}));

  // The list is used up: a second end runs nothing again, and a routine can
  // be listed anew afterwards.
  ran.clear();
  RunExitRoutines();
  EXPECT_TRUE(ran.empty());
  AddExitRoutine(Third);
  RunExitRoutines();
  EXPECT_EQ(ran, (std::vector<std::string>{"third"}));
}

void Handler() {}
void OtherHandler() {}

TEST(ClickHandlerFor, OnlyACompletedClickOfABoundButtonOrCheckBoxBeforeCleanUp) {
  static constexpr ControlDefinition controls[] = {
      {"按钮EX1", ControlKind::Button, 0, 0, 10, 10, "", {}, Handler},
      {"选择框EX1", ControlKind::CheckBox, 0, 0, 10, 10, "", {}, OtherHandler},
      {"按钮EX2", ControlKind::Button, 0, 0, 10, 10, ""},
      {"编辑框1", ControlKind::EditBox, 0, 0, 10, 10, "", {}, Handler},
  };
  const WindowDefinition definition = {"t", 100, 100, nullptr, controls};
  // Only a BN_CLICKED for index 0 or 1 before clean-up yields a handler; ids below
  // ControlWindowId(0), from ControlWindowId(4) on, and IDOK name none of the four controls.
  struct Case {
    int id;
    int notification;
    bool cleanUp;
    EventHandler expected;
  } cases[] = {
      {ControlWindowId(0), BN_CLICKED, false, Handler},
      {ControlWindowId(1), BN_CLICKED, false, OtherHandler},
      {ControlWindowId(0), BN_CLICKED, true, nullptr},  // clean-up has begun
      {ControlWindowId(0), BN_DOUBLECLICKED, false, nullptr},
      {ControlWindowId(0), EN_KILLFOCUS, false, nullptr},
      {ControlWindowId(2), BN_CLICKED, false, nullptr},  // nothing bound
      {ControlWindowId(3), BN_CLICKED, false, nullptr},  // not a button
      {ControlWindowId(4), BN_CLICKED, false, nullptr},  // past the last control
      {ControlWindowId(0) - 1, BN_CLICKED, false, nullptr},
      {IDOK, BN_CLICKED, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " notification " << c.notification
                                    << " clean-up " << c.cleanUp);
    EXPECT_EQ(ClickHandlerFor(definition, c.id, c.notification, c.cleanUp), c.expected);
  }
}

TEST(FolderOfPath, CutsTheFileName) {
  // A drive root keeps its backslash ("C:\\") while other folders lose the separator; forward
  // slashes cut the same way, and a bare name or an empty path gives empty text.
  struct Case {
    const wchar_t* path;
    const wchar_t* folder;
  } cases[] = {
      {L"C:\\Program Files\\Marrowick\\marrowick.exe", L"C:\\Program Files\\Marrowick"},
      {L"C:\\marrowick.exe", L"C:\\"},
      {L"\\\\server\\share\\m.exe", L"\\\\server\\share"},
      {L"Z:/tmp/b/m.exe", L"Z:/tmp/b"},
      {L"marrowick.exe", L""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(FolderOfPath(c.path), c.folder) << WideToGbk(c.path);
}

TEST(InitializeRuntime, MakesTheProgramsFolderCurrent) {
  wchar_t program[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  SetCurrentDirectoryW(L"C:\\");
  InitializeRuntime();
  wchar_t current[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 0u);
  EXPECT_EQ(LowerAscii(WideToGbk(current)), LowerAscii(WideToGbk(FolderOfPath(program))));
}

TEST(ResetFloatingPoint, RoundsToNearestWithEveryExceptionMasked) {
  // Chop rounding and unmasked zero-divide and invalid exceptions give the reset something to
  // undo.
  _control87(_RC_CHOP, _MCW_RC);
  _control87(_MCW_EM & ~(_EM_ZERODIVIDE | _EM_INVALID), _MCW_EM);
  ResetFloatingPoint();
  const unsigned int control = _control87(0, 0);
  EXPECT_EQ(control & _MCW_RC, static_cast<unsigned int>(_RC_NEAR));
  EXPECT_EQ(control & _MCW_EM, static_cast<unsigned int>(_MCW_EM));
  // volatile keeps the division for run time; with zero-divide masked it yields infinity rather
  // than raising an exception.
  volatile double zero = 0.0;
  EXPECT_TRUE(std::isinf(1.0 / zero));
}

// Starts this test program as a child playing one scenario of the
// program's end, and collects its exit code and log.
struct ScenarioResult {
  // Left at zero when the child could not be started; errorBoxText stays empty unless a box of the
  // child was seen.
  DWORD exitCode = 0;
  std::vector<std::string> log;
  std::string errorBoxText;
};

// Text of the box's child control 0xFFFF, up to 255 characters; empty when the box has no such
// child.
std::string ErrorBoxText(HWND box) {
  HWND text = GetDlgItem(box, 0xFFFF);
  wchar_t buffer[256] = {};
  if (text != nullptr) GetWindowTextW(text, buffer, 256);
  return WideToGbk(buffer);
}

ScenarioResult RunScenario(const std::string& name, bool expectErrorBox = false) {
  ScenarioResult result;
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  wchar_t logPath[MAX_PATH];
  // GetTempFileNameW also creates the file, so a child that logs nothing still leaves an empty log
  // to read.
  GetTempFileNameW(folder, L"rt", 0, logPath);
  wchar_t program[MAX_PATH];
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring commandLine = std::wstring(L"\"") + program + L"\" --scenario " + GbkToWide(name) +
                             L" \"" + logPath + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    ADD_FAILURE() << "could not start the scenario " << name;
    return result;
  }
  UniqueHandle process(info.hProcess);
  UniqueHandle thread(info.hThread);
  // Polls every 50 ms for up to 20 s; a child still running then is killed with exit code 99.
  const ULONGLONG deadline = GetTickCount64() + 20000;
  bool boxSeen = false;
  while (WaitForSingleObject(process.Get(), 50) == WAIT_TIMEOUT) {
    if (GetTickCount64() > deadline) {
      TerminateProcess(process.Get(), 99);
      ADD_FAILURE() << "scenario " << name << " did not end";
      break;
    }
    if (HWND box = FindWindowW(L"#32770", L"错误")) {
      DWORD owner = 0;
      GetWindowThreadProcessId(box, &owner);
      if (owner != info.dwProcessId) continue;
      // The text is read before the box is closed.
      if (!boxSeen) {
        Sleep(200);
        result.errorBoxText = ErrorBoxText(box);
        boxSeen = true;
      }
      // Posted on every poll while the box exists, so a box that outlives one post is told again.
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
  }
  EXPECT_EQ(boxSeen, expectErrorBox) << name;
  GetExitCodeProcess(process.Get(), &result.exitCode);
  std::ifstream file(logPath);
  for (std::string line; std::getline(file, line);) result.log.push_back(line);
  file.close();
  DeleteFileW(logPath);
  return result;
}

using Log = std::vector<std::string>;

TEST(ProgramEnd, GuardEndingTheProgramRunsExitRoutinesOnceBeforeTheWindowIsShown) {
  const ScenarioResult result = RunScenario("guard");
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(result.log, (Log{"created-hidden", "A", "B"}));
}

TEST(ProgramEnd, ExitFromAnExitRoutineDoesNotRunTheListAgain) {
  const ScenarioResult result = RunScenario("exit-twice");
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(result.log, (Log{"A", "B", "exits-again"}));
}

// 5 is the quit value this scenario ends with; "clicked" appears only once even though a clean-up
// click is sent after the exit routines, so that later click reached no handler.
TEST(ProgramEnd, NormalEndReturnsTheQuitValueAndStopsControlEvents) {
  const ScenarioResult result = RunScenario("quit");
  EXPECT_EQ(result.exitCode, 5u);
  EXPECT_EQ(result.log,
            (Log{"clicked", "loop-ended", "A", "B", "cleanup-click-sent", "window-destroyed"}));
}

TEST(ProgramEnd, ClosingTheWindowEndsTheLoopWithZero) {
  const ScenarioResult result = RunScenario("close");
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(result.log, (Log{"loop-ended-no-window", "A", "B"}));
}

TEST(ProgramEnd, LoopWithoutAWindowReturnsAtOnce) {
  const ScenarioResult result = RunScenario("no-window");
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(result.log, (Log{"loop-returned", "A", "B"}));
}

// 0xFFFFFFFF is -1 read as a DWORD; the empty log shows that no exit routine wrote anything.
TEST(ProgramEnd, WindowThatCannotBeLoadedIsAFatalErrorWithoutExitRoutines) {
  const ScenarioResult result = RunScenario("fatal", true);
  EXPECT_EQ(result.exitCode, 0xFFFFFFFFu);
  EXPECT_EQ(result.errorBoxText, "载入启动窗口失败");
  EXPECT_TRUE(result.log.empty()) << result.log.size();
}

}  // namespace
