// The skinned controls, driven in-process: mouse and key messages sent or
// posted at client coordinates, and real clicks through SendInput on a shown
// window. A test parent records what the controls tell it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "skin.h"
#include "wait_factor.h"

namespace {

// Registered once in SetUpTestSuite and used for each fixture's parent window.
constexpr wchar_t kParentClass[] = L"MarrowickSkinTestParent";
// The parent sits this many pixels above the bottom of the primary screen.
constexpr int kParentHeight = 200;

// One WM_COMMAND as the parent received it; the check state and capture are read inside the
// handler, so they show what the control had done before telling.
struct Notification {
  int id;
  int code;
  HWND from;
  LRESULT checkAtNotification;  // BM_GETCHECK of the sender while the parent handles it
  HWND captureAtNotification;
};

// What the parent window saw; a pointer to it travels as the creation parameter and is kept in
// GWLP_USERDATA.
struct ParentRecord {
  std::vector<Notification> commands;
  std::vector<WPARAM> sysCommands;
  int closes = 0;
  std::vector<POINT> captionPresses;  // WM_NCLBUTTONDOWN with HTCAPTION, screen point
  bool letSystemMoveWindow = false;   // pass caption presses on to the system's move loop
};

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is the first message carrying the creation parameter, so the record is stored
  // there; messages arriving earlier see null and go straight to DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* record = reinterpret_cast<ParentRecord*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (record != nullptr) {
    switch (message) {
      case WM_COMMAND: {
        HWND from = reinterpret_cast<HWND>(lParam);
        record->commands.push_back(Notification{LOWORD(wParam), HIWORD(wParam), from,
                                                SendMessageW(from, BM_GETCHECK, 0, 0),
                                                GetCapture()});
        return 0;
      }
      case WM_SYSCOMMAND:
        // The low four bits of a system command are used by the system, so the command is compared
        // after masking; minimise is recorded and swallowed, leaving the parent on screen.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
          record->sysCommands.push_back(wParam);
          return 0;
        }
        break;
      case WM_CLOSE:
        // Counted and swallowed, so a close click does not destroy the parent.
        ++record->closes;
        return 0;
      case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) {
          // The point is in screen coordinates packed as two signed 16-bit values, so casting
          // through short keeps negative positions on screens left of or above the primary.
          record->captionPresses.push_back(
              POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
          // Unless a test opts in, the press stops here and the system's move loop never starts.
          if (!record->letSystemMoveWindow) return 0;
        }
        break;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Same as the runtime tests' PumpMessages: dispatches what is queued and returns when the queue is
// empty.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Pumps messages until the condition holds or the moment (GetTickCount64)
// is reached.
bool PumpUntilMoment(const std::function<bool()>& condition, ULONGLONG moment) {
  for (;;) {
    // The condition is checked before the clock, so one that holds at the deadline still wins.
    Pump();
    if (condition()) return true;
    if (GetTickCount64() >= moment) return false;
    // Sleeps up to 10 ms but wakes as soon as input or a message arrives for this thread.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// Pumps messages until the condition holds or the time limit (in
// milliseconds, stretched by the wait factor) passes.
bool PumpUntil(const std::function<bool()>& condition, ULONGLONG limit) {
  // The limit is stretched by Scaled before being added to the current tick count; PumpFor below
  // uses no factor.
  return PumpUntilMoment(condition, GetTickCount64() + Scaled(static_cast<DWORD>(limit)));
}

// Pumps messages for a while, at any speed of the machine.
void PumpFor(ULONGLONG milliseconds) {
  // A condition that never holds turns PumpUntilMoment into a plain timed pump.
  PumpUntilMoment([] { return false; }, GetTickCount64() + milliseconds);
}

LPARAM At(int x, int y) {
  // Packs client coordinates as mouse messages carry them; a negative value such as -5 keeps its
  // low 16 bits, 0xFFFB, which reads back as -5 when taken as a signed short.
  return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

POINT Centre(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Tests run both ways: Sent calls the window procedure directly, Posted goes through the queue and
// Pump, the way real input arrives.
enum class Delivery { Sent, Posted };

void Deliver(Delivery delivery, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (delivery == Delivery::Sent) {
    SendMessageW(window, message, wParam, lParam);
  } else {
    PostMessageW(window, message, wParam, lParam);
  }
  // Pumping after either delivery dispatches whatever the control posted in response.
  Pump();
}

// Renders a control's client area into a 32-bit bitmap through
// WM_PRINTCLIENT and returns its pixels row by row.
std::vector<uint32_t> Render(HWND control) {
  RECT client;
  GetClientRect(control, &client);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = client.right;
  // A negative height makes the bitmap top-down, so pixel (x, y) is at index y times width plus x,
  // as RedPixels assumes.
  info.bmiHeader.biHeight = -client.bottom;
  info.bmiHeader.biPlanes = 1;
  // 32-bit BI_RGB rows need no padding and each pixel reads as 0x00RRGGBB in a uint32_t, so a 72
  // by 24 button yields 1728 entries.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  std::vector<uint32_t> pixels;
  // If the DC or bitmap cannot be made the vector stays empty, which the look tests catch with
  // ASSERT_FALSE on the first rendering.
  if (dc != nullptr && bitmap != nullptr) {
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // WM_PRINTCLIENT asks the control to paint its client area into the memory DC, so the result
    // does not depend on what covers the control on screen.
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    // Finishes pending drawing before the bits are read.
    GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    pixels.assign(first, first + static_cast<size_t>(client.right) * client.bottom);
    SelectObject(dc, previous);
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (dc != nullptr) DeleteDC(dc);
  return pixels;
}

// Counts pixels inside a rectangle of a rendering whose colour is mostly red.
int RedPixels(const std::vector<uint32_t>& pixels, int width, const RECT& rect) {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
      int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
      // Mostly red means red above 180 with green and blue below 90; the rectangle must lie inside
      // the rendering and width must be its row length, 546 for the frame.
      if (red > 180 && green < 90 && blue < 90) ++count;
    }
  }
  return count;
}

std::wstring TextOf(HWND window) {
  wchar_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return buffer;
}

class SkinTest : public ::testing::Test {
 public:
  // Runs once before the suite's tests: registers the skin classes and the parent class, whose
  // background is the button face colour.
  static void SetUpTestSuite() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterSkinClasses(instance);
    WNDCLASSEXW parentClass = {};
    parentClass.cbSize = sizeof parentClass;
    parentClass.lpfnWndProc = ParentProc;
    parentClass.hInstance = instance;
    parentClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    parentClass.lpszClassName = kParentClass;
    RegisterClassExW(&parentClass);
  }

  void SetUp() override {
    // Bottom left of the screen, clear of a centred start window that tests
    // of the whole program may be clicking at the same time.
    int top = GetSystemMetrics(SM_CYSCREEN) - kParentHeight;
    // WS_POPUP without WS_VISIBLE keeps SkinTest's parent hidden; the record's address reaches
    // ParentProc as the creation parameter.
    parent_ = CreateWindowExW(0, kParentClass, L"", WS_POPUP, 0, top, 546, kParentHeight, nullptr,
                              nullptr, GetModuleHandleW(nullptr), &record_);
    ASSERT_NE(parent_, nullptr) << "no window can be created; a display is needed";
  }

  void TearDown() override {
    // Destroying the parent destroys the controls still on it; the pump dispatches what their
    // destruction left queued.
    if (parent_ != nullptr) DestroyWindow(parent_);
    Pump();
  }

  // The identifier goes in as the HMENU of a child, so it becomes the dialog identifier the parent
  // sees in WM_COMMAND.
  HWND Make(const wchar_t* windowClass, const wchar_t* caption, int id, int left, int top,
            int width, int height) {
    HWND control =
        CreateWindowExW(0, windowClass, caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, left, top,
                        width, height, parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(control, nullptr);
    return control;
  }
  // Identifier and place follow the start window's button; the check box, label and frame helpers
  // likewise follow their start window counterparts.
  HWND MakeButton(const wchar_t* caption = L"召唤坐骑") {
    return Make(kSkinButtonClass, caption, 1004, 363, 40, 72, 24);
  }
  HWND MakeCheckBox(const wchar_t* caption = L"锁定坐骑") {
    return Make(kSkinCheckBoxClass, caption, 1005, 445, 40, 78, 24);
  }
  HWND MakeLabel(const wchar_t* caption = L"感谢使用") {
    return Make(kSkinLabelClass, caption, 1028, 0, 141, 546, 32);
  }
  HWND MakeFrame() {
    return Make(kSkinFrameClass, L"Marrowick", 1031, 0, 0, 546, kSkinTitleBarHeight);
  }

  HWND parent_ = nullptr;
  ParentRecord record_;
};

// Disabled wins over everything, and pressed gives Pressed only while the pointer is over; pressed
// away from the control looks Normal.
TEST(SkinLookTest, FollowsEnabledOverAndPressed) {
  struct Case {
    bool enabled, over, pressed;
    SkinLook look;
  };
  const Case cases[] = {
      {true, false, false, SkinLook::Normal},    {true, true, false, SkinLook::Hover},
      {true, true, true, SkinLook::Pressed},     {true, false, true, SkinLook::Normal},
      {false, false, false, SkinLook::Disabled}, {false, true, false, SkinLook::Disabled},
      {false, true, true, SkinLook::Disabled},   {false, false, true, SkinLook::Disabled},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SkinLookFor(c.enabled, c.over, c.pressed), c.look)
        << "enabled " << c.enabled << " over " << c.over << " pressed " << c.pressed;
  }
}

// At widths 546, 300 and 100 both buttons are 30 by 30 inside the bar, close ends within 4 pixels
// of the right edge, minimise lies wholly to its left, and the Caption part has no rectangle of
// its own.
TEST(SkinFrameGeometryTest, ButtonsAreThirtySquareAtTheRightOfTheBar) {
  for (int width : {546, 300, 100}) {
    RECT minimise = SkinFramePartRect(width, SkinFramePart::Minimise);
    RECT close = SkinFramePartRect(width, SkinFramePart::Close);
    for (const RECT& rect : {minimise, close}) {
      EXPECT_EQ(rect.right - rect.left, 30) << width;
      EXPECT_EQ(rect.bottom - rect.top, 30) << width;
      EXPECT_GE(rect.top, 0) << width;
      EXPECT_LE(rect.bottom, kSkinTitleBarHeight) << width;
    }
    EXPECT_LE(close.right, width);
    EXPECT_GE(close.right, width - 4) << "close sits at the right edge";
    EXPECT_LE(minimise.right, close.left) << "minimise lies left of close without overlap";
    RECT none = SkinFramePartRect(width, SkinFramePart::Caption);
    EXPECT_TRUE(IsRectEmpty(&none));
  }
}

// Rectangles include left and top but not right and bottom: close.right and close.bottom fall back
// to Caption, while points outside the bar, such as x = width or y = kSkinTitleBarHeight, give
// None.
TEST(SkinFrameGeometryTest, HitTestFindsEachPart) {
  const int width = 546;
  RECT minimise = SkinFramePartRect(width, SkinFramePart::Minimise);
  RECT close = SkinFramePartRect(width, SkinFramePart::Close);
  struct Case {
    POINT point;
    SkinFramePart part;
  };
  const Case cases[] = {
      {{0, 0}, SkinFramePart::Caption},
      {{200, 17}, SkinFramePart::Caption},
      {{width - 1, kSkinTitleBarHeight - 1}, SkinFramePart::Caption},
      {{close.left, close.top}, SkinFramePart::Close},
      {{close.right - 1, close.bottom - 1}, SkinFramePart::Close},
      {{close.right, close.top}, SkinFramePart::Caption},
      {{close.left, close.top - 1}, SkinFramePart::Caption},
      {{close.left, close.bottom}, SkinFramePart::Caption},
      {{minimise.left, minimise.top}, SkinFramePart::Minimise},
      {{minimise.right - 1, minimise.bottom - 1}, SkinFramePart::Minimise},
      {{minimise.left - 1, minimise.top}, SkinFramePart::Caption},
      {{-1, 10}, SkinFramePart::None},
      {{width, 10}, SkinFramePart::None},
      {{10, -1}, SkinFramePart::None},
      {{10, kSkinTitleBarHeight}, SkinFramePart::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SkinFrameHitTest(width, c.point), c.part) << c.point.x << "," << c.point.y;
  }
}

// For each skinned class and each caption, empty included, the window text reads back as given at
// creation and after SetWindowTextW.
TEST_F(SkinTest, WindowTextIsTheCaptionForEveryKind) {
  const wchar_t* classes[] = {kSkinFrameClass, kSkinButtonClass, kSkinCheckBoxClass,
                              kSkinLabelClass};
  const wchar_t* captions[] = {L"Marrowick", L"召唤坐骑", L"人物连跳", L""};
  for (const wchar_t* windowClass : classes) {
    for (const wchar_t* caption : captions) {
      HWND control = Make(windowClass, caption, 1001, 10, 40, 78, 24);
      EXPECT_EQ(TextOf(control), caption) << windowClass;
      SetWindowTextW(control, L"改变时间");
      EXPECT_EQ(TextOf(control), L"改变时间") << windowClass;
      DestroyWindow(control);
    }
  }
}

// Frame, button and label use a 宋体 font with the GB2312 character set; the check box keeps the
// stock DEFAULT_GUI_FONT.
TEST_F(SkinTest, FontsAreSongExceptTheCheckBoxesDefault) {
  struct Case {
    const wchar_t* windowClass;
    bool song;
  };
  const Case cases[] = {{kSkinFrameClass, true},
                        {kSkinButtonClass, true},
                        {kSkinLabelClass, true},
                        {kSkinCheckBoxClass, false}};
  for (const Case& c : cases) {
    HWND control = Make(c.windowClass, L"x", 1001, 10, 40, 78, 24);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr) << c.windowClass;
    if (c.song) {
      LOGFONTW logical = {};
      ASSERT_NE(GetObjectW(font, sizeof logical, &logical), 0);
      EXPECT_STREQ(logical.lfFaceName, L"宋体") << c.windowClass;
      EXPECT_EQ(logical.lfCharSet, GB2312_CHARSET) << c.windowClass;
    } else {
      EXPECT_EQ(font, GetStockObject(DEFAULT_GUI_FONT)) << c.windowClass;
    }
    DestroyWindow(control);
  }
}

// One press-move-release sequence on a button or check box and what the
// parent must have heard afterwards.
struct ClickCase {
  const char* name;
  bool checkBox;
  std::vector<POINT> moves;  // pointer positions between press and release
  POINT release;
  // Runs after the moves and before the release; notified says whether exactly one BN_CLICKED must
  // follow.
  std::function<void(HWND control, HWND parent)> betweenPressAndRelease;
  bool notified;
};

TEST_F(SkinTest, MouseClicksOnButtonsAndCheckBoxes) {
  // The press point (36, 12) lies inside the 72 by 24 button and the 78 by 24 check box.
  const POINT inside = {36, 12};
  // The release point decides: x 72 is one past the button's last column 71, so no click, while
  // (71, 23) is the last pixel and counts. Leaving and returning before the release still counts,
  // while disabling or losing the capture during the press cancels the click.
  const std::vector<ClickCase> cases = {
      {"button completed click", false, {}, inside, nullptr, true},
      {"button release outside", false, {{200, 12}}, {200, 12}, nullptr, false},
      {"button release just past the right edge", false, {}, {72, 12}, nullptr, false},
      {"button release above", false, {}, {36, -5}, nullptr, false},
      {"button leave and come back",
       false,
       {{200, 12}, {-20, -20}, {30, 10}},
       {30, 10},
       nullptr,
       true},
      {"button release at the last pixel", false, {}, {71, 23}, nullptr, true},
      {"check box completed click", true, {}, inside, nullptr, true},
      {"check box release outside", true, {{-30, 12}}, {-30, 12}, nullptr, false},
      {"check box leave and come back", true, {{100, 40}, {5, 5}}, {5, 5}, nullptr, true},
      {"button disabled during the press",
       false,
       {},
       inside,
       [](HWND control, HWND) {
         EnableWindow(control, FALSE);
         EnableWindow(control, TRUE);
       },
       false},
      {"check box loses the capture during the press",
       true,
       {},
       inside,
       [](HWND, HWND parent) {
         SetCapture(parent);
         ReleaseCapture();
       },
       false},
  };
  for (Delivery delivery : {Delivery::Sent, Delivery::Posted}) {
    for (const ClickCase& c : cases) {
      // Names each case with its delivery so a failure shows which path broke.
      SCOPED_TRACE(std::string(c.name) + (delivery == Delivery::Sent ? " (sent)" : " (posted)"));
      record_.commands.clear();
      HWND control = c.checkBox ? MakeCheckBox() : MakeButton();
      int id = GetDlgCtrlID(control);
      Deliver(delivery, control, WM_LBUTTONDOWN, MK_LBUTTON, At(inside.x, inside.y));
      // The press takes the capture, so later moves and the release reach the control even outside
      // it.
      EXPECT_EQ(GetCapture(), control) << "the press captures the mouse";
      for (POINT move : c.moves)
        Deliver(delivery, control, WM_MOUSEMOVE, MK_LBUTTON, At(move.x, move.y));
      if (c.betweenPressAndRelease) c.betweenPressAndRelease(control, parent_);
      // Nothing reaches the parent before the release, whatever happened during the press.
      EXPECT_TRUE(record_.commands.empty()) << "nothing is told before the release";
      Deliver(delivery, control, WM_LBUTTONUP, 0, At(c.release.x, c.release.y));
      // Lets a notification that travels through the queue reach the parent before the counts are
      // read.
      PumpFor(30);
      EXPECT_NE(GetCapture(), control) << "the release gives the capture back";
      if (c.notified) {
        ASSERT_EQ(record_.commands.size(), 1u);
        const Notification& n = record_.commands[0];
        EXPECT_EQ(n.id, id);
        EXPECT_EQ(n.code, BN_CLICKED);
        EXPECT_EQ(n.from, control);
        // The recorded capture is not the control, so the control gave the capture back before
        // telling the parent.
        EXPECT_NE(n.captureAtNotification, control) << "the parent hears after the release";
        if (c.checkBox) {
          // The parent reads the box already ticked: the state changes before the notification.
          EXPECT_EQ(n.checkAtNotification, BST_CHECKED) << "the parent sees the new state";
        }
      } else {
        EXPECT_TRUE(record_.commands.empty());
      }
      if (c.checkBox) {
        // A cancelled click leaves the box unticked; a completed one ticks it.
        EXPECT_EQ(SendMessageW(control, BM_GETCHECK, 0, 0),
                  c.notified ? BST_CHECKED : BST_UNCHECKED);
      }
      DestroyWindow(control);
    }
  }
}

// The 300 ms pumps leave time for a notification that comes late or twice; the second release
// finds no press and must not count.
TEST_F(SkinTest, ButtonTellsOnlyAfterTheReleaseAndOnce) {
  HWND button = MakeButton();
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
  PumpFor(300);
  EXPECT_TRUE(record_.commands.empty()) << "a press alone is no click";
  SendMessageW(button, WM_LBUTTONUP, 0, At(10, 10));
  PumpFor(300);
  EXPECT_EQ(record_.commands.size(), 1u);
  SendMessageW(button, WM_LBUTTONUP, 0, At(10, 10));
  PumpFor(100);
  EXPECT_EQ(record_.commands.size(), 1u) << "a second release without a press is no click";
}

// Three press and release pairs give the states checked, unchecked, checked, each read by the
// parent during its notification.
TEST_F(SkinTest, CheckBoxClicksToggleAndTheParentSeesEachNewState) {
  HWND box = MakeCheckBox();
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "starts unticked";
  for (int click = 0; click < 3; ++click) {
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, At(8, 12));
    SendMessageW(box, WM_LBUTTONUP, 0, At(8, 12));
  }
  ASSERT_EQ(record_.commands.size(), 3u);
  EXPECT_EQ(record_.commands[0].checkAtNotification, BST_CHECKED);
  EXPECT_EQ(record_.commands[1].checkAtNotification, BST_UNCHECKED);
  EXPECT_EQ(record_.commands[2].checkAtNotification, BST_CHECKED);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(SkinTest, SetCheckSetsTheStateWithoutTellingTheParent) {
  struct Case {
    WPARAM set;
    LRESULT read;
  };
  // BST_INDETERMINATE reads back as BST_CHECKED, so the box keeps two states; setting the same
  // state twice in a row is accepted.
  const Case cases[] = {{BST_CHECKED, BST_CHECKED},       {BST_UNCHECKED, BST_UNCHECKED},
                        {BST_INDETERMINATE, BST_CHECKED}, {BST_CHECKED, BST_CHECKED},
                        {BST_CHECKED, BST_CHECKED},       {BST_UNCHECKED, BST_UNCHECKED}};
  HWND box = MakeCheckBox();
  for (const Case& c : cases) {
    SendMessageW(box, BM_SETCHECK, c.set, 0);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), c.read) << "set " << c.set;
  }
  // Pumping after the sets shows BM_SETCHECK raises no notification, directly or later.
  PumpFor(50);
  EXPECT_TRUE(record_.commands.empty());

  SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, At(8, 12));
  SendMessageW(box, WM_LBUTTONUP, 0, At(8, 12));
  ASSERT_EQ(record_.commands.size(), 1u);
  // A click on a box set to checked by message unticks it, and the parent sees the new state.
  EXPECT_EQ(record_.commands[0].checkAtNotification, BST_UNCHECKED) << "a click flips a set state";
}

// While disabled, neither a press and release nor Space produces a notification, a capture or a
// tick; after enabling, one click gives one notification.
TEST_F(SkinTest, DisabledControlsIgnoreClicksUntilEnabledAgain) {
  for (bool checkBox : {false, true}) {
    SCOPED_TRACE(checkBox ? "check box" : "button");
    record_.commands.clear();
    HWND control = checkBox ? MakeCheckBox() : MakeButton();
    EnableWindow(control, FALSE);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, At(8, 12));
    SendMessageW(control, WM_LBUTTONUP, 0, At(8, 12));
    SendMessageW(control, WM_KEYDOWN, VK_SPACE, 0);
    // 0xC0000001 marks a key release: repeat count 1, previous state down and the transition bit
    // set.
    SendMessageW(control, WM_KEYUP, VK_SPACE, 0xC0000001);
    EXPECT_TRUE(record_.commands.empty());
    EXPECT_NE(GetCapture(), control);
    EXPECT_EQ(SendMessageW(control, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EnableWindow(control, TRUE);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, At(8, 12));
    SendMessageW(control, WM_LBUTTONUP, 0, At(8, 12));
    EXPECT_EQ(record_.commands.size(), 1u);
    DestroyWindow(control);
  }
}

// Space is the global flight key: a focused button or check box that took a
// key as a click would run its effect again or untick itself. No key, with
// the control focused and ticked or not, raises anything.
TEST_F(SkinTest, KeysNeverActivateAFocusedControl) {
  struct Key {
    const char* name;
    WPARAM vk;
    WPARAM character;  // 0: the key types nothing
    UINT scanCode;
  };
  const Key keys[] = {{"Space", VK_SPACE, L' ', 0x39},
                      {"Enter", VK_RETURN, L'\r', 0x1C},
                      {"A", 'A', L'a', 0x1E},
                      {"Tab", VK_TAB, L'\t', 0x0F}};
  for (bool checkBox : {false, true}) {
    for (int ticked : {BST_UNCHECKED, BST_CHECKED}) {
      // A plain button has no tick, so only the unticked pass runs for it.
      if (!checkBox && ticked == BST_CHECKED) continue;
      for (const Key& key : keys) {
        SCOPED_TRACE(std::string(checkBox ? "check box" : "button") +
                     (ticked == BST_CHECKED ? ", ticked, " : ", ") + key.name);
        record_.commands.clear();
        HWND control = checkBox ? MakeCheckBox() : MakeButton();
        if (checkBox) SendMessageW(control, BM_SETCHECK, ticked, 0);
        SetFocus(control);
        ASSERT_EQ(GetFocus(), control);
        // Repeat count 1 in bits 0 to 15 and the scan code from bit 16; bit 30 alone marks an
        // auto-repeat press, bits 30 and 31 together a release.
        const LPARAM down = 1 | (static_cast<LPARAM>(key.scanCode) << 16);
        const LPARAM up = down | 0xC0000000;
        PostMessageW(control, WM_KEYDOWN, key.vk, down);
        PostMessageW(control, WM_KEYDOWN, key.vk, down | 0x40000000);  // auto-repeat
        // The characters Space, Enter, A and Tab would type are also posted, as TranslateMessage
        // would make them from the key presses.
        if (key.character != 0) PostMessageW(control, WM_CHAR, key.character, down);
        PostMessageW(control, WM_KEYUP, key.vk, up);
        // The posted messages reach the control through the queue, as keyboard input does.
        PumpFor(50);
        EXPECT_TRUE(record_.commands.empty());
        if (checkBox) {
          EXPECT_EQ(SendMessageW(control, BM_GETCHECK, 0, 0), ticked);
        }
        DestroyWindow(control);
      }
    }
  }
}

// The button reports itself as a button that is not the default push button, the check box as a
// plain button.
TEST_F(SkinTest, DialogCodesAreThoseOfButtons) {
  HWND button = MakeButton();
  HWND box = MakeCheckBox();
  EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  EXPECT_EQ(SendMessageW(box, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

// BM_CLICK on a check box toggles it and notifies once, with the parent seeing it ticked.
TEST_F(SkinTest, BmClickActsLikeACompletedClick) {
  HWND box = MakeCheckBox();
  SendMessageW(box, BM_CLICK, 0, 0);
  ASSERT_EQ(record_.commands.size(), 1u);
  EXPECT_EQ(record_.commands[0].checkAtNotification, BST_CHECKED);
}

TEST_F(SkinTest, LabelNeverTellsTheParent) {
  HWND label = MakeLabel();
  // HTTRANSPARENT lets mouse input at that screen point go to the window beneath, so real clicks
  // on a label land on the parent.
  EXPECT_EQ(SendMessageW(label, WM_NCHITTEST, 0, At(110, 160)), HTTRANSPARENT);
  for (Delivery delivery : {Delivery::Sent, Delivery::Posted}) {
    Deliver(delivery, label, WM_MOUSEMOVE, 0, At(100, 10));
    Deliver(delivery, label, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 10));
    Deliver(delivery, label, WM_LBUTTONUP, 0, At(100, 10));
    Deliver(delivery, label, WM_KEYDOWN, VK_SPACE, 0);
    Deliver(delivery, label, WM_KEYUP, VK_SPACE, 0xC0000001);
    // BM_CLICK is sent directly each round; Deliver already pumped after the other messages.
    SendMessageW(label, BM_CLICK, 0, 0);
  }
  PumpFor(100);
  EXPECT_TRUE(record_.commands.empty());
  EXPECT_NE(GetCapture(), label);
}

// The live frame's rectangles equal the pure geometry for its width of 546.
TEST_F(SkinTest, FrameButtonRectanglesMatchTheFrame) {
  HWND frame = MakeFrame();
  RECT minimise = SkinFrameMinimiseRect(frame);
  RECT close = SkinFrameCloseRect(frame);
  RECT expectedMinimise = SkinFramePartRect(546, SkinFramePart::Minimise);
  RECT expectedClose = SkinFramePartRect(546, SkinFramePart::Close);
  EXPECT_TRUE(EqualRect(&minimise, &expectedMinimise));
  EXPECT_TRUE(EqualRect(&close, &expectedClose));
}

TEST_F(SkinTest, FrameButtonsMinimiseAndCloseTheParent) {
  struct Case {
    const char* name;
    std::function<POINT(HWND frame)> press;
    std::function<POINT(HWND frame)> release;
    int minimises, closes;
  };
  // Press and release points are computed from the live frame, so the cases follow whatever
  // rectangles the frame reports.
  auto minimise = [](HWND frame) { return Centre(SkinFrameMinimiseRect(frame)); };
  auto close = [](HWND frame) { return Centre(SkinFrameCloseRect(frame)); };
  auto closeCorner = [](HWND frame) {
    RECT rect = SkinFrameCloseRect(frame);
    return POINT{rect.right - 1, rect.bottom - 1};
  };
  auto caption = [](HWND) { return POINT{200, 17}; };
  auto below = [](HWND) { return POINT{530, 60}; };
  // Minimise or close acts only when pressed and released on the same button; releasing on the
  // other button, the caption or below the bar does nothing.
  const std::vector<Case> cases = {
      {"minimise", minimise, minimise, 1, 0},
      {"close", close, close, 0, 1},
      {"close pressed at its corner", closeCorner, closeCorner, 0, 1},
      {"close pressed, released on minimise", close, minimise, 0, 0},
      {"minimise pressed, released on close", minimise, close, 0, 0},
      {"minimise pressed, released on the caption", minimise, caption, 0, 0},
      {"close pressed, released below the bar", close, below, 0, 0},
  };
  for (Delivery delivery : {Delivery::Sent, Delivery::Posted}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (delivery == Delivery::Sent ? " (sent)" : " (posted)"));
      record_.sysCommands.clear();
      record_.closes = 0;
      HWND frame = MakeFrame();
      POINT press = c.press(frame), release = c.release(frame);
      Deliver(delivery, frame, WM_LBUTTONDOWN, MK_LBUTTON, At(press.x, press.y));
      // The press takes the capture, and nothing reaches the parent until the release.
      EXPECT_EQ(GetCapture(), frame);
      PumpFor(30);
      EXPECT_TRUE(record_.sysCommands.empty());
      EXPECT_EQ(record_.closes, 0) << "nothing happens on the press";
      // A move to the release point comes first, so the frame's hover state matches where the
      // button goes up.
      Deliver(delivery, frame, WM_MOUSEMOVE, MK_LBUTTON, At(release.x, release.y));
      Deliver(delivery, frame, WM_LBUTTONUP, 0, At(release.x, release.y));
      // Waits up to 200 ms, scaled, for a minimise or close; cases that expect neither wait the
      // whole time.
      PumpUntil([&] { return record_.closes + record_.sysCommands.size() >= 1; }, 200);
      EXPECT_EQ(record_.sysCommands.size(), static_cast<size_t>(c.minimises));
      for (WPARAM command : record_.sysCommands)
        EXPECT_EQ(command, static_cast<WPARAM>(SC_MINIMIZE));
      EXPECT_EQ(record_.closes, c.closes);
      EXPECT_NE(GetCapture(), frame);
      // The frame reaches the parent through system commands and WM_CLOSE, not WM_COMMAND.
      EXPECT_TRUE(record_.commands.empty()) << "the frame runs no control handler";
      DestroyWindow(frame);
    }
  }
}

// A press on the bar outside both buttons forwards one WM_NCLBUTTONDOWN with HTCAPTION, carrying
// the press point converted to screen coordinates; the parent swallows it, so no move loop runs.
TEST_F(SkinTest, PressOnTheBarAwayFromTheButtonsStartsAMoveOnly) {
  HWND frame = MakeFrame();
  RECT minimise = SkinFrameMinimiseRect(frame);
  const POINT points[] = {{200, 17}, {2, 2}, {minimise.left - 1, 17}, {545, 33}};
  for (POINT point : points) {
    SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
    record_.captionPresses.clear();
    SendMessageW(frame, WM_LBUTTONDOWN, MK_LBUTTON, At(point.x, point.y));
    SendMessageW(frame, WM_LBUTTONUP, 0, At(point.x, point.y));
    PumpFor(50);
    ASSERT_EQ(record_.captionPresses.size(), 1u) << "the parent is asked to move";
    POINT screen = point;
    ClientToScreen(frame, &screen);
    EXPECT_EQ(record_.captionPresses[0].x, screen.x);
    EXPECT_EQ(record_.captionPresses[0].y, screen.y);
  }
  EXPECT_TRUE(record_.sysCommands.empty());
  EXPECT_EQ(record_.closes, 0);
  EXPECT_TRUE(record_.commands.empty());
}

TEST_F(SkinTest, PressOnAFrameButtonStartsNoMove) {
  HWND frame = MakeFrame();
  for (RECT rect : {SkinFrameMinimiseRect(frame), SkinFrameCloseRect(frame)}) {
    POINT centre = Centre(rect);
    SendMessageW(frame, WM_LBUTTONDOWN, MK_LBUTTON, At(centre.x, centre.y));
    // Released at (-5, -5), off the frame, so neither button acts; only the absence of a move
    // request is checked.
    SendMessageW(frame, WM_LBUTTONUP, 0, At(-5, -5));
  }
  EXPECT_TRUE(record_.captionPresses.empty());
}

TEST_F(SkinTest, ControlsAskForARepaintWhenTheirStateChanges) {
  // SW_SHOWNA shows the parent without activating it.
  ShowWindow(parent_, SW_SHOWNA);
  struct Case {
    const char* name;
    HWND (SkinTest::*make)(const wchar_t*);
    std::function<void(HWND)> change;
  };
  const std::vector<Case> cases = {
      {"check box set", &SkinTest::MakeCheckBox,
       [](HWND c) { SendMessageW(c, BM_SETCHECK, BST_CHECKED, 0); }},
      {"check box caption", &SkinTest::MakeCheckBox,
       [](HWND c) { SetWindowTextW(c, L"锁定移速"); }},
      {"button caption", &SkinTest::MakeButton, [](HWND c) { SetWindowTextW(c, L"修改装扮"); }},
      {"label caption", &SkinTest::MakeLabel, [](HWND c) { SetWindowTextW(c, L"谢谢"); }},
      {"button disabled", &SkinTest::MakeButton, [](HWND c) { EnableWindow(c, FALSE); }},
      {"button pointer enters", &SkinTest::MakeButton,
       [](HWND c) { SendMessageW(c, WM_MOUSEMOVE, 0, At(5, 5)); }},
      {"button pressed", &SkinTest::MakeButton,
       [](HWND c) {
         SendMessageW(c, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
         // Released at once so the pressed button does not keep the capture into later cases.
         ReleaseCapture();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND control = (this->*c.make)(L"x");
    // UpdateWindow paints pending areas and ValidateRect clears any left, so the update region is
    // empty before the change.
    UpdateWindow(control);
    ValidateRect(control, nullptr);
    ASSERT_FALSE(GetUpdateRect(control, nullptr, FALSE));
    c.change(control);
    // A non-empty update region shows the control invalidated itself after the change.
    EXPECT_TRUE(GetUpdateRect(control, nullptr, FALSE));
    DestroyWindow(control);
  }
  HWND frame = MakeFrame();
  UpdateWindow(frame);
  ValidateRect(frame, nullptr);
  POINT close = Centre(SkinFrameCloseRect(frame));
  SendMessageW(frame, WM_MOUSEMOVE, 0, At(close.x, close.y));
  // The pointer moving onto the close button also invalidates the frame.
  EXPECT_TRUE(GetUpdateRect(frame, nullptr, FALSE)) << "frame button hover";
}

// The four looks come from a plain render, a move over the button, a press, and finally a release
// outside plus WM_MOUSELEAVE followed by disabling; each pair of renders must differ.
TEST_F(SkinTest, EachLookOfAButtonIsDrawnDifferently) {
  HWND button = MakeButton();
  std::vector<uint32_t> normal = Render(button);
  ASSERT_FALSE(normal.empty());
  SendMessageW(button, WM_MOUSEMOVE, 0, At(30, 12));
  std::vector<uint32_t> hover = Render(button);
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, At(30, 12));
  std::vector<uint32_t> pressed = Render(button);
  // Releasing at x 300, outside, and the leave message clear the hover and press, so only the
  // disabled state remains for the last render.
  SendMessageW(button, WM_LBUTTONUP, 0, At(300, 12));
  SendMessageW(button, WM_MOUSELEAVE, 0, 0);
  EnableWindow(button, FALSE);
  std::vector<uint32_t> disabled = Render(button);
  const std::vector<uint32_t>* looks[] = {&normal, &hover, &pressed, &disabled};
  for (size_t a = 0; a < 4; ++a) {
    for (size_t b = a + 1; b < 4; ++b)
      EXPECT_NE(*looks[a], *looks[b]) << "looks " << a << " and " << b;
  }
}

// An empty caption and 召唤坐骑 must render differently for each kind; the frame is made with an empty
// title for the same check.
TEST_F(SkinTest, CaptionsAreDrawn) {
  HWND (SkinTest::*makers[])
  (const wchar_t*) = {&SkinTest::MakeButton, &SkinTest::MakeCheckBox, &SkinTest::MakeLabel};
  for (auto make : makers) {
    HWND control = (this->*make)(L"");
    std::vector<uint32_t> empty = Render(control);
    SetWindowTextW(control, L"召唤坐骑");
    EXPECT_NE(Render(control), empty) << "caption missing";
    DestroyWindow(control);
  }
  HWND frame = Make(kSkinFrameClass, L"", 1031, 0, 0, 546, kSkinTitleBarHeight);
  std::vector<uint32_t> untitled = Render(frame);
  SetWindowTextW(frame, L"Marrowick");
  EXPECT_NE(Render(frame), untitled) << "title missing";
}

TEST_F(SkinTest, CheckBoxDrawsItsTick) {
  HWND box = MakeCheckBox();
  std::vector<uint32_t> unticked = Render(box);
  SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
  std::vector<uint32_t> ticked = Render(box);
  EXPECT_NE(ticked, unticked);
  SendMessageW(box, BM_SETCHECK, BST_UNCHECKED, 0);
  // Unticking must restore exactly the original pixels.
  EXPECT_EQ(Render(box), unticked);
}

TEST_F(SkinTest, CloseButtonTurnsRedUnderThePointer) {
  HWND frame = MakeFrame();
  RECT close = SkinFrameCloseRect(frame);
  RECT minimise = SkinFrameMinimiseRect(frame);
  std::vector<uint32_t> plain = Render(frame);
  EXPECT_LT(RedPixels(plain, 546, close), 10);
  POINT centre = Centre(close);
  SendMessageW(frame, WM_MOUSEMOVE, 0, At(centre.x, centre.y));
  std::vector<uint32_t> hover = Render(frame);
  // More than half of the 30 by 30 button, above 450 pixels, must be red under the pointer; fewer
  // than 10 counts as plain.
  EXPECT_GT(RedPixels(hover, 546, close), 30 * 30 / 2);
  centre = Centre(minimise);
  SendMessageW(frame, WM_MOUSEMOVE, 0, At(centre.x, centre.y));
  std::vector<uint32_t> minimiseHover = Render(frame);
  EXPECT_LT(RedPixels(minimiseHover, 546, close), 10) << "the close button is plain again";
  // Moving onto minimise clears the red from close while the rendering still differs from the
  // plain one.
  EXPECT_NE(minimiseHover, plain) << "the minimise button shows the hover";
}

// Real clicks through SendInput on a shown window.
class SkinInputTest : public SkinTest {
 protected:
  // The parent is shown and brought to the foreground so injected input goes to it; 100 ms of
  // pumping lets it paint.
  void SetUp() override {
    SkinTest::SetUp();
    if (HasFatalFailure()) return;
    ShowWindow(parent_, SW_SHOW);
    SetForegroundWindow(parent_);
    UpdateWindow(parent_);
    PumpFor(100);
  }

  static void MoveTo(POINT screen, bool pump = true) {
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Normalises to the 0 to 65536 range, rounding up: x 960 on a 1920 wide screen gives (62914560
    // + 1919) / 1920 = 32768.
    input.mi.dx = static_cast<LONG>((static_cast<int64_t>(screen.x) * 65536 + width - 1) / width);
    input.mi.dy = static_cast<LONG>((static_cast<int64_t>(screen.y) * 65536 + height - 1) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
    // The drag thread passes false, since pumping there would only touch that thread's own queue.
    if (pump) PumpFor(30);
  }

  static void Key(WORD vk, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    // The scan code is derived from the virtual key, as a keyboard would report it.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
  }

  static void Button(DWORD flag) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Without MOUSEEVENTF_MOVE the press or release happens where the pointer already is.
    input.mi.dwFlags = flag;
    SendInput(1, &input, sizeof input);
  }

  // Presses at a screen point, moves 40 right and 32 up in four steps and
  // releases.
  static DWORD WINAPI DragFrom(void* parameter) {
    // start is copied before anything else; after the press and a 150 ms hold, four steps of 10
    // right and 8 up add up to the 40 and -32 the drag test expects.
    POINT start = *static_cast<POINT*>(parameter);
    Button(MOUSEEVENTF_LEFTDOWN);
    Sleep(150);
    for (int step = 1; step <= 4; ++step) {
      MoveTo(POINT{start.x + 10 * step, start.y - 8 * step}, false);
      Sleep(40);
    }
    Button(MOUSEEVENTF_LEFTUP);
    return 0;
  }

  // Moves the pointer to a point of a window's client area, presses the
  // left button, waits 50 ms and releases it, pumping messages throughout.
  static void Click(HWND window, POINT client) {
    ClientToScreen(window, &client);
    MoveTo(client);
    Button(MOUSEEVENTF_LEFTDOWN);
    PumpFor(50);
    Button(MOUSEEVENTF_LEFTUP);
  }
};

// Button and check box clicks reach the parent as commands; the label click falls through to the
// parent, and minimise and close arrive as a system command and WM_CLOSE.
TEST_F(SkinInputTest, RealClicksReachTheParent) {
  HWND button = MakeButton();
  HWND box = MakeCheckBox();
  HWND frame = MakeFrame();
  HWND label = MakeLabel();
  UpdateWindow(parent_);

  Click(button, POINT{36, 12});
  ASSERT_TRUE(PumpUntil([&] { return !record_.commands.empty(); }, 5000));
  EXPECT_EQ(record_.commands[0].from, button);
  EXPECT_EQ(record_.commands[0].code, BN_CLICKED);

  Click(box, POINT{8, 12});
  ASSERT_TRUE(PumpUntil([&] { return record_.commands.size() >= 2; }, 5000));
  EXPECT_EQ(record_.commands[1].from, box);
  EXPECT_EQ(record_.commands[1].checkAtNotification, BST_CHECKED);

  Click(label, POINT{100, 16});
  Click(frame, Centre(SkinFrameMinimiseRect(frame)));
  ASSERT_TRUE(PumpUntil([&] { return !record_.sysCommands.empty(); }, 5000));
  EXPECT_EQ(record_.sysCommands[0], static_cast<WPARAM>(SC_MINIMIZE));

  Click(frame, Centre(SkinFrameCloseRect(frame)));
  ASSERT_TRUE(PumpUntil([&] { return record_.closes == 1; }, 5000));
  // A final 300 ms catches late or repeated notifications before the totals are checked.
  PumpFor(300);
  EXPECT_EQ(record_.commands.size(), 2u) << "the label and the frame run no control handler";
  EXPECT_EQ(record_.sysCommands.size(), 1u);
  EXPECT_EQ(record_.closes, 1);
}

TEST_F(SkinInputTest, RealPressInsideReleaseOutsideDoesNothing) {
  HWND box = MakeCheckBox();
  UpdateWindow(parent_);
  // outside lies 100 pixels down, well below the 24-pixel box.
  POINT inside = {8, 12}, outside = {8, 100};
  ClientToScreen(box, &inside);
  ClientToScreen(box, &outside);
  MoveTo(inside);
  Button(MOUSEEVENTF_LEFTDOWN);
  // Waits until the press has taken the capture before moving out, so the release is handled by
  // the box.
  PumpUntil([&] { return GetCapture() == box; }, 5000);
  EXPECT_EQ(GetCapture(), box);
  MoveTo(outside);
  Button(MOUSEEVENTF_LEFTUP);
  PumpUntil([&] { return GetCapture() != box; }, 5000);
  PumpFor(300);
  EXPECT_TRUE(record_.commands.empty());
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// As a person does it: click a control, which takes the focus, then press
// Space on the real keyboard. The click counts once; Space changes nothing.
TEST_F(SkinInputTest, RealSpaceAfterARealClickChangesNothing) {
  for (bool checkBox : {false, true}) {
    SCOPED_TRACE(checkBox ? "check box" : "button");
    record_.commands.clear();
    HWND control = checkBox ? MakeCheckBox() : MakeButton();
    UpdateWindow(parent_);
    // The click at (8, 12) both notifies and gives the control the focus.
    Click(control, POINT{8, 12});
    ASSERT_TRUE(PumpUntil([&] { return record_.commands.size() == 1; }, 5000));
    ASSERT_EQ(GetFocus(), control) << "a click gives the control the focus";
    for (int press = 0; press < 2; ++press) {
      // Space goes down and up twice through the real keyboard path while the control has the
      // focus.
      Key(VK_SPACE, 0);
      PumpFor(120);
      Key(VK_SPACE, KEYEVENTF_KEYUP);
      PumpFor(200);
    }
    EXPECT_EQ(record_.commands.size(), 1u);
    if (checkBox) {
      EXPECT_EQ(SendMessageW(control, BM_GETCHECK, 0, 0), BST_CHECKED);
    }
    DestroyWindow(control);
  }
}

TEST_F(SkinInputTest, DraggingTheBarMovesTheParent) {
  // Caption presses now reach DefWindowProcW, which starts the system move loop.
  record_.letSystemMoveWindow = true;
  HWND frame = MakeFrame();
  UpdateWindow(parent_);
  RECT before;
  GetWindowRect(parent_, &before);
  POINT start = {200, 17};
  ClientToScreen(frame, &start);
  MoveTo(start);
  // The system's move loop runs inside the press on this thread, so the
  // rest of the drag comes from another thread.
  HANDLE drag = CreateThread(nullptr, 0, DragFrom, &start, 0, nullptr);
  ASSERT_NE(drag, nullptr);
  RECT after = before;
  // Pumps until the parent's left edge changes or 5 s, scaled, pass.
  PumpUntil(
      [&] {
        GetWindowRect(parent_, &after);
        return after.left != before.left;
      },
      5000);
  // The thread gets up to 10 s to send its release before its handle is closed; 200 ms more
  // pumping lets the final position settle.
  WaitForSingleObject(drag, 10000);
  CloseHandle(drag);
  PumpFor(200);
  GetWindowRect(parent_, &after);
  // The total movement equals the drag's four steps: 40 right and 32 up.
  EXPECT_EQ(after.left - before.left, 40);
  EXPECT_EQ(after.top - before.top, -32);
  EXPECT_EQ(record_.closes, 0);
  EXPECT_TRUE(record_.sysCommands.empty());
}

}  // namespace
