/*
 * Implements four owner-drawn child window classes: frame, button, check box and label. All four
 * share SkinProc and are told apart by the Kind fixed in each registered window procedure. On
 * WM_NCCREATE, SkinProc allocates a SkinState holding the control's font and keeps it in
 * GWLP_USERDATA, and WM_NCDESTROY frees it. SkinProc handles painting, text, font and enabling for
 * every kind. Mouse input goes to ClickableProc for buttons and check boxes and to FrameProc for
 * the frame; both update hover and press flags and request a repaint. Every repaint runs through
 * Paint, which draws off screen with the per-kind Draw functions and copies the result with one
 * BitBlt.
 */
#include "skin.h"

#include <windowsx.h>

#include <new>
#include <string>
#include <utility>

namespace {

// Which control a window is; the window procedure it was registered with fixes it, so it needs no
// storage in the window class.
enum class Kind { Frame, Button, CheckBox, Label };

constexpr int kFrameButtonSize = 30;
// With the 34-pixel title bar and 30-pixel buttons this is (34 - 30) / 2 = 2, which centres the
// buttons vertically and keeps them 2 pixels from the right edge.
constexpr int kFrameButtonMargin = (kSkinTitleBarHeight - kFrameButtonSize) / 2;
constexpr int kCheckMarkSize = 13;
constexpr int kCheckCaptionGap = 6;

// Sole owner of a GDI object (font, bitmap, pen, brush).
class UniqueGdiObject {
 public:
  UniqueGdiObject() = default;
  explicit UniqueGdiObject(HGDIOBJ object) : object_(object) {}
  UniqueGdiObject(UniqueGdiObject&& other) noexcept
      : object_(std::exchange(other.object_, nullptr)) {}
  UniqueGdiObject& operator=(UniqueGdiObject&& other) noexcept {
    if (this != &other) {
      Reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  UniqueGdiObject(const UniqueGdiObject&) = delete;
  UniqueGdiObject& operator=(const UniqueGdiObject&) = delete;
  ~UniqueGdiObject() { Reset(); }

  HGDIOBJ Get() const { return object_; }
  // DeleteObject fails on an object still selected into a device context, so an owner must outlive
  // the Selection that uses it; declaring the owner first gets this, because locals are destroyed
  // in reverse order.
  void Reset() {
    if (object_ != nullptr) DeleteObject(object_);
    object_ = nullptr;
  }

 private:
  HGDIOBJ object_ = nullptr;
};

// Sole owner of a memory device context.
class UniqueMemoryDc {
 public:
  // Takes the result of CreateCompatibleDC as it is; a NULL context is kept and is simply never
  // deleted.
  explicit UniqueMemoryDc(HDC dc) : dc_(dc) {}
  UniqueMemoryDc(const UniqueMemoryDc&) = delete;
  UniqueMemoryDc& operator=(const UniqueMemoryDc&) = delete;
  ~UniqueMemoryDc() {
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// Selects an object into a device context for the lifetime of the
// selection, then puts the previous object back, so that the object can be
// deleted afterwards.
class Selection {
 public:
  // A null object selects nothing and restores nothing, so a failed creation result may be passed;
  // the object SelectObject hands back is what the destructor puts back.
  Selection(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Per-window state, reached through GWLP_USERDATA; fields that belong to other kinds stay at their
// defaults.
struct SkinState {
  Kind kind = Kind::Label;
  UniqueGdiObject ownFont;    // the 宋体 font of buttons, labels and the frame
  HFONT font = nullptr;       // the font drawn with: ownFont or a stock font
  bool over = false;          // mouse pointer over the control
  bool tracking = false;      // a leave notification has been requested
  bool mousePressed = false;  // left button went down over the control; capture held
  int checked = 0;            // check boxes: 0 or 1
  // Frame only: the title bar part under the pointer, and the button held down by the mouse.
  SkinFramePart overPart = SkinFramePart::None;
  SkinFramePart pressedPart = SkinFramePart::None;
};

// Null before WM_NCCREATE has stored the state and after WM_NCDESTROY has cleared it; SkinProc
// checks for both cases.
SkinState* StateOf(HWND window) {
  return reinterpret_cast<SkinState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// A negative height asks for a character height rather than a cell height, so 12 gives 12-pixel
// characters.
HFONT CreateSongFont(int height) {
  return CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, L"宋体");
}

// GetWindowTextLengthW may overstate the length, so the string is cut back to what GetWindowTextW
// copied; the extra element receives the terminator it writes.
std::wstring WindowTextOf(HWND window) {
  int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

// The macros keep the sign, so under mouse capture a point left of or above the control comes out
// negative and falls outside the client rectangle.
POINT PointOf(LPARAM lParam) {
  return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

bool InsideClient(HWND window, POINT point) {
  RECT client;
  GetClientRect(window, &client);
  return PtInRect(&client, point) != FALSE;
}

int ClientWidth(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return client.right - client.left;
}

// FALSE skips erasing the background, because Paint covers every pixel of the client area.
void Repaint(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
}

// The brush lives only for this call; FillRect does not keep it.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  UniqueGdiObject brush(CreateSolidBrush(colour));
  FillRect(dc, &rect, static_cast<HBRUSH>(brush.Get()));
}

void DrawLine(HDC dc, COLORREF colour, int width, const POINT* points, int count) {
  UniqueGdiObject pen(CreatePen(PS_SOLID, width, colour));
  Selection selectPen(dc, pen.Get());
  Polyline(dc, points, count);
}

void DrawCaption(HDC dc, HFONT font, const std::wstring& text, RECT rect, COLORREF colour,
                 UINT format) {
  Selection selectFont(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
            format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

SkinLook LookOf(HWND window, const SkinState& state) {
  return SkinLookFor(IsWindowEnabled(window) != FALSE, state.over, state.mousePressed);
}

struct ButtonColours {
  COLORREF fill, border, text;
};

// Normal leaves the switch and reaches the last return, which also serves any value that is not
// listed.
ButtonColours ButtonColoursFor(SkinLook look) {
  switch (look) {
    case SkinLook::Hover:
      return {RGB(222, 236, 252), RGB(60, 127, 210), RGB(0, 0, 0)};
    case SkinLook::Pressed:
      return {RGB(188, 213, 245), RGB(40, 92, 170), RGB(0, 0, 0)};
    case SkinLook::Disabled:
      return {RGB(238, 238, 238), RGB(190, 190, 190), RGB(150, 150, 150)};
    case SkinLook::Normal:
      break;
  }
  return {RGB(240, 244, 249), RGB(140, 160, 188), RGB(0, 0, 0)};
}

void DrawButton(HWND window, const SkinState& state, HDC dc, const RECT& client) {
  // The face colour fills the corners that the rounded rectangle leaves outside its 6-pixel
  // curves.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  SkinLook look = LookOf(window, state);
  ButtonColours colours = ButtonColoursFor(look);
  {
    // The inner block ends both selections before the pen and brush are deleted; the objects are
    // declared first, so they are destroyed last.
    UniqueGdiObject pen(CreatePen(PS_SOLID, 1, colours.border));
    UniqueGdiObject brush(CreateSolidBrush(colours.fill));
    Selection selectPen(dc, pen.Get());
    Selection selectBrush(dc, brush.Get());
    RoundRect(dc, client.left, client.top, client.right, client.bottom, 6, 6);
  }
  RECT text = client;
  // A pressed caption moves one pixel right and down, so it looks pushed in.
  if (look == SkinLook::Pressed) OffsetRect(&text, 1, 1);
  DrawCaption(dc, state.font, WindowTextOf(window), text, colours.text, DT_CENTER);
  if (GetFocus() == window) {
    RECT focus = client;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

void DrawCheckBox(HWND window, const SkinState& state, HDC dc, const RECT& client) {
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  SkinLook look = LookOf(window, state);
  COLORREF fill = RGB(255, 255, 255);
  COLORREF border = RGB(112, 112, 112);
  COLORREF tick = RGB(32, 32, 32);
  COLORREF text = GetSysColor(COLOR_BTNTEXT);
  switch (look) {
    case SkinLook::Hover:
      fill = RGB(229, 241, 251);
      border = RGB(51, 153, 255);
      break;
    case SkinLook::Pressed:
      fill = RGB(204, 228, 247);
      border = RGB(0, 94, 183);
      break;
    case SkinLook::Disabled:
      fill = GetSysColor(COLOR_BTNFACE);
      border = RGB(190, 190, 190);
      tick = RGB(160, 160, 160);
      text = GetSysColor(COLOR_GRAYTEXT);
      break;
    case SkinLook::Normal:
      break;
  }
  // Centres the mark vertically: in a control 20 pixels high, the 13-pixel square starts (20 - 13)
  // / 2 = 3 pixels below the top.
  int top = client.top + (client.bottom - client.top - kCheckMarkSize) / 2;
  RECT box = {client.left + 1, top, client.left + 1 + kCheckMarkSize, top + kCheckMarkSize};
  // A border-coloured square with a fill square one pixel smaller on each side drawn over it
  // leaves a one-pixel outline.
  FillSolid(dc, box, border);
  RECT inner = box;
  InflateRect(&inner, -1, -1);
  FillSolid(dc, inner, fill);
  if (state.checked) {
    // Tick points are relative to the 13-pixel box: down from (3,6) to (5,9), then up to (10,3),
    // drawn 2 pixels wide.
    POINT mark[] = {
        {box.left + 3, box.top + 6}, {box.left + 5, box.top + 9}, {box.left + 10, box.top + 3}};
    DrawLine(dc, tick, 2, mark, 3);
  }
  RECT caption = client;
  caption.left = box.right + kCheckCaptionGap;
  std::wstring textOfCaption = WindowTextOf(window);
  DrawCaption(dc, state.font, textOfCaption, caption, text, DT_LEFT);
  // A caption-less check box gets no focus rectangle, because there is no text to measure.
  if (GetFocus() == window && !textOfCaption.empty()) {
    RECT measured = caption;
    Selection selectFont(dc, state.font);
    // DT_CALCRECT draws nothing; it only sets measured to the caption's extent, so the focus
    // rectangle hugs the text rather than the whole control.
    DrawTextW(dc, textOfCaption.c_str(), static_cast<int>(textOfCaption.size()), &measured,
              DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    int height = measured.bottom - measured.top;
    // The rectangle is one pixel larger than the text on each side and centred the same way the
    // DT_VCENTER caption is.
    RECT focus = {caption.left - 1, client.top + (client.bottom - client.top - height) / 2 - 1,
                  measured.right + 1, 0};
    focus.bottom = focus.top + height + 2;
    DrawFocusRect(dc, &focus);
  }
}

void DrawLabel(HWND window, const SkinState& state, HDC dc, const RECT& client) {
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // A label has no hover or press state; only enabling changes its text colour.
  COLORREF text = GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  DrawCaption(dc, state.font, WindowTextOf(window), client, text, DT_CENTER);
}

constexpr COLORREF kFrameBand = RGB(52, 104, 160);

// Normal and disabled looks draw no background and leave the band colour; hover and press fill the
// button, red for Close.
void DrawFrameButton(HDC dc, SkinFramePart part, SkinLook look, int frameWidth) {
  RECT rect = SkinFramePartRect(frameWidth, part);
  bool close = part == SkinFramePart::Close;
  if (look == SkinLook::Hover) FillSolid(dc, rect, close ? RGB(232, 17, 35) : RGB(86, 138, 196));
  if (look == SkinLook::Pressed) FillSolid(dc, rect, close ? RGB(170, 12, 25) : RGB(34, 76, 122));
  COLORREF glyph = look == SkinLook::Disabled ? RGB(150, 170, 195) : RGB(255, 255, 255);
  // With 30-pixel buttons, the glyph centre is 15 pixels from the button's left and top.
  int cx = rect.left + kFrameButtonSize / 2;
  int cy = rect.top + kFrameButtonSize / 2;
  if (close) {
    // Each line ends one pixel further on its far side, because Polyline leaves out the last point
    // of a line.
    POINT down[] = {{cx - 5, cy - 5}, {cx + 6, cy + 6}};
    POINT up[] = {{cx - 5, cy + 5}, {cx + 6, cy - 6}};
    DrawLine(dc, glyph, 2, down, 2);
    DrawLine(dc, glyph, 2, up, 2);
  } else {
    // The minimise bar is 12 pixels wide and 2 high, sitting just below the centre.
    RECT bar = {cx - 6, cy + 3, cx + 6, cy + 5};
    FillSolid(dc, bar, glyph);
  }
}

void DrawFrame(HWND window, const SkinState& state, HDC dc, const RECT& client) {
  FillSolid(dc, client, kFrameBand);
  int width = client.right - client.left;
  RECT title = client;
  title.left += 10;
  title.bottom = title.top + kSkinTitleBarHeight;
  // The caption stops 4 pixels short of the minimise button, and DT_END_ELLIPSIS shortens a long
  // title instead of drawing it under the buttons.
  title.right = SkinFramePartRect(width, SkinFramePart::Minimise).left - 4;
  DrawCaption(dc, state.font, WindowTextOf(window), title, RGB(255, 255, 255),
              DT_LEFT | DT_END_ELLIPSIS);
  bool enabled = IsWindowEnabled(window) != FALSE;
  for (SkinFramePart part : {SkinFramePart::Minimise, SkinFramePart::Close}) {
    // Over and pressed here mean the part under the pointer and the part held down, so each button
    // gets its own look from the shared rule.
    SkinLook look = SkinLookFor(enabled, state.overPart == part, state.pressedPart == part);
    DrawFrameButton(dc, part, look, width);
  }
}

void Draw(HWND window, const SkinState& state, HDC dc, const RECT& client) {
  switch (state.kind) {
    case Kind::Frame:
      DrawFrame(window, state, dc, client);
      break;
    case Kind::Button:
      DrawButton(window, state, dc, client);
      break;
    case Kind::CheckBox:
      DrawCheckBox(window, state, dc, client);
      break;
    case Kind::Label:
      DrawLabel(window, state, dc, client);
      break;
  }
}

// Draws the whole control into a memory bitmap first and copies it in one
// step, so the control never shows half-drawn states.
void Paint(HWND window, const SkinState& state, HDC target) {
  RECT client;
  GetClientRect(window, &client);
  int width = client.right - client.left;
  int height = client.bottom - client.top;
  // A window with no width or height has nothing to draw.
  if (width <= 0 || height <= 0) return;
  UniqueMemoryDc memory(CreateCompatibleDC(target));
  // The bitmap is made compatible with the target, not with the memory context, whose default
  // bitmap is a 1x1 monochrome one.
  UniqueGdiObject bitmap(memory.Get() ? CreateCompatibleBitmap(target, width, height) : nullptr);
  // If the context or bitmap could not be made, it draws straight into the target, accepting
  // flicker over drawing nothing.
  if (bitmap.Get() == nullptr) {
    Draw(window, state, target, client);
    return;
  }
  // Declared after bitmap, so it is destroyed first and the bitmap is deselected before it is
  // deleted; memory goes last.
  Selection selectBitmap(memory.Get(), bitmap.Get());
  Draw(window, state, memory.Get(), client);
  BitBlt(target, 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
}

// Requests one WM_MOUSELEAVE; the flag stops a request on every move and is cleared when the
// message arrives. A failed request leaves it false, so the next move tries again.
void TrackLeave(HWND window, SkinState& state) {
  if (state.tracking) return;
  TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window, 0};
  state.tracking = TrackMouseEvent(&track) != FALSE;
}

// A completed click: a check box flips and shows its new
// state first, then the parent hears of the click. The control may be gone
// once the parent's handler returns, so nothing of it is touched after.
void Activate(HWND window, SkinState& state) {
  if (state.kind == Kind::CheckBox) {
    state.checked = state.checked ? 0 : 1;
    Repaint(window);
    UpdateWindow(window);
  }
  HWND parent = GetParent(window);
  if (parent == nullptr) return;
  // The identifier is cut to 16 bits to fit the low word of MAKEWPARAM.
  WPARAM command = MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), BN_CLICKED);
  SendMessageW(parent, WM_COMMAND, command, reinterpret_cast<LPARAM>(window));
}

// Clears both the control press and the frame press and drops capture; it repaints only if
// something was drawn pressed.
void CancelPress(HWND window, SkinState& state) {
  bool wasPressed = state.mousePressed || state.pressedPart != SkinFramePart::None;
  state.mousePressed = false;
  state.pressedPart = SkinFramePart::None;
  if (GetCapture() == window) ReleaseCapture();
  if (wasPressed) Repaint(window);
}

LRESULT ClickableProc(HWND window, SkinState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE: {
      // While the button is held, capture also delivers moves from outside, so over turns false
      // and the control looks normal until the pointer returns.
      bool over = InsideClient(window, PointOf(lParam));
      if (over) TrackLeave(window, state);
      if (over != state.over) {
        state.over = over;
        Repaint(window);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      state.tracking = false;
      // While the control holds capture, the move and release messages settle over, so the leave
      // is ignored.
      if (state.over && GetCapture() != window) {
        state.over = false;
        Repaint(window);
      }
      return 0;
    case WM_LBUTTONDOWN:
      if (!IsWindowEnabled(window)) return 0;
      if (GetFocus() != window) SetFocus(window);
      state.mousePressed = true;
      state.over = InsideClient(window, PointOf(lParam));
      SetCapture(window);
      Repaint(window);
      return 0;
    case WM_LBUTTONUP: {
      // A release with no press here does nothing; for example, the press began elsewhere or was
      // cancelled by losing capture or by disabling.
      if (!state.mousePressed) return 0;
      bool inside = InsideClient(window, PointOf(lParam));
      state.mousePressed = false;
      state.over = inside;
      if (GetCapture() == window) ReleaseCapture();
      // Once capture is gone, a leave notification must be requested again so that leaving later
      // clears the hover.
      if (inside) TrackLeave(window, state);
      Repaint(window);
      // Activate comes last, because the parent's handler may destroy this window and free its
      // state.
      if (inside) Activate(window, state);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // lParam is the window gaining capture. Losing capture to another window drops the press
      // without a click; the control's own ReleaseCapture comes after mousePressed is already
      // cleared.
      if (state.mousePressed && reinterpret_cast<HWND>(lParam) != window) {
        state.mousePressed = false;
        Repaint(window);
      }
      return 0;
    // No key acts on these controls, focused or not: Space is the global
    // flight key, and a focused box that took it as a click would untick
    // itself and drop the binding (a button would run its effect again).
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Repaint(window);
      return 0;
    case WM_GETDLGCODE:
      // DLGC_UNDEFPUSHBUTTON marks a button as a push button that is not the dialog default; check
      // boxes report only DLGC_BUTTON.
      return state.kind == Kind::Button ? (DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON) : DLGC_BUTTON;
    case BM_CLICK:
      // A click sent as a message acts like a mouse click, but only while the control is enabled.
      if (IsWindowEnabled(window)) Activate(window, state);
      return 0;
    case BM_GETCHECK:
      // For a button, the message falls through to DefWindowProcW.
      if (state.kind != Kind::CheckBox) break;
      return state.checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK: {
      if (state.kind != Kind::CheckBox) break;
      // Like a two-state check box, any state other than unchecked ticks it.
      int checked = wParam != BST_UNCHECKED ? 1 : 0;
      if (checked != state.checked) {
        state.checked = checked;
        Repaint(window);
      }
      return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT FrameProc(HWND window, SkinState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE: {
      // Coordinates come from the frame's client width, so buttons track the right edge as the
      // frame is resized.
      SkinFramePart part = SkinFrameHitTest(ClientWidth(window), PointOf(lParam));
      if (part != SkinFramePart::None) TrackLeave(window, state);
      if (part != state.overPart) {
        state.overPart = part;
        Repaint(window);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      state.tracking = false;
      // Under capture, moves and the release keep overPart current, so the leave is ignored.
      if (state.overPart != SkinFramePart::None && GetCapture() != window) {
        state.overPart = SkinFramePart::None;
        Repaint(window);
      }
      return 0;
    case WM_LBUTTONDOWN: {
      if (!IsWindowEnabled(window)) return 0;
      POINT point = PointOf(lParam);
      SkinFramePart part = SkinFrameHitTest(ClientWidth(window), point);
      // Only the two buttons take capture; a press elsewhere on the bar or below it starts
      // nothing.
      if (part == SkinFramePart::Minimise || part == SkinFramePart::Close) {
        state.pressedPart = part;
        state.overPart = part;
        SetCapture(window);
        Repaint(window);
      } else if (part == SkinFramePart::Caption) {
        // Hand the drag to the system's own move loop, as if the parent's
        // caption had been pressed.
        HWND parent = GetParent(window);
        if (parent == nullptr) return 0;
        // WM_NCLBUTTONDOWN carries screen coordinates, so the client point is converted first.
        ClientToScreen(window, &point);
        // Capture is released so the parent's move loop can follow the mouse until the button
        // comes up.
        ReleaseCapture();
        SendMessageW(parent, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      // Only a release over the button that was pressed acts; pressing Close and releasing on
      // Minimise or on the caption just clears the press.
      SkinFramePart pressed = state.pressedPart;
      if (pressed == SkinFramePart::None) return 0;
      SkinFramePart released = SkinFrameHitTest(ClientWidth(window), PointOf(lParam));
      state.pressedPart = SkinFramePart::None;
      state.overPart = released;
      if (GetCapture() == window) ReleaseCapture();
      Repaint(window);
      if (released != pressed) return 0;
      HWND parent = GetParent(window);
      if (parent == nullptr) return 0;
      // Posted rather than sent, so the parent minimises or closes after this handler returns and
      // no longer touches the frame.
      if (pressed == SkinFramePart::Minimise) PostMessageW(parent, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      if (pressed == SkinFramePart::Close) PostMessageW(parent, WM_CLOSE, 0, 0);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Same rule as in ClickableProc: capture lost to another window drops the press without an
      // action.
      if (state.pressedPart != SkinFramePart::None && reinterpret_cast<HWND>(lParam) != window) {
        state.pressedPart = SkinFramePart::None;
        Repaint(window);
      }
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT SkinProc(Kind kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state is created at the first non-client message, so later messages find it; the kind's
  // font is made here as well.
  if (message == WM_NCCREATE) {
    SkinState* created = new (std::nothrow) SkinState;
    // Returning FALSE from WM_NCCREATE makes window creation fail.
    if (created == nullptr) return FALSE;
    created->kind = kind;
    switch (kind) {
      case Kind::Frame:
        created->ownFont = UniqueGdiObject(CreateSongFont(14));
        break;
      case Kind::Button:
      case Kind::Label:
        created->ownFont = UniqueGdiObject(CreateSongFont(12));
        break;
      // Check boxes make no font of their own and use the stock GUI font.
      case Kind::CheckBox:
        break;
    }
    // The stock font stands in when none was made or creation failed; ownFont then stays empty, so
    // the stock object is never deleted.
    created->font = created->ownFont.Get() ? static_cast<HFONT>(created->ownFont.Get())
                                           : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  SkinState* state = StateOf(window);
  // A window whose state was never stored, or was already freed, gets default handling only.
  if (state == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY:
      // The pointer is cleared before the delete, so any later message finds no state rather than
      // freed memory.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      delete state;
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_ERASEBKGND:
      // Nonzero reports the background as erased; Paint fills every pixel, so erasing would only
      // cause flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (dc != nullptr) Paint(window, *state, dc);
      // EndPaint is paired with BeginPaint even when no context was returned.
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      // WM_PRINTCLIENT passes the target context in wParam, so the control can be drawn into a
      // context other than its own.
      Paint(window, *state, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_SETTEXT: {
      // The default handler stores the text first; the repaint then draws the new caption.
      LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      Repaint(window);
      return result;
    }
    case WM_GETFONT:
      // Returns the font used for drawing; the control keeps ownership of it.
      return reinterpret_cast<LRESULT>(state->font);
    case WM_ENABLE:
      // Disabling during a press cancels it and releases capture, so the release that follows
      // cannot click.
      if (!wParam) CancelPress(window, *state);
      Repaint(window);
      return 0;
  }
  switch (kind) {
    case Kind::Frame:
      return FrameProc(window, *state, message, wParam, lParam);
    case Kind::Button:
    case Kind::CheckBox:
      return ClickableProc(window, *state, message, wParam, lParam);
    case Kind::Label:
      // HTTRANSPARENT passes mouse input to the window beneath in the same thread, so a label
      // never takes clicks.
      if (message == WM_NCHITTEST) return HTTRANSPARENT;
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return SkinProc(Kind::Frame, window, message, wParam, lParam);
}
LRESULT CALLBACK ButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return SkinProc(Kind::Button, window, message, wParam, lParam);
}
LRESULT CALLBACK CheckBoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return SkinProc(Kind::CheckBox, window, message, wParam, lParam);
}
LRESULT CALLBACK LabelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return SkinProc(Kind::Label, window, message, wParam, lParam);
}

void RegisterSkinClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  // Redraws the whole control on any resize, which centred captions and right-aligned frame
  // buttons need.
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.lpszClassName = name;
  // A second registration fails with ERROR_CLASS_ALREADY_EXISTS and leaves
  // the first in place, which is what a repeated call wants.
  RegisterClassExW(&windowClass);
}

}  // namespace

SkinLook SkinLookFor(bool enabled, bool over, bool pressed) {
  if (!enabled) return SkinLook::Disabled;
  // Pressed with the pointer elsewhere gives Normal, not Hover; for example, enabled, not over and
  // pressed gives Normal.
  if (pressed) return over ? SkinLook::Pressed : SkinLook::Normal;
  return over ? SkinLook::Hover : SkinLook::Normal;
}

RECT SkinFramePartRect(int frameWidth, SkinFramePart part) {
  // Works from the right edge: with width 400, right = 398, so Close is {368, 2, 398, 32} and
  // Minimise is {338, 2, 368, 32}.
  int right = frameWidth - kFrameButtonMargin;
  if (part == SkinFramePart::Minimise) right -= kFrameButtonSize;
  // The subtraction above does no harm for other parts; None and Caption still get an empty
  // rectangle.
  if (part != SkinFramePart::Minimise && part != SkinFramePart::Close) return RECT{0, 0, 0, 0};
  return RECT{right - kFrameButtonSize, kFrameButtonMargin, right,
              kFrameButtonMargin + kFrameButtonSize};
}

SkinFramePart SkinFrameHitTest(int frameWidth, POINT point) {
  // Anything outside the width or below the 34-pixel bar is None, even when the frame window is
  // taller.
  if (point.x < 0 || point.x >= frameWidth || point.y < 0 || point.y >= kSkinTitleBarHeight) {
    return SkinFramePart::None;
  }
  // Any point in the bar that is not on a button counts as caption, including the margins around
  // the buttons.
  for (SkinFramePart part : {SkinFramePart::Minimise, SkinFramePart::Close}) {
    RECT rect = SkinFramePartRect(frameWidth, part);
    if (PtInRect(&rect, point)) return part;
  }
  return SkinFramePart::Caption;
}

// Measured from the frame's current client width, so the result changes when the frame is resized.
RECT SkinFrameMinimiseRect(HWND frame) {
  return SkinFramePartRect(ClientWidth(frame), SkinFramePart::Minimise);
}

RECT SkinFrameCloseRect(HWND frame) {
  return SkinFramePartRect(ClientWidth(frame), SkinFramePart::Close);
}

// Must run before any skinned control is created; calling it again is harmless.
void RegisterSkinClasses(HINSTANCE instance) {
  RegisterSkinClass(instance, kSkinFrameClass, FrameWindowProc);
  RegisterSkinClass(instance, kSkinButtonClass, ButtonWindowProc);
  RegisterSkinClass(instance, kSkinCheckBoxClass, CheckBoxWindowProc);
  RegisterSkinClass(instance, kSkinLabelClass, LabelWindowProc);
}
