/*
 * Turns a standard EDIT control into an integer box by subclassing it. The subclass procedure
 * drops each typed character that IntegerInputAdmits refuses. When the box loses the focus, it
 * replaces the text with the result of IntegerInputRewrite while keeping the caret position.
 * CreateIntegerEdit installs the subclass, and the procedure removes it when the window is
 * destroyed.
 */
#include "integer_edit.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "controls.h"
#include "text.h"

namespace {

constexpr UINT_PTR kIntegerEditSubclass = 1;

void RewriteAsInteger(HWND edit) {
  const std::string old = ReadWindowTextGbk(edit);
  const std::string rewritten = IntegerInputRewrite(old);
  // An unchanged text is left alone, so the caret is not moved for nothing.
  if (rewritten == old) return;
  DWORD selectionStart = 0;
  // Only the selection start is kept, and the caret is put back there after the text is replaced.
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart), 0);
  SetWindowTextW(edit, GbkToWide(rewritten).c_str());
  SendMessageW(edit, EM_SETSEL, selectionStart, selectionStart);
}

LRESULT CALLBACK IntegerEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
  switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
      if (!IntegerInputAdmits(static_cast<wchar_t>(wParam))) return 0;
      break;
    case WM_KILLFOCUS:
      RewriteAsInteger(edit);
      break;
    case WM_NCDESTROY:
      // The subclass is removed on the last message the window receives.
      RemoveWindowSubclass(edit, IntegerEditProc, kIntegerEditSubclass);
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

bool IsBlank(char c) {
  // Covers the space and the control characters from tab to carriage return.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

bool IntegerInputAdmits(wchar_t ch) {
  return ch < 0x20 || ch == L'-' || (ch >= L'0' && ch <= L'9');
}

std::string IntegerInputRewrite(std::string_view text) {
  constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
  size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }
  // Magnitudes beyond the 32-bit range end up clamped, so accumulation stops
  // growing there; a very long number cannot wrap round to a wrong sign.
  int64_t magnitude = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    magnitude = std::min<int64_t>(magnitude * 10 + (text[at] - '0'), kHighest + 1);
  int64_t value = negative ? -magnitude : magnitude;
  value = std::clamp(value, kLowest, kHighest);
  if (value == 0) return std::string();
  return std::to_string(value);
}

HWND CreateIntegerEdit(HWND parent, int id, int left, int top, int width, int height,
                       const char* text) {
  HWND edit =
      CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", GbkToWide(text).c_str(),
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL, left, top,
                      width, height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                      GetModuleHandleW(nullptr), nullptr);
  if (edit == nullptr) return nullptr;
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  // A limit of 0 lifts the edit control's default text length limit.
  SendMessageW(edit, EM_LIMITTEXT, 0, 0);
  // A box without the subclass would accept any text, so the half-made window is destroyed and
  // creation reports failure.
  if (!SetWindowSubclass(edit, IntegerEditProc, kIntegerEditSubclass, 0)) {
    DestroyWindow(edit);
    return nullptr;
  }
  return edit;
}
