/*
 * Runs the program's one start window. InitializeRuntime sets up OLE, the current directory and
 * the window classes. LoadStartWindow builds the window and its controls from a WindowDefinition,
 * RunMessageLoop dispatches until the quit message, and FinishRuntime or ExitProgram cleans up.
 * The start window keeps a pointer to its definition in GWLP_USERDATA and passes button and
 * check-box clicks to the handlers listed there through ClickHandlerFor. File-scope flags shared
 * by these routines record whether OLE is up, whether the loop is running, whether clean-up has
 * begun, and the quit value.
 */
#include "runtime.h"

#include <float.h>
#include <ole2.h>

#include <algorithm>
#include <vector>

#include "combo_box.h"
#include "hyperlink.h"
#include "integer_edit.h"
#include "program_icon.h"
#include "skin.h"
#include "text.h"

namespace {

// Exit routines in the order they were first added, each listed once.
std::vector<void (*)()> exitRoutines;
HWND startWindow = nullptr;
bool oleInitialized = false;
bool loopEntered = false;
// Set once clean-up begins; from then on no control event reaches a handler.
bool cleanUpBegun = false;
int quitValue = 0;

const WindowDefinition* DefinitionOf(HWND window) {
  return reinterpret_cast<const WindowDefinition*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK StartWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      // The pointer comes from CreateDefinedWindow; only the pointer is kept, so the definition
      // has to outlive the window.
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_COMMAND: {
      const WindowDefinition* definition = DefinitionOf(window);
      HWND child = reinterpret_cast<HWND>(lParam);
      const int id = LOWORD(wParam);
      // Only a notification from a real child of this window whose identifier matches counts as a
      // control event; anything else goes on to DefWindowProcW.
      if (definition == nullptr || child == nullptr || GetParent(child) != window ||
          GetDlgCtrlID(child) != id)
        break;
      if (EventHandler handler = ClickHandlerFor(*definition, id, HIWORD(wParam), cleanUpBegun))
        handler();
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // Edit boxes and drop-down lists get black text on white whatever the parent's colours.
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkColor(dc, RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    case WM_CLOSE:
      // Destroying the window leads to WM_DESTROY, which ends a running loop with quit value 0.
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      // Before the loop runs there is nothing to end: the loop then finds no
      // window and returns at once.
      if (loopEntered) PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      // The global is cleared only for the start window, so StartWindowHandle stops handing out
      // this handle.
      if (window == startWindow) startWindow = nullptr;
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

DWORD ChildStyle(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
      return WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    default:
      return WS_CHILD | WS_VISIBLE;
  }
}

const char* OrEmpty(const char* text) {
  return text != nullptr ? text : "";
}

HWND CreateSkinControl(const wchar_t* className, HWND parent, int id, int left, int top, int width,
                       int height, const char* text, DWORD style) {
  return CreateWindowExW(0, className, GbkToWide(OrEmpty(text)).c_str(), style, left, top, width,
                         height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

HWND CreateControl(HWND parent, const WindowDefinition& definition, int index) {
  const ControlDefinition& c = definition.controls[index];
  const int id = ControlWindowId(index);
  switch (c.kind) {
    case ControlKind::Frame:
      // The frame draws the title bar across the top of the window; it spans
      // only that strip so it covers none of the other controls.
      return CreateSkinControl(
          kSkinFrameClass, parent, id, 0, 0, definition.width, kSkinTitleBarHeight,
          definition.title != nullptr ? definition.title : c.text, ChildStyle(c.kind));
    case ControlKind::Button:
      return CreateSkinControl(kSkinButtonClass, parent, id, c.left, c.top, c.width, c.height,
                               c.text, ChildStyle(c.kind));
    case ControlKind::CheckBox:
      return CreateSkinControl(kSkinCheckBoxClass, parent, id, c.left, c.top, c.width, c.height,
                               c.text, ChildStyle(c.kind));
    case ControlKind::Label:
      return CreateSkinControl(kSkinLabelClass, parent, id, c.left, c.top, c.width, c.height,
                               c.text, ChildStyle(c.kind));
    case ControlKind::EditBox:
      return CreateIntegerEdit(parent, id, c.left, c.top, c.width, c.height, OrEmpty(c.text));
    case ControlKind::ComboBox:
      return CreateItemComboBox(parent, id, c.left, c.top, c.width, c.entries, OrEmpty(c.text));
    case ControlKind::Hyperlink:
      return CreateHyperlink(parent, id, c.left, c.top, c.width, c.height, OrEmpty(c.text),
                             OrEmpty(c.address));
  }
  return nullptr;
}

// Creates the window hidden with every control; NULL (and nothing left
// behind) when any part fails.
HWND CreateDefinedWindow(const WindowDefinition& definition) {
  const DWORD style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT bounds = {0, 0, definition.width, definition.height};
  // The rectangle is grown to the outer size this style needs, so the definition's width and
  // height are the client size.
  AdjustWindowRectEx(&bounds, style, FALSE, 0);
  HWND window =
      CreateWindowExW(0, kStartWindowClass, L"", style, 0, 0, bounds.right - bounds.left,
                      bounds.bottom - bounds.top, nullptr, nullptr, GetModuleHandleW(nullptr),
                      const_cast<WindowDefinition*>(&definition));
  if (window == nullptr) return nullptr;
  HWND frame = nullptr;
  // Each control's window identifier comes from its index, which is how ClickHandlerFor finds the
  // control again.
  for (size_t i = 0; i < definition.controls.size(); ++i) {
    HWND control = CreateControl(window, definition, static_cast<int>(i));
    if (control == nullptr) {
      // Destroying the parent also destroys the children already created.
      DestroyWindow(window);
      return nullptr;
    }
    if (definition.controls[i].kind == ControlKind::Frame) frame = control;
  }
  // The frame goes to the bottom of the sibling order so the other controls stay above the title
  // strip it paints.
  if (frame != nullptr)
    SetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return window;
}

void DestroyLoadedWindows() {
  if (HWND window = StartWindowHandle()) DestroyWindow(window);
}

void ShutDownOle() {
  if (oleInitialized) {
    oleInitialized = false;
    OleUninitialize();
  }
}

}  // namespace

std::wstring FolderOfPath(std::wstring_view path) {
  const size_t cut = path.find_last_of(L"\\/");
  if (cut == std::wstring_view::npos) return std::wstring();
  // "C:\a.exe" cuts at 2 and gives "C:\", "C:\d\a.exe" gives "C:\d", and a path without a
  // separator gives an empty folder, which InitializeRuntime leaves alone.
  if (cut == 2 && path[1] == L':') return std::wstring(path.substr(0, 3));
  return std::wstring(path.substr(0, cut));
}

void InitializeRuntime() {
  if (!oleInitialized && SUCCEEDED(OleInitialize(nullptr))) oleInitialized = true;

  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A truncated name comes back with a length equal to the buffer size, so the buffer is doubled
    // and the call repeated until the name fits.
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      path.clear();
      break;
    }
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::wstring folder = FolderOfPath(path);
  if (!folder.empty()) SetCurrentDirectoryW(folder.c_str());

  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = StartWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(MARROWICK_ICON));
  // The system's application icon is used when the program's icon resource cannot be loaded.
  if (windowClass.hIcon == nullptr)
    windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = kStartWindowClass;
  RegisterClassExW(&windowClass);

  RegisterSkinClasses(instance);
  RegisterHyperlinkClass(instance);
}

void ResetFloatingPoint() {
  _fpreset();
  _control87(_RC_NEAR, _MCW_RC);
  _control87(_MCW_EM, _MCW_EM);
}

void AddExitRoutine(void (*routine)()) {
  if (routine == nullptr) return;
  if (std::find(exitRoutines.begin(), exitRoutines.end(), routine) != exitRoutines.end()) return;
  exitRoutines.push_back(routine);
}

void RunExitRoutines() {
  // The list is taken before the first routine runs, so a routine that ends
  // the program again finds nothing left to run.
  std::vector<void (*)()> routines;
  routines.swap(exitRoutines);
  for (void (*routine)() : routines) routine();
}

EventHandler ClickHandlerFor(const WindowDefinition& definition, int childId, int notification,
                             bool cleanUpBegun) {
  if (cleanUpBegun || notification != BN_CLICKED) return nullptr;
  // Identifiers run from ControlWindowId(0) in control order, so subtracting it gives back the
  // index; any identifier outside the list gives no handler.
  const int index = childId - ControlWindowId(0);
  if (index < 0 || static_cast<size_t>(index) >= definition.controls.size()) return nullptr;
  const ControlDefinition& control = definition.controls[index];
  if (control.kind != ControlKind::Button && control.kind != ControlKind::CheckBox) return nullptr;
  return control.onEvent;
}

void LoadStartWindow(const WindowDefinition& definition) {
  HWND window = CreateDefinedWindow(definition);
  if (window == nullptr) FatalError("载入启动窗口失败");
  startWindow = window;

  // The created event runs while the window is still hidden and may destroy it; a destroyed window
  // is then neither placed nor shown.
  if (definition.onCreated != nullptr) definition.onCreated();
  if (!IsWindow(window)) return;

  // Centres the window using the definition's size: a screen 1920 wide and a width of 400 give a
  // left edge of 760.
  const int left = (GetSystemMetrics(SM_CXSCREEN) - definition.width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - definition.height) / 2;
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
}

void RunMessageLoop() {
  if (StartWindowHandle() == nullptr) return;
  loopEntered = true;
  MSG message;
  BOOL result;
  while ((result = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    // GetMessageW returns -1 on error; the loop then stops and quitValue is not taken from the
    // message.
    if (result == -1) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (result == 0) quitValue = static_cast<int>(message.wParam);
  loopEntered = false;
}

int FinishRuntime() {
  // Set before the exit routines run, so any click message they cause reaches no handler.
  cleanUpBegun = true;
  RunExitRoutines();
  DestroyLoadedWindows();
  ShutDownOle();
  return quitValue;
}

void ExitProgram(int exitCode) {
  // FinishRuntime's quit value is dropped; the process ends with exitCode.
  FinishRuntime();
  ExitProcess(static_cast<UINT>(exitCode));
}

void FatalError(const char* text) {
  cleanUpBegun = true;
  // Exit routines are dropped without running before the box shows, and cleanUpBegun keeps clicks
  // that the box's own message loop dispatches away from their handlers.
  exitRoutines.clear();
  MessageBoxW(nullptr, GbkToWide(OrEmpty(text)).c_str(), L"错误",
              MB_OK | MB_ICONERROR | MB_TASKMODAL);
  ExitProcess(static_cast<UINT>(-1));
}

HWND StartWindowHandle() {
  // A handle that was never set or has been destroyed reads as NULL.
  return IsWindow(startWindow) ? startWindow : nullptr;
}

int ShowMessageBox(HWND owner, const char* text, const char* title, UINT style) {
  return MessageBoxW(owner, GbkToWide(OrEmpty(text)).c_str(), GbkToWide(OrEmpty(title)).c_str(),
                     style);
}
