#pragma once
// One factor for every deadline of the tests: on a machine that runs the
// programs several times slower than usual (the 32-bit build in an emulated
// PC), MARROWICK_WAIT_FACTOR stretches each wait for something that must
// come, so that no test fails from slowness alone. Periods in which
// something must not happen, and the rates that some tests measure, keep
// their length: they mean what they say at any speed.
#include <windows.h>

#include <cstdlib>

// The factor from the environment; 1 when it is not set or not a number of
// at least 1.
inline double WaitFactor() {
  static const double factor = [] {
    char text[32] = {};
    const DWORD length = GetEnvironmentVariableA("MARROWICK_WAIT_FACTOR", text, sizeof text);
    if (length == 0 || length >= sizeof text) return 1.0;
    const double value = std::atof(text);
    return value >= 1.0 ? value : 1.0;
  }();
  return factor;
}

// A deadline in milliseconds, stretched by the factor.
inline DWORD Scaled(DWORD milliseconds) {
  const double scaled = static_cast<double>(milliseconds) * WaitFactor();
  return scaled >= static_cast<double>(INFINITE - 1) ? INFINITE - 1 : static_cast<DWORD>(scaled);
}
