/*
 * Builds a drop-down combo box child window whose list entries take their text from GBK and their
 * item data from each entry's value. It then makes each row one pixel taller, clears the selection
 * and puts the given text in the edit field; if any entry cannot be added, the window is destroyed
 * and nullptr returned.
 */
#include "combo_box.h"

#include "text.h"

HWND CreateItemComboBox(HWND parent, int id, int left, int top, int width,
                        std::span<const ListEntry> entries, const char* text) {
  HWND combo = CreateWindowExW(
      0, L"COMBOBOX", L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, left, top,
      width, kComboBoxDroppedHeight, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      GetModuleHandleW(nullptr), nullptr);
  if (combo == nullptr) return nullptr;
  SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);
  // A limit of 0 lifts the edit field's length limit to the system maximum.
  SendMessageW(combo, CB_LIMITTEXT, 0, 0);
  for (const ListEntry& entry : entries) {
    const LRESULT index =
        SendMessageW(combo, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(GbkToWide(entry.text ? entry.text : "").c_str()));
    // CB_ADDSTRING answers CB_ERR or CB_ERRSPACE, both negative, on failure.
    if (index < 0) {
      DestroyWindow(combo);
      return nullptr;
    }
    SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index),
                 static_cast<LPARAM>(entry.itemValue));
  }
  const LRESULT itemHeight = SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);
  if (itemHeight > 0) {
    // A reported height of 16 becomes 17.
    SendMessageW(combo, CB_SETITEMHEIGHT, 0, itemHeight + 1);
    // Some systems take the item height of a list that is not owner-drawn
    // only from the list itself.
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0) != itemHeight + 1 &&
        GetComboBoxInfo(combo, &info) && info.hwndList != nullptr)
      SendMessageW(info.hwndList, LB_SETITEMHEIGHT, 0, itemHeight + 1);
  }
  // An index of -1 clears the selection, so the edit field shows only the text set next.
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SetWindowTextW(combo, GbkToWide(text).c_str());
  return combo;
}
