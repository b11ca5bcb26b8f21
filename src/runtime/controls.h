#pragma once
// Reading the start window's controls. A control is named by its position
// in the window definition.
#include <windows.h>
#include <cstdint>
#include <string>

HWND ControlWindow(int control);
// A window's text, read through the wide functions, as GBK bytes.
std::string ReadWindowTextGbk(HWND window);
// Text of an edit box or of a combo box's edit field, as GBK bytes.
std::string ControlText(int control);
bool CheckBoxChecked(int control);
// Current selection of a combo box; -1 when none.
int ComboSelection(int control);
// Item value of a combo box entry; -1 for an index outside the list.
int32_t ComboItemValue(int control, int index);
