#pragma once
// Every effect of the start window: the handlers bound to its controls, the
// write routines behind them, the locks and the flight hotkey.
#include <windows.h>
#include <cstdint>

// Mount and outfit.
void OnSummonMountClicked();
void WriteSelectedMount();
void OnChangeOutfitClicked();

// Creative mode, time of day, creative backpack, wall pass.
void OnCreativeModeClicked();
void OnChangeTimeClicked();
void OnCreativeBackpackClicked();
void OnWallPassClicked();
// The time step: the value to write for the value read, or no write.
bool NextTimeOfDay(int32_t current, int32_t& next);

// Teleport and move speed.
void OnTeleportClicked();
void WriteLockedMoveSpeed();
// The speed value written for a text of the speed box ("0" appended).
float MoveSpeedFromText(const char* text);

// Saplings.
void OnReplaceSaplingsClicked();
void WriteSaplingReplacement();

// Enchantments.
void OnApplyEnchantmentsClicked();

// Online mode.
void OnOnlineModeToggled();
int32_t ReadOnlineModeRestoreValue();

// Locks: toggle handlers, timer routines and the two writes only they make.
void OnContinuousJumpToggled();
void OnInfiniteStarsToggled();
void OnLockMountToggled();
void OnLockMoveSpeedToggled();
void OnLockReplacementToggled();
void CALLBACK ContinuousJumpTimerProc(HWND, UINT, UINT_PTR, DWORD);
void CALLBACK InfiniteStarsTimerProc(HWND, UINT, UINT_PTR, DWORD);
void CALLBACK LockMountTimerProc(HWND, UINT, UINT_PTR, DWORD);
void CALLBACK LockMoveSpeedTimerProc(HWND, UINT, UINT_PTR, DWORD);
void CALLBACK LockReplacementTimerProc(HWND, UINT, UINT_PTR, DWORD);
void WriteContinuousJump();
void WriteInfiniteStars();

// Creative flight.
void OnCreativeFlightToggled();
DWORD WINAPI CreativeFlightHotkeyProc(LPVOID bindingId);
void WriteCreativeFlight();
