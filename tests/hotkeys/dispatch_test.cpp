/*
 * Tests how PollHotkeys fires bindings. A binding stored with callDirectly set is called on the
 * polling thread, with its id in the window slot and zero for the other arguments; any other
 * binding starts a new thread with its id as the parameter. The fixture routes FireHotkey to
 * CallHotkeyRoutine and clears the recorders. Tests that set StartPollTimer to
 * StartSystemPollTimer run a thread timer on a thread of their own and keep it going by pumping
 * messages with PumpUntil. The last test also reads the keyboard through ReadAsyncKeyboard and
 * SendInput.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "hotkey_table.h"
#include "hotkey_test_support.h"

namespace {

// Waits, without pumping messages, until the condition holds or the
// deadline passes.
template <typename Condition>
bool WaitFor(Condition condition, ULONGLONG deadlineMs = 5000) {
  // The deadline is checked only after a false condition, so a condition that turns true just at
  // the deadline still counts as met. This fits state changed by other threads, since nothing here
  // dispatches messages.
  const ULONGLONG end = GetTickCount64() + deadlineMs;
  while (!condition()) {
    if (GetTickCount64() > end) return false;
    Sleep(5);
  }
  return true;
}

// Dispatches this thread's messages, timer ticks included, until the
// condition holds or the deadline passes.
template <typename Condition>
bool PumpUntil(Condition condition, ULONGLONG deadlineMs = 5000) {
  // A thread timer's ticks only arrive through the owning thread's queue, so the calling thread
  // must keep dispatching; without the inner PeekMessageW loop, no poll pass would run.
  const ULONGLONG end = GetTickCount64() + deadlineMs;
  while (!condition()) {
    if (GetTickCount64() > end) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(1);
  }
  return true;
}

// One recorded call of a direct-form routine, with the thread it ran on, so tests can check both
// the arguments and which thread fired.
struct DirectCall {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD threadId;
};

// A function-local static shared by every test; Dispatch::SetUp clears it, so each test sees only
// its own calls.
std::vector<DirectCall>& DirectCalls() {
  static std::vector<DirectCall> calls;
  return calls;
}

LRESULT CALLBACK DirectRoutine(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DirectCalls().push_back({window, message, wParam, lParam, GetCurrentThreadId()});
  return 12345;
}

LRESULT CALLBACK AppendingDirectRoutine(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DirectRoutine(window, message, wParam, lParam);
  // Adds key 66 while PollHotkeys is still in its pass, so the pass must cope with the table
  // growing under it.
  AddHotkey(reinterpret_cast<HotkeyRoutine>(DirectRoutine), 66, 0, 0, 0, 1);
  return 0;
}

// Atomic because ThreadRoutine runs on threads started by the table while the test thread reads
// these values.
std::atomic<int> threadRuns{0};
std::atomic<intptr_t> threadParameter{0};
std::atomic<DWORD> threadRoutineThread{0};

DWORD WINAPI ThreadRoutine(LPVOID parameter) {
  threadParameter = reinterpret_cast<intptr_t>(parameter);
  threadRoutineThread = GetCurrentThreadId();
  ++threadRuns;
  return 0;
}

// The table stores one pointer type for both forms; only the binding's callDirectly flag decides
// whether it is called as a window routine or started as a thread.
HotkeyRoutine AsRoutine(WNDPROC routine) { return reinterpret_cast<HotkeyRoutine>(routine); }
HotkeyRoutine AsRoutine(LPTHREAD_START_ROUTINE routine) {
  return reinterpret_cast<HotkeyRoutine>(routine);
}

// The keyboard stays a stand-in; firing and, where a test says so, the timer
// are the real ones.
class Dispatch : public HotkeyFixture {
protected:
  void SetUp() override {
    HotkeyFixture::SetUp();
    FireHotkey = CallHotkeyRoutine;
    DirectCalls().clear();
    threadRuns = 0;
    threadParameter = 0;
    threadRoutineThread = 0;
  }
};

TEST_F(Dispatch, DirectFormGetsIdAsWindowAndZeroMessageOnPollingThread) {
  AddHotkey(AsRoutine(DirectRoutine), 65, 0, 0, 0, 1);
  AddHotkey(AsRoutine(DirectRoutine), 66, 0, 0, 0, 1);
  Fakes().keys = Keys({{65, kDown}, {66, kDown}});
  PollHotkeys();

  // Both fire, so the pass went on after the first routine returned.
  ASSERT_EQ(DirectCalls().size(), 2u);
  // Ids are handed out from 1000001 in creation order, so the two bindings get 1000001 and
  // 1000002.
  const intptr_t ids[] = {1000001, 1000002};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(reinterpret_cast<intptr_t>(DirectCalls()[i].window), ids[i]);
    EXPECT_EQ(DirectCalls()[i].message, 0u);
    EXPECT_EQ(DirectCalls()[i].wParam, 0u);
    EXPECT_EQ(DirectCalls()[i].lParam, 0);
    EXPECT_EQ(DirectCalls()[i].threadId, GetCurrentThreadId());
  }
}

TEST_F(Dispatch, ThreadFormStartsThreadWithIdAsParameter) {
  AddHotkey(AsRoutine(ThreadRoutine), 32);
  Fakes().keys = Keys({{32, kDown}});
  PollHotkeys();
  ASSERT_TRUE(WaitFor([] { return threadRuns >= 1; }));
  EXPECT_EQ(threadParameter, 1000001);
  EXPECT_NE(threadRoutineThread, GetCurrentThreadId());

  // Held: nothing more; released and pressed again: another thread.
  PollHotkeys();
  Sleep(200);
  EXPECT_EQ(threadRuns, 1);
  Fakes().keys = kNothing;
  PollHotkeys();
  Fakes().keys = Keys({{32, kDown}});
  PollHotkeys();
  EXPECT_TRUE(WaitFor([] { return threadRuns >= 2; }));
}

TEST_F(Dispatch, DirectRoutineAppendingABindingLeavesItForTheNextPass) {
  AddHotkey(AsRoutine(AppendingDirectRoutine), 65, 0, 0, 0, 1);
  Fakes().keys = Keys({{65, kDown}, {66, kDown}});
  PollHotkeys();
  ASSERT_EQ(HotkeyBindings().size(), 2u);
  EXPECT_EQ(DirectCalls().size(), 1u);
  // A pressState of 0 on the appended binding shows the first pass never examined it.
  EXPECT_EQ(HotkeyBindings()[1].pressState, 0);

  PollHotkeys();
  ASSERT_EQ(DirectCalls().size(), 2u);
  EXPECT_EQ(reinterpret_cast<intptr_t>(DirectCalls()[1].window), 1000002);
}

// The poll timer is a thread timer: it belongs to the thread that adds the
// first binding, and ends with that thread, so each run gets its own thread.
template <typename Body>
void OnOwnThread(Body body) {
  // Joining waits until the body has finished; because the timer ends with its thread, each run
  // ends with its timer stopped.
  std::thread thread(body);
  thread.join();
}

TEST_F(Dispatch, FirstBindingStartsPollTimerThatFiresOnItsThread) {
  StartPollTimer = StartSystemPollTimer;
  Fakes().keys = Keys({{32, kDown}});
  DWORD timerThread = 0;
  bool fired = false;
  OnOwnThread([&] {
    timerThread = GetCurrentThreadId();
    AddHotkey(AsRoutine(DirectRoutine), 32, 0, 0, 0, 1);
    fired = PumpUntil([] { return !DirectCalls().empty(); });
  });
  ASSERT_TRUE(fired);
  EXPECT_EQ(reinterpret_cast<intptr_t>(DirectCalls()[0].window), 1000001);
  EXPECT_EQ(DirectCalls()[0].threadId, timerThread);
  // keyboardReads above zero shows the timer's pass read the fake keyboard before firing.
  EXPECT_GT(Fakes().keyboardReads, 0);
}

TEST_F(Dispatch, TimerKeepsPollingWhileEveryBindingIsRemoved) {
  StartPollTimer = StartSystemPollTimer;
  bool polledAfterRemoval = false;
  OnOwnThread([&] {
    AddHotkey(AsRoutine(DirectRoutine), 32, 0, 0, 0, 1);
    RemoveHotkey(0);
    // Needing more than two further reads after every binding is gone shows the timer still ticks
    // on an empty table.
    const int reads = Fakes().keyboardReads;
    polledAfterRemoval = PumpUntil([&] { return Fakes().keyboardReads > reads + 2; });
  });
  EXPECT_TRUE(polledAfterRemoval);
  EXPECT_TRUE(DirectCalls().empty());
}

// SendInput injects the key into the system input stream, where GetAsyncKeyState on the poller's
// thread can see it.
void SendKey(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

// The whole path: a real key press seen through GetAsyncKeyState by the
// real timer's passes, fired in the thread form.
TEST_F(Dispatch, RealKeyPressFiresThreadFormOncePerPress) {
  StartPollTimer = StartSystemPollTimer;
  ReadKeyboard = ReadAsyncKeyboard;
  constexpr WORD kKey = 'K';
  std::atomic<bool> stop{false};
  std::atomic<bool> bound{false};
  std::thread poller([&] {
    AddHotkey(AsRoutine(ThreadRoutine), kKey);
    bound = true;
    PumpUntil([&] { return stop.load(); }, 60000);
  });
  ASSERT_TRUE(WaitFor([&] { return bound.load(); }));
  // Gives the poller's thread time to start pumping timer ticks before the key goes down, so the
  // first press is not missed.
  Sleep(100);

  SendKey(kKey, true);
  const bool firstFired = WaitFor([] { return threadRuns >= 1; });
  Sleep(300);  // held: no further firing
  const int whileHeld = threadRuns;
  SendKey(kKey, false);
  Sleep(300);
  const int afterRelease = threadRuns;
  SendKey(kKey, true);
  const bool secondFired = WaitFor([] { return threadRuns >= 2; });
  Sleep(150);
  SendKey(kKey, false);

  // The key has already been released, so no key is left down; stopping the pump then lets the
  // poller thread end and be joined.
  stop = true;
  poller.join();
  EXPECT_TRUE(firstFired);
  EXPECT_EQ(threadParameter, 1000001);
  EXPECT_EQ(whileHeld, 1);
  EXPECT_EQ(afterRelease, 1);
  EXPECT_TRUE(secondFired);
}

}  // namespace
