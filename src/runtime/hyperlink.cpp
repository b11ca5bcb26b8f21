/*
 * Implements a self-drawn hyperlink window class. Each window owns a HyperlinkState, built from
 * the creation parameter at WM_NCCREATE, kept in GWLP_USERDATA and deleted at WM_NCDESTROY, and
 * painting, hover tracking and clicks all read it from there. A left click hands the address to
 * OpenWebAddress, which tries ShellExecuteA and otherwise runs, through WinExec, a command line
 * built from the registered .htm open command by BrowserCommandKeys and BrowserCommandLine.
 * RegisterHyperlinkClass has to run before CreateHyperlink.
 */
#include "hyperlink.h"

#include <shellapi.h>

#include <algorithm>

#include "text.h"

namespace {

// The address is copied in from the creation parameter; hovered picks the caption colour and
// visited holds the outcome of the latest press.
struct HyperlinkState {
  std::string address;
  bool hovered = false;
  bool visited = false;
};

HyperlinkState* StateOf(HWND window) {
  return reinterpret_cast<HyperlinkState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Default value of a key under HKEY_CLASSES_ROOT; empty when it is missing
// or not a text.
std::string ClassesRootDefault(const std::string& subKey) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return std::string();
  std::string value;
  DWORD type = 0;
  DWORD size = 0;
  // The first query asks only for the size in bytes, any terminating null included; the data is
  // read only when it is a string type and not empty.
  if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
    value.resize(size);
    if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                         &size) == ERROR_SUCCESS) {
      // The stored data may or may not end in a null, so the text is cut at the first one: a size
      // of 4 for "abc" and its null leaves 3 characters.
      value.resize(std::min<size_t>(size, value.size()));
      value.resize(value.find('\0') == std::string::npos ? value.size() : value.find('\0'));
    } else {
      value.clear();
    }
  }
  RegCloseKey(key);
  // %NAME% references are expanded after the key is closed; when expansion fails the unexpanded
  // text is kept.
  if (type == REG_EXPAND_SZ && !value.empty()) {
    const DWORD needed = ExpandEnvironmentStringsA(value.c_str(), nullptr, 0);
    std::string expanded(needed, '\0');
    if (needed > 0 && ExpandEnvironmentStringsA(value.c_str(), expanded.data(), needed) > 0) {
      expanded.resize(expanded.find('\0') == std::string::npos ? expanded.size()
                                                               : expanded.find('\0'));
      value = expanded;
    }
  }
  return value;
}

bool OpenWithRegisteredBrowser(const std::string& address) {
  for (const std::string& key : BrowserCommandKeys(ClassesRootDefault(".htm"))) {
    const std::string commandLine = BrowserCommandLine(ClassesRootDefault(key), address);
    // WinExec reports success with a value above 31; a failure moves on to the next key, so the
    // key under ".htm" is the last one tried.
    if (!commandLine.empty() && WinExec(commandLine.c_str(), SW_SHOW) > 31) return true;
  }
  return false;
}

void Paint(HWND window, const HyperlinkState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const int length = GetWindowTextLengthW(window);
  std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, caption.data(), length + 1);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, HyperlinkTextColour(state.hovered));
  DrawTextW(dc, caption.c_str(), copied, &client,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

LRESULT CALLBACK HyperlinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      const char* address = static_cast<const char*>(create->lpCreateParams);
      // A null creation parameter gives an empty address, which the click handler then ignores.
      auto* state = new HyperlinkState{address != nullptr ? address : ""};
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
      break;
    }
    case WM_NCDESTROY:
      delete StateOf(window);
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      break;
    case WM_PAINT:
      if (HyperlinkState* state = StateOf(window)) {
        Paint(window, *state);
        return 0;
      }
      break;
    // Erasing is skipped because Paint fills the whole client area itself, and the InvalidateRect
    // calls pass FALSE for the same reason, so each repaint draws the background once.
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT:
      InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_MOUSEMOVE:
      // Leave tracking is requested only on the first move after the pointer enters, so one
      // WM_MOUSELEAVE follows; if the request fails, hovered stays false and the next move tries
      // again.
      if (HyperlinkState* state = StateOf(window); state != nullptr && !state->hovered) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window, 0};
        if (TrackMouseEvent(&track)) {
          state->hovered = true;
          InvalidateRect(window, nullptr, FALSE);
        }
      }
      return 0;
    case WM_MOUSELEAVE:
      if (HyperlinkState* state = StateOf(window)) {
        state->hovered = false;
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONDOWN:
      if (HyperlinkState* state = StateOf(window); state != nullptr && !state->address.empty()) {
        // visited takes the result of the latest press, so a failed open after a successful one
        // makes the box unvisited again.
        state->visited = OpenWebAddress(state->address);
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void RegisterHyperlinkClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = HyperlinkProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = kHyperlinkClass;
  RegisterClassExW(&windowClass);
}

HWND CreateHyperlink(HWND parent, int id, int left, int top, int width, int height,
                     const char* caption, const char* address) {
  // The address pointer reaches WM_NCCREATE as lpCreateParams and is copied into the new state
  // there, so the caller's string only has to live until this call returns.
  return CreateWindowExW(0, kHyperlinkClass, GbkToWide(caption).c_str(), WS_CHILD | WS_VISIBLE,
                         left, top, width, height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), const_cast<char*>(address));
}

bool HyperlinkVisited(HWND box) {
  DWORD process = 0;
  GetWindowThreadProcessId(box, &process);
  // GWLP_USERDATA of any other window could hold anything, so the state is read only from a window
  // of this process whose class procedure is HyperlinkProc.
  if (process != GetCurrentProcessId() ||
      GetClassLongPtrW(box, GCLP_WNDPROC) != reinterpret_cast<ULONG_PTR>(HyperlinkProc))
    return false;
  const HyperlinkState* state = StateOf(box);
  return state != nullptr && state->visited;
}

COLORREF HyperlinkTextColour(bool hovered) {
  return hovered ? kHyperlinkHoverColour : kHyperlinkColour;
}

std::vector<std::string> BrowserCommandKeys(const std::string& htmlFileClass) {
  std::vector<std::string> keys;
  if (!htmlFileClass.empty()) keys.push_back(htmlFileClass + "\\shell\\open\\command");
  keys.push_back(".htm\\shell\\open\\command");
  return keys;
}

std::string BrowserCommandLine(std::string command, std::string address) {
  if (address.empty() || address.find_first_of("\"\r\n") != std::string::npos) return std::string();
  // Example: the command "C:\b.exe" -- "%1" is cut to "C:\b.exe" -- " and loses that quote, then
  // the trailing blank is dropped, and the address in quotes is appended after one blank.
  const size_t placeholder = command.find("%1");
  if (placeholder != std::string::npos) {
    command.resize(placeholder);
    if (!command.empty() && command.back() == '"') command.pop_back();
  }
  while (!command.empty() && (command.back() == ' ' || command.back() == '\t')) command.pop_back();
  if (command.empty()) return std::string();
  return command + " \"" + address + "\"";
}

bool OpenWebAddress(const std::string& address) {
  if (address.empty()) return false;
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOW));
  // ShellExecuteA signals success with a value above 32.
  if (result > 32) return true;
  return OpenWithRegisteredBrowser(address);
}
