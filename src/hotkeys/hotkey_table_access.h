#pragma once
// Write access to the table for the poll pass, which moves the bindings
// through their press cycles; not part of the table's public face.
#include "hotkey_table.h"

std::vector<HotkeyBinding>& MutableHotkeyBindings();
