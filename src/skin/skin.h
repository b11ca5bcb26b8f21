#pragma once
// The skinned controls: frame with title, minimise and close; button; check
// box; label. Each is a child window whose window text is its caption.
//
// Buttons and check boxes tell their parent of a completed click (left
// button pressed and released over the control) like a real button, and of
// nothing else: no key acts on them, whether they hold the focus or not:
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

// How a button, check box or frame button is drawn at a moment.
enum class SkinLook { Normal, Hover, Pressed, Disabled };

// The look of a control that is enabled or not, has the mouse pointer over
// it or not, and is held down by the mouse or not. A
// control held down while the pointer is elsewhere looks normal, telling
// the user that a release there does nothing.
SkinLook SkinLookFor(bool enabled, bool over, bool pressed);

// The parts of the frame's title bar.
enum class SkinFramePart { None, Caption, Minimise, Close };

// Rectangle of the minimise or close button in a frame of the given width,
// in the frame's client coordinates; empty for the other parts.
RECT SkinFramePartRect(int frameWidth, SkinFramePart part);

// The part of a frame of the given width under a point in its client
// coordinates: a button, the caption (the rest of the bar) or nothing
// (outside the bar).
SkinFramePart SkinFrameHitTest(int frameWidth, POINT point);

// Rectangles of a frame window's minimise and close buttons, in the frame's
// client coordinates.
RECT SkinFrameMinimiseRect(HWND frame);
RECT SkinFrameCloseRect(HWND frame);
