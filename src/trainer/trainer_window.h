#pragma once
// The start window: its controls, the start routine and the single-instance
// guard.
#include "window_definition.h"

// The start window's controls, in the order of its definition.
enum Control : int {
  选择框EX1, 选择框EX2, 选择框EX3, 组合框1, 按钮EX1, 选择框EX4,
  组合框2, 按钮EX2, 选择框EX5, 按钮EX3, 按钮EX4, 按钮EX5,
  编辑框1, 编辑框2, 编辑框3, 按钮EX6, 编辑框4, 选择框EX6,
  组合框3, 组合框4, 组合框5, 组合框6, 组合框7, 按钮EX7,
  按钮EX8, 编辑框5, 按钮EX9, 选择框EX7, 标签EX1,
  超级链接框1, 超级链接框2, 窗口EX1,
  ControlCount
};

extern const WindowDefinition kStartWindow;

int32_t RunStartRoutine();
void EmptyInitRoutine();
void OnMainWindowCreated();

// The single-instance event, as GBK bytes. Converted with code page 936 and
// passed to the wide functions, it reaches the kernel as the two characters
// 标记 under any system language, the same name a Chinese Windows gives its
// GBK bytes.
inline constexpr char kSingleInstanceEventName[] = "标记";
