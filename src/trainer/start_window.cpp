/*
 * Describes the start window as data: the three entry lists its combo boxes offer, one row per
 * control giving its kind, layout numbers, text, entry list and handler, and the window itself.
 * The rows are checked at compile time against the Control enumeration and copied, in that order,
 * into the array the window definition receives, so a control's enum value indexes its own
 * definition. The handlers are the effect routines declared in effects.h, and the creation
 * callback is the single-instance guard.
 */
#include <array>
#include <cstddef>

#include "effects.h"
#include "trainer_window.h"
#include "window_definition.h"

namespace {

// Twelve entries, each pairing its shown text with the value the list keeps for it; the lock tests
// expect the first entry's 3430 to be written when it is chosen.
constexpr ListEntry kMounts[] = {
    {"一级化石龙", 3430}, {"二级化石龙", 3431}, {"三级化石龙", 3432},
    {"一级小飞鼠", 3433}, {"二级小飞鼠", 3434}, {"三级小飞鼠", 3435},
    {"一级麒麟", 3436},   {"二级麒麟", 3437},   {"三级麒麟", 3438},
    {"一级陆行鸟", 3439}, {"二级陆行鸟", 3440}, {"三级陆行鸟", 3441},
};

// Thirty entries whose values are not in ascending order, so an entry's value cannot be worked out
// from its position in the list.
constexpr ListEntry kOutfits[] = {
    {"胖哒", 500},      {"羽姬", 3100},     {"乔治", 1600},     {"安妮", 2000},
    {"兔美美", 800},    {"玻璃酱", 1500},   {"叮叮当", 2600},   {"二郎神", 6400},
    {"叶小龙", 6200},   {"月无双", 6000},   {"花小楼", 5400},   {"程锦衣", 5200},
    {"爱丽丝", 5632},   {"迷斯拉", 1024},   {"齐天小圣", 512},  {"甜心玛丽", 5000},
    {"慕容笑天", 3400}, {"墨家小飞", 2200}, {"德古拉", 2400},   {"西部玫瑰", 4600},
    {"西部警长", 3600}, {"篮球队长", 4000}, {"船长蒂奇", 4800}, {"啦啦队长", 4200},
    {"雪诺", 2900},     {"迷梭梭", 6912},   {"余小乐", 6656},   {"幻音", 7168},
    {"幻-零时", 7424},  {"柳仙儿", 7680},
};

// The same 27 entries in each of the five enchantment lists.
constexpr ListEntry kEnchantments[] = {
    {"击飞5", 505},      {"锋利5", 605},      {"人物猎手5", 705},  {"动物猎手5", 805},
    {"魔物猎手5", 905},  {"点燃5", 1005},     {"击退5", 1105},     {"幸运狩猎3", 1203},
    {"强力射击5", 1305}, {"无限射击5", 1405}, {"耐久5", 1505},     {"近战保护5", 1605},
    {"远程保护5", 1705}, {"爆炸保护5", 1805}, {"火焰保护5", 1905}, {"毒素保护5", 2005},
    {"凋零保护5", 2105}, {"反击5", 2205},     {"击退抗性5", 2305}, {"精准采集", 2401},
    {"速度5", 2505},     {"挖掘幸运3", 2603}, {"爆炸射击", 2701},  {"龙之缓落", 2801},
    {"野人猎手5", 2905}, {"速降5", 3005},     {"爬墙5", 3105},
};

using enum ControlKind;

// A row carries its control's enum value beside the definition's name text;
// a row out of place fails to compile.
struct ControlRow {
  // Checked against the row's index by RowsFollowControlOrder; the name text inside the definition
  // is not compared with it.
  Control control;
  // Copied unchanged into kControls.
  ControlDefinition definition;
};

// Rows without a handler leave it out. The edit boxes carry only their starting text, which the
// lock tests expect to write nothing until it is replaced, and all five enchantment boxes share
// the one kEnchantments list.
constexpr ControlRow kRows[] = {
    {选择框EX1, {"选择框EX1", CheckBox, 16, 40, 78, 24, "人物连跳", {}, OnContinuousJumpToggled}},
    {选择框EX2, {"选择框EX2", CheckBox, 102, 40, 78, 24, "创造飞天", {}, OnCreativeFlightToggled}},
    {选择框EX3, {"选择框EX3", CheckBox, 188, 40, 78, 24, "无限星星", {}, OnInfiniteStarsToggled}},
    {组合框1, {"组合框1", ComboBox, 278, 42, 78, 20, "", kMounts}},
    {按钮EX1, {"按钮EX1", Button, 363, 40, 72, 24, "召唤坐骑", {}, OnSummonMountClicked}},
    {选择框EX4, {"选择框EX4", CheckBox, 445, 40, 78, 24, "锁定坐骑", {}, OnLockMountToggled}},
    {组合框2, {"组合框2", ComboBox, 16, 82, 78, 20, "", kOutfits}},
    {按钮EX2, {"按钮EX2", Button, 102, 80, 72, 24, "修改装扮", {}, OnChangeOutfitClicked}},
    {选择框EX5, {"选择框EX5", CheckBox, 188, 80, 78, 24, "联机模式", {}, OnOnlineModeToggled}},
    {按钮EX3, {"按钮EX3", Button, 278, 80, 72, 24, "创造模式", {}, OnCreativeModeClicked}},
    {按钮EX4, {"按钮EX4", Button, 363, 80, 72, 24, "改变时间", {}, OnChangeTimeClicked}},
    {按钮EX5, {"按钮EX5", Button, 445, 80, 72, 24, "创造背包", {}, OnCreativeBackpackClicked}},
    {编辑框1, {"编辑框1", EditBox, 16, 122, 78, 20, "x坐标"}},
    {编辑框2, {"编辑框2", EditBox, 102, 122, 78, 20, "y坐标"}},
    {编辑框3, {"编辑框3", EditBox, 188, 122, 78, 20, "高度"}},
    {按钮EX6, {"按钮EX6", Button, 278, 120, 72, 24, "瞬移坐标", {}, OnTeleportClicked}},
    {编辑框4, {"编辑框4", EditBox, 363, 122, 78, 20, "移速"}},
    {选择框EX6, {"选择框EX6", CheckBox, 445, 120, 78, 24, "锁定移速", {}, OnLockMoveSpeedToggled}},
    {组合框3, {"组合框3", ComboBox, 16, 162, 78, 20, "附魔1", kEnchantments}},
    {组合框4, {"组合框4", ComboBox, 102, 162, 78, 20, "附魔2", kEnchantments}},
    {组合框5, {"组合框5", ComboBox, 188, 162, 78, 20, "附魔3", kEnchantments}},
    {组合框6, {"组合框6", ComboBox, 278, 162, 78, 20, "附魔4", kEnchantments}},
    {组合框7, {"组合框7", ComboBox, 363, 162, 78, 20, "附魔5", kEnchantments}},
    {按钮EX7, {"按钮EX7", Button, 445, 160, 72, 24, "耐附64", {}, OnApplyEnchantmentsClicked}},
    {按钮EX8, {"按钮EX8", Button, 16, 200, 72, 24, "穿墙", {}, OnWallPassClicked}},
    {编辑框5, {"编辑框5", EditBox, 102, 202, 78, 20, "物品代码"}},
    {按钮EX9, {"按钮EX9", Button, 188, 200, 72, 24, "树苗替换", {}, OnReplaceSaplingsClicked}},
    {选择框EX7, {"选择框EX7", CheckBox, 278, 200, 78, 24, "锁定替换", {}, OnLockReplacementToggled}},
    {标签EX1, {"标签EX1", Label, 0, 241, 546, 32, "感谢每一位试用过本工具并提出建议的玩家！"}},
    {超级链接框1, {"超级链接框1", Hyperlink, 16, 508, 72, 28, "Quorvale", {}, nullptr,
                   "https://quorvale.com/"}},
    {超级链接框2, {"超级链接框2", Hyperlink, 102, 508, 72, 28, "Tessimon", {}, nullptr,
                   "https://tessimon.com/"}},
    {窗口EX1, {"窗口EX1", Frame, 0, 0, 48, 48, "Marrowick"}},
};

// Together with the order check below, this gives each enum value exactly one row, so a missing or
// extra row stops the build.
static_assert(std::size(kRows) == ControlCount, "one row for every control");

// Compares each row's control with its index. For example, 组合框1 is the fourth enumerator, so its
// row must be kRows[3].
constexpr bool RowsFollowControlOrder() {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    if (static_cast<std::size_t>(kRows[i].control) != i) return false;
  }
  return true;
}
static_assert(RowsFollowControlOrder(), "every row stands at the position of its control");

// Built at compile time by an immediately invoked lambda. Because the rows follow enum order,
// kControls[按钮EX1], at index 4, holds the definition of the button whose handler is
// OnSummonMountClicked.
constexpr std::array<ControlDefinition, ControlCount> kControls = [] {
  std::array<ControlDefinition, ControlCount> controls{};
  for (std::size_t i = 0; i < controls.size(); ++i) controls[i] = kRows[i].definition;
  return controls;
}();

}  // namespace

// OnMainWindowCreated is the creation callback, so the single-instance check runs before this
// window is shown.
const WindowDefinition kStartWindow{"Marrowick", 546, 546, OnMainWindowCreated, kControls};
