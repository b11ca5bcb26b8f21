// The start window as a user meets it: the real marrowick.exe, its controls
// where they belong with their captions, the single-copy rule, and the
// frame's minimise and close buttons, all driven through real input.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime.h"
#include "skin.h"
#include "text.h"
#include "trainer_driver.h"
#include "trainer_window.h"

namespace {

// One row of the expected layout. Position and width are always compared with ControlRect; the
// height only when checkHeight is set.
struct ExpectedControl {
  Control control;
  const char* name;
  int left, top, width, height;
  const char* text;  // nullptr: any non-empty text
  bool checkHeight;
};

// The window's layout as the user sees it. The drop-down lists' heights are
// not compared (a closed list is only as tall as its edit field), and the
// frame covers the whole window whatever its stored size.
const ExpectedControl kLayout[] = {
    {选择框EX1, "选择框EX1", 16, 40, 78, 24, "人物连跳", true},
    {选择框EX2, "选择框EX2", 102, 40, 78, 24, "创造飞天", true},
    {选择框EX3, "选择框EX3", 188, 40, 78, 24, "无限星星", true},
    {组合框1, "组合框1", 278, 42, 78, 20, "", false},
    {按钮EX1, "按钮EX1", 363, 40, 72, 24, "召唤坐骑", true},
    {选择框EX4, "选择框EX4", 445, 40, 78, 24, "锁定坐骑", true},
    {组合框2, "组合框2", 16, 82, 78, 20, "", false},
    {按钮EX2, "按钮EX2", 102, 80, 72, 24, "修改装扮", true},
    {选择框EX5, "选择框EX5", 188, 80, 78, 24, "联机模式", true},
    {按钮EX3, "按钮EX3", 278, 80, 72, 24, "创造模式", true},
    {按钮EX4, "按钮EX4", 363, 80, 72, 24, "改变时间", true},
    {按钮EX5, "按钮EX5", 445, 80, 72, 24, "创造背包", true},
    {编辑框1, "编辑框1", 16, 122, 78, 20, "x坐标", true},
    {编辑框2, "编辑框2", 102, 122, 78, 20, "y坐标", true},
    {编辑框3, "编辑框3", 188, 122, 78, 20, "高度", true},
    {按钮EX6, "按钮EX6", 278, 120, 72, 24, "瞬移坐标", true},
    {编辑框4, "编辑框4", 363, 122, 78, 20, "移速", true},
    {选择框EX6, "选择框EX6", 445, 120, 78, 24, "锁定移速", true},
    {组合框3, "组合框3", 16, 162, 78, 20, "附魔1", false},
    {组合框4, "组合框4", 102, 162, 78, 20, "附魔2", false},
    {组合框5, "组合框5", 188, 162, 78, 20, "附魔3", false},
    {组合框6, "组合框6", 278, 162, 78, 20, "附魔4", false},
    {组合框7, "组合框7", 363, 162, 78, 20, "附魔5", false},
    {按钮EX7, "按钮EX7", 445, 160, 72, 24, "耐附64", true},
    {按钮EX8, "按钮EX8", 16, 200, 72, 24, "穿墙", true},
    {编辑框5, "编辑框5", 102, 202, 78, 20, "物品代码", true},
    {按钮EX9, "按钮EX9", 188, 200, 72, 24, "树苗替换", true},
    {选择框EX7, "选择框EX7", 278, 200, 78, 24, "锁定替换", true},
    {标签EX1, "标签EX1", 0, 241, 546, 32, nullptr, true},
    {超级链接框1, "超级链接框1", 16, 508, 72, 28, "Quorvale", true},
    {超级链接框2, "超级链接框2", 102, 508, 72, 28, "Tessimon", true},
};

// The seven check boxes that StartsWithNothingTickedAndNothingChosen expects to be unticked at
// start-up.
const Control kCheckBoxes[] = {选择框EX1, 选择框EX2, 选择框EX3, 选择框EX4,
                               选择框EX5, 选择框EX6, 选择框EX7};

// One drop-down entry: the text read with EntryText and the item data read with ComboEntryData.
// Array order is the expected index order.
struct ListEntryExpectation {
  const char* text;
  int32_t value;
};

// The 12 entries of 组合框1, with values running from 3430 to 3441;
// ChoosingAMountSelectsItAndShowsItsText uses entry 0, value 3430.
const ListEntryExpectation kMounts[] = {
    {"一级化石龙", 3430}, {"二级化石龙", 3431}, {"三级化石龙", 3432}, {"一级小飞鼠", 3433},
    {"二级小飞鼠", 3434}, {"三级小飞鼠", 3435}, {"一级麒麟", 3436},   {"二级麒麟", 3437},
    {"三级麒麟", 3438},   {"一级陆行鸟", 3439}, {"二级陆行鸟", 3440}, {"三级陆行鸟", 3441},
};

// The 30 entries of 组合框2. The values are not in ascending order, so a list sorted by text or by
// value fails the index-by-index check.
const ListEntryExpectation kOutfits[] = {
    {"胖哒", 500},      {"羽姬", 3100},     {"乔治", 1600},     {"安妮", 2000},
    {"兔美美", 800},    {"玻璃酱", 1500},   {"叮叮当", 2600},   {"二郎神", 6400},
    {"叶小龙", 6200},   {"月无双", 6000},   {"花小楼", 5400},   {"程锦衣", 5200},
    {"爱丽丝", 5632},   {"迷斯拉", 1024},   {"齐天小圣", 512},  {"甜心玛丽", 5000},
    {"慕容笑天", 3400}, {"墨家小飞", 2200}, {"德古拉", 2400},   {"西部玫瑰", 4600},
    {"西部警长", 3600}, {"篮球队长", 4000}, {"船长蒂奇", 4800}, {"啦啦队长", 4200},
    {"雪诺", 2900},     {"迷梭梭", 6912},   {"余小乐", 6656},   {"幻音", 7168},
    {"幻-零时", 7424},  {"柳仙儿", 7680},
};

// The 27 entries expected in each of 组合框3 to 组合框7; all five lists are checked against this one
// table.
const ListEntryExpectation kEnchantments[] = {
    {"击飞5", 505},      {"锋利5", 605},      {"人物猎手5", 705},  {"动物猎手5", 805},
    {"魔物猎手5", 905},  {"点燃5", 1005},     {"击退5", 1105},     {"幸运狩猎3", 1203},
    {"强力射击5", 1305}, {"无限射击5", 1405}, {"耐久5", 1505},     {"近战保护5", 1605},
    {"远程保护5", 1705}, {"爆炸保护5", 1805}, {"火焰保护5", 1905}, {"毒素保护5", 2005},
    {"凋零保护5", 2105}, {"反击5", 2205},     {"击退抗性5", 2305}, {"精准采集", 2401},
    {"速度5", 2505},     {"挖掘幸运3", 2603}, {"爆炸射击", 2701},  {"龙之缓落", 2801},
    {"野人猎手5", 2905}, {"速降5", 3005},     {"爬墙5", 3105},
};

// Text of a list entry, read through the list itself.
std::string EntryText(HWND list, int index) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0,
                           SMTO_ABORTIFHUNG, 5000, &length) ||
      static_cast<LRESULT>(length) == CB_ERR)
    return "<none>";
  // The length counts characters without the terminator, which CB_GETLBTEXT also writes, hence the
  // extra element.
  std::vector<wchar_t> buffer(length + 1);
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(list, CB_GETLBTEXT, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(buffer.data()), SMTO_ABORTIFHUNG, 5000, &copied);
  if (static_cast<LRESULT>(copied) == CB_ERR) return "<none>";
  // The view is bounded by the copied count, so the terminator stays out of the converted GBK
  // text.
  return WideToGbk(std::wstring_view(buffer.data(), copied));
}

// A visible start window of the process, looked for the whole time it runs.
bool EverShowsStartWindow(TrainerProcess& copy, DWORD timeoutMs) {
  // One sighting at any point is enough, so a window that shows and then vanishes still counts.
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (GetTickCount64() < end) {
    if (FindStartWindow(copy.processId) != nullptr) return true;
    // The 5 ms wait both paces the loop and ends it early once the process has exited, since no
    // window can appear after that.
    if (WaitForSingleObject(copy.process.Get(), 5) == WAIT_OBJECT_0) break;
  }
  // A last look covers the deadline passing between two checks.
  return FindStartWindow(copy.processId) != nullptr;
}

// Screen point at the centre of one of the frame's title-bar buttons.
POINT FrameButtonCentre(const TrainerProcess& trainer, SkinFramePart part) {
  // SkinFramePartRect takes 窗口EX1's client width and returns the button in that control's client
  // coordinates. The centre uses integer halves, so left 500 and right 521 give 510, and it is
  // then turned into a screen point for ClickScreen.
  HWND frame = ControlHandle(trainer, 窗口EX1);
  RECT client = {};
  GetClientRect(frame, &client);
  const RECT button = SkinFramePartRect(client.right - client.left, part);
  POINT centre = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  ClientToScreen(frame, &centre);
  return centre;
}

// Each test gets its own freshly started trainer. SetUp asserts the start window came up, so no
// test body runs without it, and TearDown stops the process even after a failure.
class StartWindow : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(StartTrainer(trainer)) << "the start window did not come up"; }
  void TearDown() override { StopTrainer(trainer); }

  TrainerProcess trainer;
};

TEST_F(StartWindow, IsCentredWithAnEmptyCaptionAndTheDefinedSize) {
  RECT rect = {};
  ASSERT_TRUE(GetWindowRect(trainer.window, &rect));
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(rect.right - rect.left, 546);
  EXPECT_EQ(rect.bottom - rect.top, 546);
  // Centring is checked with integer halving, so on a 1920-pixel-wide screen the expected left
  // edge is (1920 - 546) / 2 = 687.
  EXPECT_EQ(rect.left, (screenWidth - 546) / 2);
  EXPECT_EQ(rect.top, (screenHeight - 546) / 2);
  EXPECT_EQ(WindowTextGbk(trainer.window), "");
  EXPECT_EQ(WindowTextGbk(ControlHandle(trainer, 窗口EX1)), "Marrowick");
  EXPECT_FALSE(IsIconic(trainer.window));

  // The controls paint after the window shows; the picture waits for them.
  RedrawWindow(trainer.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  // A responding trainer is checked first, so the picture is not taken of a hung window; the
  // one-second sleep gives the invalidated children time to paint.
  EXPECT_TRUE(TrainerResponds(trainer));
  Sleep(1000);
  const std::string shot = TakeScreenshot("start_window");
  // An empty path means the file was not written; the path is also recorded as a test property so
  // it appears in the test report.
  EXPECT_FALSE(shot.empty()) << "the screenshot could not be written";
  std::cout << "screenshot of the start window: " << shot << std::endl;
  RecordProperty("screenshot", shot);
}

TEST_F(StartWindow, ShowsEveryControlAtItsPlaceWithItsText) {
  for (const ExpectedControl& expected : kLayout) {
    SCOPED_TRACE(expected.name);
    HWND control = ControlHandle(trainer, expected.control);
    // ASSERT stops the whole test at the first missing control, because the checks below would
    // only repeat the failure.
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(IsWindowVisible(control));
    const RECT rect = ControlRect(trainer, expected.control);
    EXPECT_EQ(rect.left, expected.left);
    EXPECT_EQ(rect.top, expected.top);
    EXPECT_EQ(rect.right - rect.left, expected.width);
    // Only rows with checkHeight set compare the height; in the table, those are all rows but the
    // drop-down lists.
    if (expected.checkHeight) {
      EXPECT_EQ(rect.bottom - rect.top, expected.height);
    }
    const std::string text = GetControlText(trainer, expected.control);
    // A null expected text accepts any caption that is not empty; in the table, only 标签EX1's row
    // uses it.
    if (expected.text != nullptr) {
      EXPECT_EQ(text, expected.text);
    } else {
      EXPECT_FALSE(text.empty());
    }
  }
}

TEST_F(StartWindow, StartsWithNothingTickedAndNothingChosen) {
  for (Control box : kCheckBoxes) {
    SCOPED_TRACE(::testing::Message() << "check box " << box);
    EXPECT_FALSE(CheckBoxIsChecked(trainer, box));
  }
  for (Control list : {组合框1, 组合框2, 组合框3, 组合框4, 组合框5, 组合框6, 组合框7}) {
    SCOPED_TRACE(::testing::Message() << "list " << list);
    // CB_ERR as the current selection means no entry is chosen.
    EXPECT_EQ(ComboCurrentSelection(trainer, list), CB_ERR);
  }
}

TEST_F(StartWindow, ListsHoldTheirEntriesInOrderWithTheirItemValues) {
  struct ListCase {
    Control list;
    const char* name;
    const ListEntryExpectation* entries;
    int count;
  };
  const ListCase lists[] = {
      {组合框1, "组合框1", kMounts, static_cast<int>(std::size(kMounts))},
      {组合框2, "组合框2", kOutfits, static_cast<int>(std::size(kOutfits))},
      {组合框3, "组合框3", kEnchantments, static_cast<int>(std::size(kEnchantments))},
      {组合框4, "组合框4", kEnchantments, static_cast<int>(std::size(kEnchantments))},
      {组合框5, "组合框5", kEnchantments, static_cast<int>(std::size(kEnchantments))},
      {组合框6, "组合框6", kEnchantments, static_cast<int>(std::size(kEnchantments))},
      {组合框7, "组合框7", kEnchantments, static_cast<int>(std::size(kEnchantments))},
  };
  for (const ListCase& list : lists) {
    SCOPED_TRACE(list.name);
    // The count is asserted before the entries are read, so the loop never asks for an index the
    // list does not have.
    ASSERT_EQ(ComboEntryCount(trainer, list.list), list.count);
    HWND handle = ControlHandle(trainer, list.list);
    for (int index = 0; index < list.count; ++index) {
      SCOPED_TRACE(::testing::Message() << "entry " << index);
      // Text comes straight from the list through its handle, while the value comes from the item
      // data, so order and data are checked separately.
      EXPECT_EQ(EntryText(handle, index), list.entries[index].text);
      EXPECT_EQ(ComboEntryData(trainer, list.list, index), list.entries[index].value);
    }
  }
}

TEST_F(StartWindow, ChoosingAMountSelectsItAndShowsItsText) {
  SelectComboEntry(trainer, 组合框1, 0);
  EXPECT_EQ(ComboCurrentSelection(trainer, 组合框1), 0);
  EXPECT_EQ(GetControlText(trainer, 组合框1), "一级化石龙");
  // Entry 0's data must be 3430, matching kMounts[0].
  EXPECT_EQ(ComboEntryData(trainer, 组合框1, 0), 3430);
  // The other lists are not touched by a choice in this one.
  EXPECT_EQ(ComboCurrentSelection(trainer, 组合框2), CB_ERR);
}

TEST_F(StartWindow, EditBoxesTakeOnlyWholeNumbersFromTheKeyboard) {
  // Clicking into a box and leaving it turns its initial text into an
  // empty box.
  ASSERT_TRUE(FocusControl(trainer, 编辑框1));
  ASSERT_TRUE(FocusControl(trainer, 编辑框2));
  EXPECT_TRUE(WaitUntil([&] { return GetControlText(trainer, 编辑框1).empty(); }, 2000))
      << "编辑框1 holds \"" << GetControlText(trainer, 编辑框1) << "\"";

  struct TypingCase {
    const wchar_t* typed;
    const char* shown;     // while the box has the focus
    const char* afterwards;  // once it has lost it
  };
  // Worked rows: "12.5" shows "125" because the dot is refused while typing. "007" is shown as
  // typed and becomes "7" on leaving. "12-3" keeps only its leading "12" once left. Anything past
  // the int32 range is clamped to 2147483647 or -2147483648, a lone "-" becomes empty, and in
  // "ab+1 2" only the digits are kept.
  const TypingCase cases[] = {
      {L"12.5", "125", "125"},
      {L"-3", "-3", "-3"},
      {L"007", "007", "7"},
      {L"12-3", "12-3", "12"},
      {L"-", "-", ""},
      {L"99999999999", "99999999999", "2147483647"},
      {L"-99999999999", "-99999999999", "-2147483648"},
      {L"ab+1 2", "12", "12"},
  };
  for (const TypingCase& row : cases) {
    SCOPED_TRACE(::testing::Message() << "typed " << WideToGbk(row.typed));
    // Emptying the box first stops each row's keys from being added to the last row's text.
    SetControlText(trainer, 编辑框1, "");
    ASSERT_TRUE(FocusControl(trainer, 编辑框1));
    TypeText(row.typed);
    EXPECT_TRUE(WaitUntil([&] { return GetControlText(trainer, 编辑框1) == row.shown; }, 2000))
        << "shows \"" << GetControlText(trainer, 编辑框1) << "\"";
    // Moving the focus away is what makes the box rewrite its text into the afterwards form.
    ASSERT_TRUE(FocusControl(trainer, 编辑框2));
    EXPECT_TRUE(
        WaitUntil([&] { return GetControlText(trainer, 编辑框1) == row.afterwards; }, 2000))
        << "shows \"" << GetControlText(trainer, 编辑框1) << "\"";
  }
}

TEST_F(StartWindow, PastedTextStaysUntilTheBoxLosesTheFocus) {
  struct PastingCase {
    const char* pasted;
    const char* afterwards;
  };
  // Set text gets past the keyboard filter. These rows expect only a leading whole number to
  // survive the loss of focus: "3.9kg" gives "3", "  007" gives "7" and "+15" gives "15", while
  // text with no leading number gives an empty box.
  const PastingCase cases[] = {
      {"3.9kg", "3"},
      {"  007", "7"},
      {"+15", "15"},
      {"99999999999", "2147483647"},
      {"x坐标", ""},
      {"abc", ""},
  };
  for (const PastingCase& row : cases) {
    SCOPED_TRACE(::testing::Message() << "pasted " << row.pasted);
    ASSERT_TRUE(FocusControl(trainer, 编辑框1));
    SetControlText(trainer, 编辑框1, row.pasted);
    // While the box still has the focus, the set text must be shown unchanged.
    EXPECT_EQ(GetControlText(trainer, 编辑框1), row.pasted);
    ASSERT_TRUE(FocusControl(trainer, 编辑框2));
    EXPECT_TRUE(
        WaitUntil([&] { return GetControlText(trainer, 编辑框1) == row.afterwards; }, 2000))
        << "shows \"" << GetControlText(trainer, 编辑框1) << "\"";
  }
}

TEST_F(StartWindow, ACheckBoxTicksOnlyOnAClickCompletedOverIt) {
  HWND box = ControlHandle(trainer, 选择框EX3);
  RECT rect = {};
  GetWindowRect(box, &rect);
  const POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};

  // Pressed over the box, released well away from it: nothing changes.
  SetCursorPos(centre.x, centre.y);
  // Each short sleep lets the cursor move and each button event reach the trainer as a separate
  // step, so the press is seen over the box and the release 60 px below it.
  Sleep(30);
  INPUT press = {};
  press.type = INPUT_MOUSE;
  press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  SendInput(1, &press, sizeof press);
  Sleep(80);
  SetCursorPos(centre.x, rect.bottom + 60);
  Sleep(80);
  INPUT release = {};
  release.type = INPUT_MOUSE;
  release.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &release, sizeof release);
  // The 600 ms wait gives a wrongly late toggle time to show before the box is read.
  Sleep(600);
  EXPECT_FALSE(CheckBoxIsChecked(trainer, 选择框EX3));

  // Two full clicks over the box must tick it and then untick it; WaitUntil allows for the trainer
  // handling the input late.
  ClickControl(trainer, 选择框EX3);
  EXPECT_TRUE(WaitUntil([&] { return CheckBoxIsChecked(trainer, 选择框EX3); }, 3000));
  ClickControl(trainer, 选择框EX3);
  EXPECT_TRUE(WaitUntil([&] { return !CheckBoxIsChecked(trainer, 选择框EX3); }, 3000));
}

TEST_F(StartWindow, ASecondCopyEndsWithoutShowingAWindowWhileTheFirstRunsOn) {
  TrainerProcess second;
  // The second copy is only launched; it is never waited on for a window, as StartTrainer would
  // do.
  ASSERT_TRUE(LaunchTrainerProcess(second));
  EXPECT_FALSE(EverShowsStartWindow(second, 15000)) << "the second copy showed its window";
  // Exit code 0 within 15 s shows that being turned away is a normal exit, not a crash or a hang.
  EXPECT_EQ(WaitForTrainerExit(second, 15000), 0u);
  StopTrainer(second);

  EXPECT_TRUE(TrainerResponds(trainer));
  EXPECT_TRUE(IsWindowVisible(trainer.window));
  // The first copy keeps the very same window handle, so it was not recreated by the attempt.
  EXPECT_EQ(FindStartWindow(trainer.processId), trainer.window);
}

// Any program of the user's logon that holds an event named 标记 turns the
// trainer away, whatever the system's language: the name is checked here from
// outside, by its two characters, not through the trainer's own constant.
TEST(SingleInstanceEvent, AnEventNamedBiaoJiHeldElsewhereTurnsEveryCopyAway) {
  // The test holds the event itself, so the trainer must react to the name alone, whoever created
  // the event.
  UniqueHandle held(CreateEventW(nullptr, FALSE, FALSE, L"\u6807\u8BB0"));
  ASSERT_TRUE(held) << "the test could not create the event";
  // If the event already existed, another process holds it and the rest of this test would prove
  // nothing.
  ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS))
      << "a trainer of another test still runs";
  // Two attempts show every later copy is turned away, not only the first.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    TrainerProcess copy;
    ASSERT_TRUE(LaunchTrainerProcess(copy));
    EXPECT_FALSE(EverShowsStartWindow(copy, 15000)) << "the copy showed its window";
    EXPECT_EQ(WaitForTrainerExit(copy, 15000), 0u);
    StopTrainer(copy);
  }
  // Releasing the test's handle removes the event, after which a normal start must succeed.
  held.Reset();
  TrainerProcess copy;
  EXPECT_TRUE(StartTrainer(copy)) << "turned away once the event was gone";
  StopTrainer(copy);
}

TEST(SingleInstanceEvent, TheNameIsTheGbkBytesOfBiaoJi) {
  // Hex escapes give fixed byte values whatever the compiler's narrow character set, so this pins
  // the trainer's constant to exactly these four bytes.
  EXPECT_EQ(std::string(kSingleInstanceEventName), "\xB1\xEA\xBC\xC7");
}

TEST_F(StartWindow, ANewCopyStartsNormallyAfterTheFirstHasEnded) {
  // Stopping the fixture's copy first shows the single-copy rule lets go once a copy exits;
  // TearDown then stops the new copy.
  StopTrainer(trainer);
  ASSERT_TRUE(StartTrainer(trainer)) << "a copy started after the first ended was turned away";
  EXPECT_TRUE(TrainerResponds(trainer));
}

TEST_F(StartWindow, TheMinimiseButtonMinimisesTheWindow) {
  const POINT centre = FrameButtonCentre(trainer, SkinFramePart::Minimise);
  ClickScreen(centre.x, centre.y);
  EXPECT_TRUE(WaitUntil([&] { return IsIconic(trainer.window) != FALSE; }, 5000));
  EXPECT_TRUE(TrainerResponds(trainer));
  // A zero-millisecond wait reports STILL_ACTIVE, which shows minimising did not end the process.
  EXPECT_EQ(WaitForTrainerExit(trainer, 0), static_cast<DWORD>(STILL_ACTIVE));
}

TEST_F(StartWindow, TheCloseButtonEndsTheProgramWithExitCodeZero) {
  const POINT centre = FrameButtonCentre(trainer, SkinFramePart::Close);
  ClickScreen(centre.x, centre.y);
  // The close button must end the process normally, with exit code 0 within 15 s.
  EXPECT_EQ(WaitForTrainerExit(trainer, 15000), 0u);
}

TEST_F(StartWindow, TheCloseButtonEndsTheProgramWhileALockRuns) {
  // With 选择框EX7 ticked first, the close must also end a running lock and still exit with code 0.
  ClickControl(trainer, 选择框EX7);
  ASSERT_TRUE(WaitUntil([&] { return CheckBoxIsChecked(trainer, 选择框EX7); }, 3000));
  const POINT centre = FrameButtonCentre(trainer, SkinFramePart::Close);
  ClickScreen(centre.x, centre.y);
  EXPECT_EQ(WaitForTrainerExit(trainer, 15000), 0u);
}

}  // namespace
