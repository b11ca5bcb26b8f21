#pragma once
// Edit box with integer input: typing admits only digits and the minus
// sign, and losing the keyboard focus rewrites the text as a whole number
// within the 32-bit range (empty for 0).
#include <windows.h>

#include <string>
#include <string_view>

// Whether a typed character reaches the box: control characters (backspace,
// the clipboard shortcuts) and "-", "0".."9" do; everything else from the
// space upwards is dropped.
bool IntegerInputAdmits(wchar_t ch);

// The text a box shows after losing the focus: the text read as a decimal
// number (leading blanks, an optional sign, digits up to the first other
// character; no digits give 0), clamped to -2147483648..2147483647, written
// without leading zeros; 0 gives an empty text.
std::string IntegerInputRewrite(std::string_view text);

// Creates the box as a child of parent with the GBK initial text; NULL on
// failure.
HWND CreateIntegerEdit(HWND parent, int id, int left, int top, int width, int height,
                       const char* text);
