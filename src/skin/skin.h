#pragma once
// The skinned controls: frame with title, minimise and close; button; check
// box; label. Each is a child window whose window text is its caption.
//
// Buttons and check boxes tell their parent of a completed click (left
// button pressed and released over the control) like a real button:
// WM_COMMAND with MAKEWPARAM(id, BN_CLICKED) and the control's handle. A check
// box flips its state first; BM_GETCHECK / BM_SETCHECK read and set it.
// The frame covers the top of its parent: it draws the title and its
// minimise and close buttons (WM_SYSCOMMAND SC_MINIMIZE and WM_CLOSE to the
// parent) and moves the parent when its title bar is dragged.
#include <windows.h>

inline constexpr wchar_t kSkinFrameClass[] = L"MarrowickSkinFrame";
inline constexpr wchar_t kSkinButtonClass[] = L"MarrowickSkinButton";
inline constexpr wchar_t kSkinCheckBoxClass[] = L"MarrowickSkinCheckBox";
inline constexpr wchar_t kSkinLabelClass[] = L"MarrowickSkinLabel";

// Height of the frame's title bar in pixels.
inline constexpr int kSkinTitleBarHeight = 34;

void RegisterSkinClasses(HINSTANCE instance);
