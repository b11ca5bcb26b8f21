/*
 * Checks the start window that LoadStartWindow builds from kTestWindow, as the program would show
 * it. The fixture zeroes the handler counters of test_window.h, loads the window, pumps its first
 * messages and destroys the window afterwards. Tests read the window and its children back through
 * Win32 calls and the runtime's helpers such as ControlWindow, ControlText and ComboItemValue.
 * Focus changes, typed characters and pastes are delivered as real messages and followed by
 * PumpMessages, because the edit boxes filter and rewrite their text only while those messages are
 * dispatched. The click and hyperlink tests inject mouse input and read pixels from the screen, so
 * they need a window really shown on the desktop.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "combo_box.h"
#include "controls.h"
#include "hyperlink.h"
#include "runtime.h"
#include "skin.h"
#include "test_window.h"
#include "text.h"

namespace {

// A zero-filled buffer means a control with no text, or a failed call, gives an empty string;
// longer texts are cut to 255 characters.
std::wstring WindowTextOf(HWND window) {
  wchar_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return buffer;
}

// Same pattern as WindowTextOf, for the registered class name that the tests compare with the
// class constants of the skin and hyperlink headers.
std::wstring ClassOf(HWND window) {
  wchar_t buffer[256] = {};
  GetClassNameW(window, buffer, 256);
  return buffer;
}

class StartWindowTest : public testing::Test {
 protected:
  // The counters must be zeroed before the load, since the window's creation handler OnCreated
  // sets createdCalls and createdWhileHidden while the window is being made, and the first test
  // reads what it left.
  void SetUp() override {
    summonClicks = 0;
    lockToggles = 0;
    lockCheckedAtToggle = false;
    createdWhileHidden = false;
    createdCalls = 0;
    LoadStartWindow(kTestWindow);
    window = StartWindowHandle();
    // A fatal failure in SetUp skips the test body, so no test runs ControlWindow against a
    // missing window.
    ASSERT_NE(window, nullptr);
    // Dispatches what creating and showing the window queued, so tests start from a settled
    // window.
    PumpMessages();
  }
  // IsWindow guards against a handle that is already gone; the pump after DestroyWindow dispatches
  // the messages destruction leaves in the queue before the next test loads a new window.
  void TearDown() override {
    if (IsWindow(window)) DestroyWindow(window);
    PumpMessages();
  }

  // Moves the keyboard focus into a box and then away to another control.
  void FocusInAndOut(int control) {
    SetFocus(ControlWindow(control));
    PumpMessages();
    // The second target is kPlainEdit only when the box itself is kOtherEdit, so the focus really
    // leaves: FocusInAndOut(kPlainEdit) goes from kPlainEdit to kOtherEdit, and the pump after
    // each step lets the edit handle its focus messages.
    SetFocus(ControlWindow(control == kOtherEdit ? kPlainEdit : kOtherEdit));
    PumpMessages();
  }

  void Type(int control, const wchar_t* characters) {
    HWND edit = ControlWindow(control);
    // Characters are posted, not sent, with lParam 1 as the repeat count, so they reach the edit
    // through the queue in typing order and pass its character filter; one pump at the end
    // dispatches them all.
    for (const wchar_t* c = characters; *c != 0; ++c) PostMessageW(edit, WM_CHAR, *c, 1);
    PumpMessages();
  }

  HWND window = nullptr;
};

// The size 546 is the client area of kTestWindow, while centring is measured on the outer
// rectangle: on a 1920 by 1080 screen the window must start at (687, 267). The window caption is
// empty; the title Marrowick is the text of the frame control instead.
TEST_F(StartWindowTest, WindowIsCreatedHiddenThenShownCentredWithTheDefinedSize) {
  EXPECT_EQ(createdCalls, 1);
  EXPECT_TRUE(createdWhileHidden);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(ClassOf(window), kStartWindowClass);
  EXPECT_EQ(WindowTextOf(window), L"");

  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right - client.left, 546);
  EXPECT_EQ(client.bottom - client.top, 546);
  RECT bounds;
  GetWindowRect(window, &bounds);
  EXPECT_EQ(bounds.left, (GetSystemMetrics(SM_CXSCREEN) - 546) / 2);
  EXPECT_EQ(bounds.top, (GetSystemMetrics(SM_CYSCREEN) - 546) / 2);

  // Minimise box and system menu are required, maximise box and sizing border are forbidden, so
  // the user cannot resize the window.
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
}

// Checks each definition's control on its own: parent, dialog identifier from ControlWindowId,
// class, visibility, text and place in the client area of the start window.
TEST_F(StartWindowTest, EveryControlIsAChildWithItsIdentifierClassAndPlace) {
  struct Case {
    int control;
    const wchar_t* className;
    RECT place;  // left, top, right, bottom within the window
    const wchar_t* text;
  } cases[] = {
      {kXEdit, L"Edit", {16, 122, 94, 142}, L"x坐标"},
      {kPlainEdit, L"Edit", {102, 122, 180, 142}, L"007"},
      {kMountList, L"ComboBox", {278, 42, 356, -1}, L""},
      {kEnchantList, L"ComboBox", {16, 162, 94, -1}, L"附魔1"},
      {kSummonButton, kSkinButtonClass, {363, 40, 435, 64}, L"召唤坐骑"},
      {kLockBox, kSkinCheckBoxClass, {445, 40, 523, 64}, L"锁定坐骑"},
      {kThanksLabel, kSkinLabelClass, {0, 241, 546, 273}, L"谢谢"},
      {kLink, kHyperlinkClass, {16, 508, 88, 536}, L"Quorvale"},
      // The frame spans the title bar across the whole width.
      {kFrame, kSkinFrameClass, {0, 0, 546, kSkinTitleBarHeight}, L"Marrowick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    HWND control = ControlWindow(c.control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetParent(control), window);
    EXPECT_EQ(GetDlgCtrlID(control), ControlWindowId(c.control));
    // Class names are matched without regard to case; on failure the actual name is printed
    // through WideToGbk.
    EXPECT_EQ(_wcsicmp(ClassOf(control).c_str(), c.className), 0) << WideToGbk(ClassOf(control));
    EXPECT_TRUE(IsWindowVisible(control));
    EXPECT_EQ(WindowTextOf(control), c.text);
    RECT place;
    GetWindowRect(control, &place);
    // GetWindowRect gives screen coordinates; mapping from the screen (nullptr) to the start
    // window treats the RECT as two POINTs and yields client coordinates comparable with the
    // table.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, c.place.left);
    EXPECT_EQ(place.top, c.place.top);
    EXPECT_EQ(place.right, c.place.right);
    // A bottom of -1 in the table, used for the two combo boxes, skips the height check; their
    // drop-down height is examined in a later test.
    if (c.place.bottom >= 0) {
      EXPECT_EQ(place.bottom, c.place.bottom);
    }
  }
  // Nothing lies beneath the frame, so it covers no other control.
  EXPECT_EQ(GetWindow(ControlWindow(kFrame), GW_HWNDNEXT), nullptr);
}

// kXEdit is the box examined; its text limit of at least 0x7FFFFFFE is compared as an unsigned
// 64-bit number so a large limit cannot read as negative.
TEST_F(StartWindowTest, EditBoxesAreCentredSunkenUnlimitedInTheDefaultFont) {
  HWND edit = ControlWindow(kXEdit);
  EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_CENTER);
  EXPECT_FALSE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_MULTILINE);
  EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)),
            GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_GE(static_cast<unsigned long long>(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0)),
            0x7FFFFFFEull);
  // kOtherEdit's initial text 高度 comes from the third definition, which no test below types into,
  // so it still holds the defined text.
  EXPECT_EQ(ControlText(kXEdit), "x坐标");
  EXPECT_EQ(ControlText(kOtherEdit), "高度");
}

// The table traces the rewrite: leading spaces are skipped, an optional minus and the digits up to
// the first other character form the number, values beyond the int range clamp to 2147483647 or
// -2147483648, and text with no number, a lone minus or the value 0 becomes empty. For example
// 12-3 stops at the second minus and gives 12, and 007 gives 7.
TEST_F(StartWindowTest, LosingTheFocusRewritesTheTextAsAnInteger) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"x坐标", ""},
      {"007", "7"},
      {"12-3", "12"},
      {"-", ""},
      {"99999999999", "2147483647"},
      {"-99999999999", "-2147483648"},
      {"-42", "-42"},
      {"  8", "8"},
      {"0", ""},
  };
  for (const Case& c : cases) {
    // SetWindowTextW puts the text in directly, so characters the typing filter would drop still
    // reach the rewrite.
    SetWindowTextW(ControlWindow(kPlainEdit), GbkToWide(c.text).c_str());
    FocusInAndOut(kPlainEdit);
    EXPECT_EQ(ControlText(kPlainEdit), c.expected) << c.text;
  }
}

// x坐标 starts with no digit, so the first focus loss rewrites it to empty text and the defined text
// disappears.
TEST_F(StartWindowTest, InitialTextTurnsEmptyTheFirstTimeTheFocusLeaves) {
  EXPECT_EQ(ControlText(kXEdit), "x坐标");
  FocusInAndOut(kXEdit);
  EXPECT_EQ(ControlText(kXEdit), "");
}

// Characters other than digits and the minus sign are dropped as typed, including the full stop,
// plus sign, comma, space and CJK letters, while control characters pass: in 123\b4 the backspace
// deletes the 3, leaving 124.
TEST_F(StartWindowTest, TypingDropsEverythingButDigitsAndMinus) {
  struct Case {
    const wchar_t* typed;
    const char* expected;
  } cases[] = {
      {L"12.5", "125"},
      {L"x坐-9 ", "-9"},
      {L"+3,000", "3000"},
      {L"123\b4", "124"},  // backspace, a control character, still edits
  };
  for (const Case& c : cases) {
    SetFocus(ControlWindow(kPlainEdit));
    // The box is emptied and the pump run for each case, so the typed characters start from an
    // empty box.
    SetWindowTextW(ControlWindow(kPlainEdit), L"");
    PumpMessages();
    Type(kPlainEdit, c.typed);
    EXPECT_EQ(ControlText(kPlainEdit), c.expected) << WideToGbk(c.typed);
  }
}

TEST_F(StartWindowTest, PastedTextStaysUntilTheFocusLeaves) {
  HWND edit = ControlWindow(kPlainEdit);
  SetFocus(edit);
  SetWindowTextW(edit, L"");
  PumpMessages();
  ASSERT_TRUE(OpenClipboard(window));
  EmptyClipboard();
  // sizeof pasted counts the terminating null that CF_UNICODETEXT needs; once SetClipboardData
  // succeeds the clipboard owns the memory, so it is not freed here.
  const wchar_t pasted[] = L"3.9kg";
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof pasted);
  ASSERT_NE(memory, nullptr);
  memcpy(GlobalLock(memory), pasted, sizeof pasted);
  GlobalUnlock(memory);
  ASSERT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
  CloseClipboard();

  // WM_PASTE inserts the clipboard text without WM_CHAR, so the character filter does not see it
  // and 3.9kg stays as pasted.
  SendMessageW(edit, WM_PASTE, 0, 0);
  PumpMessages();
  EXPECT_EQ(ControlText(kPlainEdit), "3.9kg");
  // Ctrl+V arrives as the control character 0x16 and is not filtered.
  Type(kPlainEdit, L"x");
  // The typed x is dropped by the filter, leaving the pasted text unchanged; the focus loss below
  // rewrites it to 3, the digits before the full stop.
  EXPECT_EQ(ControlText(kPlainEdit), "3.9kg");
  SetFocus(ControlWindow(kOtherEdit));
  PumpMessages();
  EXPECT_EQ(ControlText(kPlainEdit), "3");
}

// With 00123abc and characters 2 to 6 selected, the rewrite gives 123 and collapses the selection
// to 2, the old selection start.
TEST_F(StartWindowTest, RewriteKeepsTheCaretAtTheOldSelectionStart) {
  HWND edit = ControlWindow(kPlainEdit);
  SetFocus(edit);
  SetWindowTextW(edit, L"00123abc");
  SendMessageW(edit, EM_SETSEL, 2, 6);
  SetFocus(ControlWindow(kOtherEdit));
  PumpMessages();
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(ControlText(kPlainEdit), "123");
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 2u);

  // A text that is already a whole number is left as it is, selection and all.
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, 3);
  // The modify flag is raised by hand; reading it true afterwards shows the text was not set
  // again, since setting an edit's text clears that flag.
  SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
  SetFocus(ControlWindow(kOtherEdit));
  PumpMessages();
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);
  EXPECT_TRUE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
}

// Neither list has a selection after loading; the mount list shows empty text and the enchant list
// shows 附魔1, a text that is not one of its items.
TEST_F(StartWindowTest, ComboBoxStartsWithoutSelectionAndGivesItemValues) {
  EXPECT_EQ(ComboSelection(kMountList), -1);
  EXPECT_EQ(ComboSelection(kEnchantList), -1);
  EXPECT_EQ(ControlText(kMountList), "");
  EXPECT_EQ(ControlText(kEnchantList), "附魔1");
  // With nothing selected the value asked for is that of index -1.
  EXPECT_EQ(ComboItemValue(kMountList, ComboSelection(kMountList)), -1);

  HWND combo = ControlWindow(kMountList);
  // The items keep the order of kMounts and the values come from its entries, 3430 to 3433 for
  // indexes 0 to 3.
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 4);
  const char* inOrder[] = {"一级化石龙", "二级化石龙", "三级化石龙", "一级小飞鼠"};
  for (int i = 0; i < 4; ++i) {
    wchar_t text[64] = {};
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(WideToGbk(text), inOrder[i]);
    EXPECT_EQ(ComboItemValue(kMountList, i), 3430 + i);
  }
  // Indexes outside 0 to 3 give -1, the same value as no selection; the enchant list's third item
  // shows that a stored value may itself be negative, here -7.
  for (int index : {-1, -2, 4, 999}) EXPECT_EQ(ComboItemValue(kMountList, index), -1) << index;
  EXPECT_EQ(ComboItemValue(kEnchantList, 2), -7);

  // CB_SETCURSEL changes the selection by message; ComboSelection, the item value and the edit
  // text follow it.
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(ComboSelection(kMountList), 0);
  EXPECT_EQ(ComboItemValue(kMountList, ComboSelection(kMountList)), 3430);
  EXPECT_EQ(ControlText(kMountList), "一级化石龙");

  // Typed text goes into the edit field whatever the list holds.
  SetWindowTextW(ControlWindow(kEnchantList), L"附魔9x");
  EXPECT_EQ(ControlText(kEnchantList), "附魔9x");
}

TEST_F(StartWindowTest, ComboBoxDropsDownToItsRaisedHeightWithTallerItems) {
  HWND combo = ControlWindow(kMountList);
  const LONG_PTR style = GetWindowLongPtrW(combo, GWL_STYLE);
  // The low two style bits hold the combo type, so masking with 3 separates CBS_DROPDOWN from the
  // simple and drop-down-list types.
  EXPECT_EQ(style & 3, CBS_DROPDOWN);
  EXPECT_FALSE(style & CBS_SORT);
  EXPECT_TRUE(style & CBS_AUTOHSCROLL);
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageW(combo, WM_GETFONT, 0, 0)),
            GetStockObject(DEFAULT_GUI_FONT));
  // An ordinary combo box with the same font gives the default item height.
  HWND plain = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWN, 0, 300, 78, 160,
                               window, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(plain, nullptr);
  SendMessageW(plain, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);
  // cbSize must be set before GetComboBoxInfo; hwndList is the drop-down list window whose item
  // height is read below.
  COMBOBOXINFO info = {};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  const LRESULT defaultHeight = SendMessageW(plain, CB_GETITEMHEIGHT, 0, 0);
  EXPECT_GT(defaultHeight, 0);
  // Both the combo's own item height and its list's are one pixel taller than the reference, e.g.
  // 14 if the default were 13.
  EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), defaultHeight + 1);
  EXPECT_EQ(SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0), defaultHeight + 1);

  // The dropped-down list ends 160 pixels below the top of the edit field;
  // the list may cut that to whole items (and its border).
  RECT field, dropped;
  GetWindowRect(combo, &field);
  SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  // With a default height of 13, items are 14 tall and the list must end between 133 and 160
  // pixels below the field's top, since trimming to whole items and the border may take up to two
  // items.
  EXPECT_LE(dropped.bottom - field.top, kComboBoxDroppedHeight);
  EXPECT_GT(dropped.bottom - field.top, kComboBoxDroppedHeight - 2 * (defaultHeight + 1));
  DestroyWindow(plain);
}

// The handler bound to the button runs for BN_CLICKED whose lParam is that button's own window;
// the same identifier from another window, a lParam of 0 as menu commands carry, or another
// notification code runs nothing.
TEST_F(StartWindowTest, ClickNotificationRunsTheBoundHandlerOnlyFromItsOwnControl) {
  HWND button = ControlWindow(kSummonButton);
  const WPARAM click = MAKEWPARAM(ControlWindowId(kSummonButton), BN_CLICKED);
  SendMessageW(window, WM_COMMAND, click, reinterpret_cast<LPARAM>(button));
  EXPECT_EQ(summonClicks, 1);
  // Not from that control, not a click, or a menu command: nothing runs.
  SendMessageW(window, WM_COMMAND, click, reinterpret_cast<LPARAM>(ControlWindow(kXEdit)));
  SendMessageW(window, WM_COMMAND, click, 0);
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(ControlWindowId(kSummonButton), BN_SETFOCUS),
               reinterpret_cast<LPARAM>(button));
  EXPECT_EQ(summonClicks, 1);
  // lockToggles stays 0, so none of these commands reached the check box handler.
  EXPECT_EQ(lockToggles, 0);
}

// CheckBoxChecked follows BM_SETCHECK; the WM_COMMAND sent afterwards runs OnLock, which records
// the state it sees at that moment.
TEST_F(StartWindowTest, CheckBoxCountsAsCheckedExactlyInStateOne) {
  HWND box = ControlWindow(kLockBox);
  EXPECT_FALSE(CheckBoxChecked(kLockBox));
  SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_TRUE(CheckBoxChecked(kLockBox));
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(ControlWindowId(kLockBox), BN_CLICKED),
               reinterpret_cast<LPARAM>(box));
  EXPECT_EQ(lockToggles, 1);
  EXPECT_TRUE(lockCheckedAtToggle);
  SendMessageW(box, BM_SETCHECK, BST_UNCHECKED, 0);
  EXPECT_FALSE(CheckBoxChecked(kLockBox));
}

// A real press and release through SendInput; WaitFor pumps until the handler has run, and the
// following second shows whether a second run follows. The handler must already see the box
// ticked, so the tick comes before the handler runs.
TEST_F(StartWindowTest, MouseClickOnACheckBoxTicksItAndRunsItsHandlerOnce) {
  ClickMiddle(ControlWindow(kLockBox));
  EXPECT_TRUE(WaitFor([] { return lockToggles >= 1; }));
  Pause(1000);  // long enough to see a second run that must not come
  EXPECT_EQ(lockToggles, 1);
  EXPECT_TRUE(lockCheckedAtToggle);
  EXPECT_TRUE(CheckBoxChecked(kLockBox));
}

// Counts the pixels of a control on the screen by colour.
struct PixelCount {
  int link = 0, hover = 0, face = 0;
};

// Forces a synchronous repaint, then reads each pixel inside the control's screen rectangle with
// GetPixel; since it reads the screen, a window lying over the control changes the counts. For the
// 72 by 28 link that is 2016 calls.
PixelCount CountPixels(HWND control) {
  RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  PumpMessages();
  RECT place;
  GetWindowRect(control, &place);
  PixelCount count;
  HDC screen = GetDC(nullptr);
  for (int y = place.top; y < place.bottom; ++y)
    for (int x = place.left; x < place.right; ++x) {
      const COLORREF pixel = GetPixel(screen, x, y);
      if (pixel == kHyperlinkColour) ++count.link;
      if (pixel == kHyperlinkHoverColour) ++count.hover;
      if (pixel == GetSysColor(COLOR_BTNFACE)) ++count.face;
    }
  ReleaseDC(nullptr, screen);
  return count;
}

// The pointer parks at the screen corner, away from the link, for the resting look: link colour
// present, no hover colour, and more background than text.
TEST_F(StartWindowTest, HyperlinkDrawsItsCaptionInLinkColourAndHoverColourUnderThePointer) {
  HWND link = ControlWindow(kLink);
  SetCursorPos(0, 0);
  Pause(100);
  const PixelCount resting = CountPixels(link);
  EXPECT_GT(resting.link, 0);
  EXPECT_EQ(resting.hover, 0);
  EXPECT_GT(resting.face, resting.link);

  RECT place;
  GetWindowRect(link, &place);
  SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
  PixelCount hovered;
  // Each round repaints and recounts, since the hover colour appears only once the link has
  // processed the pointer's arrival.
  EXPECT_TRUE(WaitFor([&] {
    hovered = CountPixels(link);
    return hovered.hover > 0;
  }));
  EXPECT_EQ(hovered.link, 0);

  // Leaving the box brings the ordinary colour back.
  SetCursorPos(0, 0);
  PixelCount left;
  EXPECT_TRUE(WaitFor([&] {
    left = CountPixels(link);
    return left.hover == 0 && left.link > 0;
  }));
  // The link's class cursor must be the system hand.
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(link, GCLP_HCURSOR)),
            LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
}

}  // namespace
