#include <windows.h>

#include "runtime.h"

// The program's entry: the start routine initialises the run time, loads the
// start window and runs the message loop; what follows is the normal end.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ProgramStart();
  return FinishRuntime();
}
