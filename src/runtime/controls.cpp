/*
 * Reads the start window's controls by their position in the definition: each reader finds the
 * child through ControlWindow and falls back to an empty text, false or -1 when the start window
 * or that child is gone.
 */
#include "controls.h"

#include "runtime.h"
#include "text.h"
#include "window_definition.h"

HWND ControlWindow(int control) {
  HWND window = StartWindowHandle();
  return window != nullptr ? GetDlgItem(window, ControlWindowId(control)) : nullptr;
}

std::string ReadWindowTextGbk(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One extra slot takes the terminating null that GetWindowTextW writes; the text is then cut to
  // the count actually copied, so a failed read of 0 gives an empty text.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return WideToGbk(text);
}

std::string ControlText(int control) {
  HWND window = ControlWindow(control);
  if (window == nullptr) return std::string();
  // A combo box answers with the text of its edit field.
  return ReadWindowTextGbk(window);
}

bool CheckBoxChecked(int control) {
  HWND window = ControlWindow(control);
  return window != nullptr && SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int ComboSelection(int control) {
  HWND window = ControlWindow(control);
  if (window == nullptr) return -1;
  const LRESULT selection = SendMessageW(window, CB_GETCURSEL, 0, 0);
  return selection == CB_ERR ? -1 : static_cast<int>(selection);
}

int32_t ComboItemValue(int control, int index) {
  HWND window = ControlWindow(control);
  if (window == nullptr || index < 0) return -1;
  const LRESULT count = SendMessageW(window, CB_GETCOUNT, 0, 0);
  if (count == CB_ERR || index >= count) return -1;
  return static_cast<int32_t>(SendMessageW(window, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
