#pragma once
// Editable drop-down list whose entries carry item values.
#include <windows.h>

#include <span>

#include "window_definition.h"

// Height of the box together with its dropped-down list.
inline constexpr int kComboBoxDroppedHeight = 160;

// Creates the box as a child of parent with the entries in their order, no
// selection and the GBK initial text in its edit field; NULL on failure.
HWND CreateItemComboBox(HWND parent, int id, int left, int top, int width,
                        std::span<const ListEntry> entries, const char* text);
