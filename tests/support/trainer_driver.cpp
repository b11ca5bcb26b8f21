#include "trainer_driver.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game_process.h"
#include "runtime.h"
#include "skin.h"
#include "text.h"
#include "trainer_window.h"
#include "window_definition.h"

namespace {

// Messages to the trainer go through SendMessageTimeout so that a hung or
// ended trainer fails a test instead of hanging it.
constexpr UINT kSendTimeoutMs = 5000;

LRESULT SendToTrainer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                           &result))
    return -1;
  return static_cast<LRESULT>(result);
}

struct WindowSearch {
  DWORD processId;
  const wchar_t* className;
  bool visibleOnly;
  HWND found;
};

BOOL CALLBACK MatchTopLevelWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId) return TRUE;
  if (search->visibleOnly && !IsWindowVisible(window)) return TRUE;
  if (search->className != nullptr) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpW(name, search->className) != 0) return TRUE;
  }
  search->found = window;
  return FALSE;
}

struct ChildSearch {
  int id;
  HWND found;
};

BOOL CALLBACK MatchChildId(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<ChildSearch*>(parameter);
  if (GetDlgCtrlID(window) == search->id) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND FindControlWindow(HWND start, int control) {
  if (start == nullptr) return nullptr;
  const int id = ControlWindowId(control);
  if (HWND direct = GetDlgItem(start, id)) return direct;
  // A control placed inside another child window is still found.
  ChildSearch search{id, nullptr};
  EnumChildWindows(start, MatchChildId, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool EveryControlExists(HWND start) {
  for (int control = 0; control < ControlCount; ++control)
    if (FindControlWindow(start, control) == nullptr) return false;
  return true;
}

std::wstring ProgramPath() {
  return GbkToWide(TestProgramFolder()) + L"\\marrowick.exe";
}

// A click at the same spot within the double-click time would reach the
// control as a double click; spacing the clicks keeps each one a single one.
POINT lastClickPoint = {-10000, -10000};
ULONGLONG lastClickTime = 0;

void WaitOutDoubleClick(int x, int y) {
  const ULONGLONG gap = GetDoubleClickTime() + 80;
  const int slack = 8;
  if (std::abs(x - lastClickPoint.x) > slack || std::abs(y - lastClickPoint.y) > slack) return;
  const ULONGLONG since = GetTickCount64() - lastClickTime;
  if (since < gap) Sleep(static_cast<DWORD>(gap - since));
}

void SendMouse(DWORD flags, int x, int y) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = static_cast<LONG>((x * 65536LL + width / 2) / width);
    input.mi.dy = static_cast<LONG>((y * 65536LL + height / 2) / height);
  }
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

void SendKey(WORD vk, WORD scan, DWORD flags) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = scan;
  input.ki.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

// True when the point on the screen reaches the given window or one of its
// children, so that a click there lands on it.
bool PointReaches(HWND target, POINT point) {
  HWND hit = WindowFromPoint(point);
  while (hit != nullptr) {
    if (hit == target) return true;
    hit = GetParent(hit);
  }
  return false;
}

}  // namespace

HWND FindTopLevelWindow(DWORD processId, const wchar_t* className, bool visibleOnly) {
  WindowSearch search{processId, className, visibleOnly, nullptr};
  EnumWindows(MatchTopLevelWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindStartWindow(DWORD processId) {
  return FindTopLevelWindow(processId, kStartWindowClass, true);
}

bool LaunchTrainerProcess(TrainerProcess& trainer) {
  std::wstring path = ProgramPath();
  std::wstring folder = GbkToWide(TestProgramFolder());
  std::wstring commandLine = L"\"" + path + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &info))
    return false;
  CloseHandle(info.hThread);
  trainer.process = UniqueHandle(info.hProcess);
  trainer.processId = info.dwProcessId;
  trainer.window = nullptr;
  return true;
}

// A trainer left behind by a test program that was itself killed would turn
// every later copy away as a second copy; such a leftover is ended first.
static void EndLeftoverTrainers() {
  for (int attempt = 0; attempt < 8; ++attempt) {
    HWND window = FindWindowW(kStartWindowClass, nullptr);
    if (window == nullptr) return;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
    if (!process) return;
    TerminateProcess(process.Get(), 1);
    WaitForSingleObject(process.Get(), Scaled(5000));
  }
}

// A copy finds the single-instance event made by the one before it until the
// last handle to it is gone with that process; started too early, it turns
// itself away as a second copy.
static bool GuardEventGone(DWORD timeoutMs) {
  const std::wstring name = GbkToWide(kSingleInstanceEventName);
  return WaitUntil(
      [&] {
        HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, name.c_str());
        if (event == nullptr) return true;
        CloseHandle(event);
        return false;
      },
      timeoutMs, 20);
}

bool StartTrainer(TrainerProcess& trainer, DWORD timeoutMs) {
  // A copy that ends with exit code 0 before its window shows has been turned
  // away as a second copy or closed by a stray input; it is started again.
  // Any other early end is a fault of the trainer and fails at once.
  constexpr int kAttempts = 3;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    StopTrainer(trainer);
    EndLeftoverTrainers();
    if (!GuardEventGone(10000))
      fprintf(stderr, "the single-instance event still exists before start %d\n", attempt);
    if (!LaunchTrainerProcess(trainer)) {
      fprintf(stderr, "marrowick.exe could not be started (error %lu)\n", GetLastError());
      return false;
    }
    WaitUntil(
        [&] {
          if (WaitForSingleObject(trainer.process.Get(), 0) == WAIT_OBJECT_0) return true;
          HWND window = FindStartWindow(trainer.processId);
          if (window == nullptr || !EveryControlExists(window)) return false;
          trainer.window = window;
          return true;
        },
        timeoutMs, 50);
    if (trainer.window != nullptr) {
      RestPointerOnTrainer(trainer);
      return true;
    }
    if (WaitForSingleObject(trainer.process.Get(), 0) != WAIT_OBJECT_0) {
      fprintf(stderr, "marrowick.exe showed no complete start window within %lu ms\n",
              Scaled(timeoutMs));
      break;
    }
    DWORD code = 0;
    GetExitCodeProcess(trainer.process.Get(), &code);
    fprintf(stderr, "marrowick.exe ended with exit code 0x%lX before its window showed (start %d)\n",
            code, attempt);
    if (code != 0) break;
  }
  StopTrainer(trainer);
  return false;
}

void StopTrainer(TrainerProcess& trainer) {
  if (trainer.process) {
    if (WaitForSingleObject(trainer.process.Get(), 0) == WAIT_TIMEOUT) {
      TerminateProcess(trainer.process.Get(), 1);
      WaitForSingleObject(trainer.process.Get(), Scaled(10000));
    }
  }
  trainer.process.Reset();
  trainer.processId = 0;
  trainer.window = nullptr;
}

DWORD WaitForTrainerExit(TrainerProcess& trainer, DWORD timeoutMs) {
  if (!trainer.process) return STILL_ACTIVE;
  if (WaitForSingleObject(trainer.process.Get(), Scaled(timeoutMs)) != WAIT_OBJECT_0)
    return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(trainer.process.Get(), &code);
  return code;
}

bool TrainerResponds(const TrainerProcess& trainer, DWORD timeoutMs) {
  if (!trainer.process || WaitForSingleObject(trainer.process.Get(), 0) != WAIT_TIMEOUT)
    return false;
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(trainer.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, Scaled(timeoutMs),
                             &result) != 0;
}

HWND ControlHandle(const TrainerProcess& trainer, int control) {
  return FindControlWindow(trainer.window, control);
}

RECT ControlRect(const TrainerProcess& trainer, int control) {
  RECT rect = {};
  GetWindowRect(ControlHandle(trainer, control), &rect);
  POINT origin = {0, 0};
  ClientToScreen(trainer.window, &origin);
  OffsetRect(&rect, -origin.x, -origin.y);
  return rect;
}

// The focus and capture of the trainer's input thread; all empty when the
// thread cannot be asked.
static GUITHREADINFO TrainerInputState(const TrainerProcess& trainer) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(trainer.window, nullptr);
  if (!GetGUIThreadInfo(thread, &info)) info = GUITHREADINFO{};
  return info;
}

// Moves the pointer to a spot of the screen, as the mouse does.
static void MovePointer(int x, int y) {
  SetCursorPos(x, y);
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x, y);
}

// Brings the start window to the front and waits until the trainer has taken
// its messages, as it has by the time a person's eyes are on it.
static void BringTrainerToFront(const TrainerProcess& trainer) {
  SetWindowPos(trainer.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(trainer.window);
  WaitUntil([&] { return GetForegroundWindow() == trainer.window; }, 2000);
  TrainerResponds(trainer);
}

// Points at a spot of the screen and presses the left button there; the
// release is the caller's.
static void PressAt(int x, int y) {
  WaitOutDoubleClick(x, y);
  MovePointer(x, y);
  Sleep(30);
  SendMouse(MOUSEEVENTF_LEFTDOWN, 0, 0);
}

static void Release(int x, int y) {
  SendMouse(MOUSEEVENTF_LEFTUP, 0, 0);
  Sleep(30);
  lastClickPoint = {x, y};
  lastClickTime = GetTickCount64();
}

void ClickScreen(int x, int y) {
  PressAt(x, y);
  Sleep(50);
  Release(x, y);
}

// The trainer's buttons and check boxes hold the mouse capture from the
// press to the release: a press that reached one can be seen from outside.
static bool HoldsPresses(HWND control) {
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  return lstrcmpW(name, kSkinButtonClass) == 0 || lstrcmpW(name, kSkinCheckBoxClass) == 0;
}

void ClickControl(const TrainerProcess& trainer, int control) {
  HWND target = ControlHandle(trainer, control);
  RECT rect = {};
  GetWindowRect(target, &rect);
  POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  // Another window (the stand-in game's, say) may cover the trainer, or be
  // the active one; a person brings the trainer to the front first. A click
  // that activated it instead would be cut short under Wine: the activation
  // reaches the program from the X server a little after the press, and can
  // end the press (the control loses the mouse capture) or let go of keys
  // sent with SendInput, which the X server never saw.
  if (!PointReaches(target, centre) || GetForegroundWindow() != trainer.window) {
    BringTrainerToFront(trainer);
    WaitUntil([&] { return PointReaches(target, centre); }, 1000);
  }
  if (!HoldsPresses(target)) {
    ClickScreen(centre.x, centre.y);
    return;
  }
  // A press can be lost on its way, now and then, on a busy display; a
  // person sees the button stay up and presses again. Only a press that
  // never reached the control is repeated, so a click never counts twice.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    PressAt(centre.x, centre.y);
    const bool reached =
        WaitUntil([&] { return TrainerInputState(trainer).hwndCapture == target; }, 2000, 5);
    Sleep(30);
    Release(centre.x, centre.y);
    if (reached) return;
    std::fprintf(stderr, "the press on control %d did not reach it (attempt %d)\n", control,
                 attempt);
  }
}

std::string WindowTextGbk(HWND window) {
  const LRESULT length = SendToTrainer(window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
  const LRESULT copied = SendToTrainer(window, WM_GETTEXT, buffer.size(),
                                       reinterpret_cast<LPARAM>(buffer.data()));
  if (copied <= 0) return {};
  return WideToGbk(std::wstring_view(buffer.data(), static_cast<size_t>(copied)));
}

void SetControlText(const TrainerProcess& trainer, int control, const std::string& gbk) {
  const std::wstring wide = GbkToWide(gbk);
  SendToTrainer(ControlHandle(trainer, control), WM_SETTEXT, 0,
                reinterpret_cast<LPARAM>(wide.c_str()));
}

std::string GetControlText(const TrainerProcess& trainer, int control) {
  return WindowTextGbk(ControlHandle(trainer, control));
}

void SelectComboEntry(const TrainerProcess& trainer, int control, int index) {
  SendToTrainer(ControlHandle(trainer, control), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int ComboCurrentSelection(const TrainerProcess& trainer, int control) {
  return static_cast<int>(SendToTrainer(ControlHandle(trainer, control), CB_GETCURSEL, 0, 0));
}

int ComboEntryCount(const TrainerProcess& trainer, int control) {
  return static_cast<int>(SendToTrainer(ControlHandle(trainer, control), CB_GETCOUNT, 0, 0));
}

LRESULT ComboEntryData(const TrainerProcess& trainer, int control, int index) {
  return SendToTrainer(ControlHandle(trainer, control), CB_GETITEMDATA,
                       static_cast<WPARAM>(index), 0);
}

bool CheckBoxIsChecked(const TrainerProcess& trainer, int control) {
  return SendToTrainer(ControlHandle(trainer, control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

HWND FocusedWindow(const TrainerProcess& trainer) { return TrainerInputState(trainer).hwndFocus; }

bool FocusControl(const TrainerProcess& trainer, int control) {
  HWND target = ControlHandle(trainer, control);
  // For a combo box the focus goes to its edit field, a child of it.
  auto focused = [&] {
    HWND focus = FocusedWindow(trainer);
    return focus == target || (focus != nullptr && GetParent(focus) == target);
  };
  // On a busy machine the display server may drop a synthetic click, as it
  // may drop a person's; a person clicks again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    ClickControl(trainer, control);
    if (WaitUntil(focused, 2000)) return true;
  }
  return false;
}

bool SetBoxTicked(const TrainerProcess& trainer, int box, bool ticked) {
  auto reached = [&] { return CheckBoxIsChecked(trainer, box) == ticked; };
  if (reached()) return true;
  HWND target = ControlHandle(trainer, box);
  // A click can be lost on its way (dropped by a busy display server, or cut
  // short when the activation moves between its press and its release); a
  // person then clicks again. A press the box still holds (it has the mouse
  // capture) is waited for, so that a slow click is never doubled.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    if (attempt > 1)
      std::fprintf(stderr, "check box %d did not change on click %d; clicking again\n", box,
                   attempt - 1);
    ClickControl(trainer, box);
    if (WaitUntil(reached, 3000)) return true;
    if (!TrainerResponds(trainer)) return false;
    WaitUntil([&] { return TrainerInputState(trainer).hwndCapture != target; }, 3000);
    if (reached()) return true;
  }
  return false;
}

void RestPointerOnTrainer(const TrainerProcess& trainer) {
  if (GetForegroundWindow() != trainer.window) BringTrainerToFront(trainer);
  // A screen corner that no window covers: the pointer leaves every window
  // there, so that coming onto the trainer is an arrival the X server tells.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  const POINT corners[] = {{width - 1, height - 1}, {0, height - 1}, {width - 1, 0}};
  for (const POINT corner : corners) {
    if (WindowFromPoint(corner) != GetDesktopWindow()) continue;
    MovePointer(corner.x, corner.y);
    break;
  }
  // F8 means nothing to the trainer, and it has no character to type.
  constexpr WORD kProbe = VK_F8;
  KeyDown(kProbe);
  RECT frame = {};
  GetWindowRect(trainer.window, &frame);
  const POINT band = {frame.left + (frame.right - frame.left) / 3, frame.top + 6};
  MovePointer(band.x, band.y);
  if (!WaitUntil([] { return GetAsyncKeyState(kProbe) >= 0; }, 5000))
    std::fprintf(stderr, "the trainer kept a key the X server never saw held\n");
  KeyUp(kProbe);
  TrainerResponds(trainer);
}

void KeyDown(WORD vk) { SendKey(vk, static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)), 0); }

void KeyUp(WORD vk) {
  SendKey(vk, static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)), KEYEVENTF_KEYUP);
}

void PressKey(WORD vk, DWORD holdMs) {
  KeyDown(vk);
  Sleep(holdMs);
  KeyUp(vk);
  Sleep(30);
}

void TypeText(const std::wstring& text) {
  for (wchar_t character : text) {
    SendKey(0, static_cast<WORD>(character), KEYEVENTF_UNICODE);
    Sleep(20);
    SendKey(0, static_cast<WORD>(character), KEYEVENTF_UNICODE | KEYEVENTF_KEYUP);
    Sleep(20);
  }
  Sleep(100);
}

HWND WaitForMessageBox(const std::wstring& title, DWORD timeoutMs) {
  HWND box = nullptr;
  WaitUntil([&] { return (box = FindWindowW(L"#32770", title.c_str())) != nullptr; }, timeoutMs);
  return box;
}

HWND FindProcessDialog(DWORD processId) {
  return FindTopLevelWindow(processId, L"#32770", false);
}

std::string MessageBoxText(HWND box) {
  // The box may be found before its text has been filled in.
  std::string text;
  WaitUntil([&] { return !(text = WindowTextGbk(GetDlgItem(box, 0xFFFF))).empty(); }, 2000);
  return text;
}

void CloseMessageBox(HWND box) {
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  WaitUntil([&] { return !IsWindow(box); }, 5000);
}

std::string TakeScreenshot(const std::string& name) {
  const std::string folder = TestProgramFolder() + "\\artifacts";
  CreateDirectoryW(GbkToWide(folder).c_str(), nullptr);
  const std::string path = folder + "\\" + name + ".bmp";

  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return {};
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as a BMP file stores it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool copied = false;
  if (memory != nullptr && bitmap != nullptr) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    copied = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) != 0;
    GdiFlush();
    SelectObject(memory, old);
  }
  const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
  const DWORD imageSize = stride * static_cast<DWORD>(height);
  bool written = false;
  if (copied) {
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + imageSize;
    info.bmiHeader.biSizeImage = imageSize;
    UniqueHandle output(CreateFileW(GbkToWide(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD done = 0;
    written = output && WriteFile(output.Get(), &file, sizeof file, &done, nullptr) &&
              WriteFile(output.Get(), &info.bmiHeader, sizeof info.bmiHeader, &done, nullptr) &&
              WriteFile(output.Get(), bits, imageSize, &done, nullptr);
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (memory != nullptr) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return written ? path : std::string();
}
