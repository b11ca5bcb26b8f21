// The start window's definition: its controls in order with their kinds,
// places, texts, lists and bound handlers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "effects.h"
#include "trainer_window.h"

namespace {

// text nullptr only requires some non-null text; handler nullptr requires the control to have no
// handler.
struct ExpectedControl {
  Control control;
  const char* name;
  ControlKind kind;
  int left, top, width, height;
  const char* text;  // nullptr: any text
  EventHandler handler;
};

using enum ControlKind;

// Rows must follow the Control enumeration, since the test asserts each row's control equals its
// index. The label row leaves its text open; ThanksLineIsOneNonEmptyLine checks that text instead.
const ExpectedControl kExpected[] = {
    {选择框EX1, "选择框EX1", CheckBox, 16, 40, 78, 24, "人物连跳", OnContinuousJumpToggled},
    {选择框EX2, "选择框EX2", CheckBox, 102, 40, 78, 24, "创造飞天", OnCreativeFlightToggled},
    {选择框EX3, "选择框EX3", CheckBox, 188, 40, 78, 24, "无限星星", OnInfiniteStarsToggled},
    {组合框1, "组合框1", ComboBox, 278, 42, 78, 20, "", nullptr},
    {按钮EX1, "按钮EX1", Button, 363, 40, 72, 24, "召唤坐骑", OnSummonMountClicked},
    {选择框EX4, "选择框EX4", CheckBox, 445, 40, 78, 24, "锁定坐骑", OnLockMountToggled},
    {组合框2, "组合框2", ComboBox, 16, 82, 78, 20, "", nullptr},
    {按钮EX2, "按钮EX2", Button, 102, 80, 72, 24, "修改装扮", OnChangeOutfitClicked},
    {选择框EX5, "选择框EX5", CheckBox, 188, 80, 78, 24, "联机模式", OnOnlineModeToggled},
    {按钮EX3, "按钮EX3", Button, 278, 80, 72, 24, "创造模式", OnCreativeModeClicked},
    {按钮EX4, "按钮EX4", Button, 363, 80, 72, 24, "改变时间", OnChangeTimeClicked},
    {按钮EX5, "按钮EX5", Button, 445, 80, 72, 24, "创造背包", OnCreativeBackpackClicked},
    {编辑框1, "编辑框1", EditBox, 16, 122, 78, 20, "x坐标", nullptr},
    {编辑框2, "编辑框2", EditBox, 102, 122, 78, 20, "y坐标", nullptr},
    {编辑框3, "编辑框3", EditBox, 188, 122, 78, 20, "高度", nullptr},
    {按钮EX6, "按钮EX6", Button, 278, 120, 72, 24, "瞬移坐标", OnTeleportClicked},
    {编辑框4, "编辑框4", EditBox, 363, 122, 78, 20, "移速", nullptr},
    {选择框EX6, "选择框EX6", CheckBox, 445, 120, 78, 24, "锁定移速", OnLockMoveSpeedToggled},
    {组合框3, "组合框3", ComboBox, 16, 162, 78, 20, "附魔1", nullptr},
    {组合框4, "组合框4", ComboBox, 102, 162, 78, 20, "附魔2", nullptr},
    {组合框5, "组合框5", ComboBox, 188, 162, 78, 20, "附魔3", nullptr},
    {组合框6, "组合框6", ComboBox, 278, 162, 78, 20, "附魔4", nullptr},
    {组合框7, "组合框7", ComboBox, 363, 162, 78, 20, "附魔5", nullptr},
    {按钮EX7, "按钮EX7", Button, 445, 160, 72, 24, "耐附64", OnApplyEnchantmentsClicked},
    {按钮EX8, "按钮EX8", Button, 16, 200, 72, 24, "穿墙", OnWallPassClicked},
    {编辑框5, "编辑框5", EditBox, 102, 202, 78, 20, "物品代码", nullptr},
    {按钮EX9, "按钮EX9", Button, 188, 200, 72, 24, "树苗替换", OnReplaceSaplingsClicked},
    {选择框EX7, "选择框EX7", CheckBox, 278, 200, 78, 24, "锁定替换", OnLockReplacementToggled},
    {标签EX1, "标签EX1", Label, 0, 241, 546, 32, nullptr, nullptr},
    {超级链接框1, "超级链接框1", Hyperlink, 16, 508, 72, 28, "Quorvale", nullptr},
    {超级链接框2, "超级链接框2", Hyperlink, 102, 508, 72, 28, "Tessimon", nullptr},
    {窗口EX1, "窗口EX1", Frame, 0, 0, 48, 48, "Marrowick", nullptr},
};

// Both the controls list and ControlCount are pinned at 32, so adding a control means updating
// these counts and kExpected together.
TEST(StartWindow, WindowItself) {
  EXPECT_STREQ(kStartWindow.title, "Marrowick");
  EXPECT_EQ(kStartWindow.width, 546);
  EXPECT_EQ(kStartWindow.height, 546);
  EXPECT_EQ(kStartWindow.onCreated, &OnMainWindowCreated);
  ASSERT_EQ(kStartWindow.controls.size(), 32u);
  ASSERT_EQ(static_cast<size_t>(ControlCount), 32u);
}

// ASSERT on the index stops at the first misplaced row, since later comparisons would then be
// against the wrong control; SCOPED_TRACE names the control in each failure. Every control's text
// must be non-null even when its value is left open.
TEST(StartWindow, EveryControlInOrderWithPlaceTextAndHandler) {
  ASSERT_EQ(std::size(kExpected), kStartWindow.controls.size());
  for (size_t i = 0; i < std::size(kExpected); ++i) {
    const ExpectedControl& want = kExpected[i];
    ASSERT_EQ(static_cast<size_t>(want.control), i);
    const ControlDefinition& got = kStartWindow.controls[i];
    SCOPED_TRACE(want.name);
    EXPECT_STREQ(got.name, want.name);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    ASSERT_NE(got.text, nullptr);
    if (want.text != nullptr) {
      EXPECT_STREQ(got.text, want.text);
    }
    EXPECT_EQ(got.onEvent, want.handler);
  }
}

// Counts onCreated plus each control's onEvent: kExpected binds 16 control handlers, plus the
// creation handler, giving 17.
TEST(StartWindow, SeventeenHandlersAreBound) {
  int bound = kStartWindow.onCreated != nullptr ? 1 : 0;
  for (const ControlDefinition& control : kStartWindow.controls) {
    if (control.onEvent != nullptr) ++bound;
  }
  EXPECT_EQ(bound, 17);
}

// The label text must be non-empty and hold no newline.
TEST(StartWindow, ThanksLineIsOneNonEmptyLine) {
  const char* text = kStartWindow.controls[标签EX1].text;
  ASSERT_NE(text, nullptr);
  EXPECT_GT(std::strlen(text), 0u);
  EXPECT_EQ(std::strchr(text, '\n'), nullptr);
}

// Besides the two link addresses, every non-hyperlink control must carry a null address.
TEST(StartWindow, HyperlinksOpenTheirSites) {
  EXPECT_STREQ(kStartWindow.controls[超级链接框1].address, "https://quorvale.com/");
  EXPECT_STREQ(kStartWindow.controls[超级链接框2].address, "https://tessimon.com/");
  for (const ControlDefinition& control : kStartWindow.controls) {
    if (control.kind != Hyperlink) {
      EXPECT_EQ(control.address, nullptr) << control.name;
    }
  }
}

// Samples first, last and middle entries; asserting the size before indexing keeps each index in
// range. Values need not follow the index: in the second list index 14 holds 512 but index 28
// holds 7424.
TEST(StartWindow, ListsHoldTheirEntriesAndValues) {
  struct Spot {
    Control list;
    size_t size;
    size_t index;
    const char* text;
    int32_t value;
  };
  const Spot spots[] = {
      {组合框1, 12, 0, "一级化石龙", 3430},  {组合框1, 12, 11, "三级陆行鸟", 3441},
      {组合框1, 12, 6, "一级麒麟", 3436},    {组合框2, 30, 0, "胖哒", 500},
      {组合框2, 30, 14, "齐天小圣", 512},    {组合框2, 30, 28, "幻-零时", 7424},
      {组合框2, 30, 29, "柳仙儿", 7680},     {组合框3, 27, 0, "击飞5", 505},
      {组合框4, 27, 7, "幸运狩猎3", 1203},   {组合框5, 27, 19, "精准采集", 2401},
      {组合框6, 27, 23, "龙之缓落", 2801},   {组合框7, 27, 26, "爬墙5", 3105},
  };
  for (const Spot& spot : spots) {
    const ControlDefinition& list = kStartWindow.controls[spot.list];
    SCOPED_TRACE(::testing::Message() << list.name << " #" << spot.index);
    ASSERT_EQ(list.entries.size(), spot.size);
    EXPECT_STREQ(list.entries[spot.index].text, spot.text);
    EXPECT_EQ(list.entries[spot.index].itemValue, spot.value);
  }
}

// Entry i must hold 3430 + i, so the 12 mounts run 3430..3441, agreeing with index 11 giving 3441
// above.
TEST(StartWindow, MountValuesRunConsecutively) {
  const auto mounts = kStartWindow.controls[组合框1].entries;
  for (size_t i = 0; i < mounts.size(); ++i) EXPECT_EQ(mounts[i].itemValue, 3430 + int32_t(i));
}

// data() pointers are compared, so the other four lists must view the very same array as the
// first, not equal copies.
TEST(StartWindow, EnchantmentListsShareOneEntryList) {
  const auto first = kStartWindow.controls[组合框3].entries;
  for (Control list : {组合框4, 组合框5, 组合框6, 组合框7}) {
    EXPECT_EQ(kStartWindow.controls[list].entries.data(), first.data());
    EXPECT_EQ(kStartWindow.controls[list].entries.size(), first.size());
  }
}

// Only ComboBox controls may carry entries.
TEST(StartWindow, OnlyListsHaveEntries) {
  for (const ControlDefinition& control : kStartWindow.controls) {
    if (control.kind != ComboBox) {
      EXPECT_TRUE(control.entries.empty()) << control.name;
    }
  }
}

}  // namespace
