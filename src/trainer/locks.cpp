#include <windows.h>

#include "controls.h"
#include "effects.h"
#include "game_target.h"
#include "runtime.h"
#include "trainer_window.h"

namespace {

// A lock writes its value again at every tick of a window timer of the
// start window while its check box is ticked. Nothing else is kept: the
// timer itself is the lock's state.
struct LockRow {
  Control box;
  UINT_PTR timerId;
  UINT interval;  // milliseconds; Windows raises 1 to its minimum of 10
  TIMERPROC routine;
};

constexpr LockRow kContinuousJumpLock{选择框EX1, 1, 1, ContinuousJumpTimerProc};
constexpr LockRow kInfiniteStarsLock{选择框EX3, 2, 1000, InfiniteStarsTimerProc};
constexpr LockRow kMountLock{选择框EX4, 3, 10, LockMountTimerProc};
constexpr LockRow kMoveSpeedLock{选择框EX6, 4, 10, LockMoveSpeedTimerProc};
constexpr LockRow kReplacementLock{选择框EX7, 5, 1000, LockReplacementTimerProc};

// Ticked: start the timer, or restart it when it runs. Unticked: stop it;
// a timer that is not running is left as it is. Nothing is written here;
// the first write comes with the first tick.
void ToggleLock(const LockRow& lock) {
  if (CheckBoxChecked(lock.box)) {
    SetTimer(StartWindowHandle(), lock.timerId, lock.interval, lock.routine);
  } else {
    KillTimer(StartWindowHandle(), lock.timerId);
  }
}

}  // namespace

void OnContinuousJumpToggled() { ToggleLock(kContinuousJumpLock); }
void OnInfiniteStarsToggled() { ToggleLock(kInfiniteStarsLock); }
void OnLockMountToggled() { ToggleLock(kMountLock); }
void OnLockMoveSpeedToggled() { ToggleLock(kMoveSpeedLock); }
void OnLockReplacementToggled() { ToggleLock(kReplacementLock); }

void CALLBACK ContinuousJumpTimerProc(HWND, UINT, UINT_PTR, DWORD) { WriteContinuousJump(); }
void CALLBACK InfiniteStarsTimerProc(HWND, UINT, UINT_PTR, DWORD) { WriteInfiniteStars(); }
void CALLBACK LockMountTimerProc(HWND, UINT, UINT_PTR, DWORD) { WriteSelectedMount(); }
void CALLBACK LockMoveSpeedTimerProc(HWND, UINT, UINT_PTR, DWORD) { WriteLockedMoveSpeed(); }
void CALLBACK LockReplacementTimerProc(HWND, UINT, UINT_PTR, DWORD) { WriteSaplingReplacement(); }

void WriteContinuousJump() { WriteFixedValue(kContinuousJumpWrite); }
void WriteInfiniteStars() { WriteFixedValue(kInfiniteStarsWrite); }
