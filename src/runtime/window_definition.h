#pragma once
// A window described as data: the window itself and its controls, from
// which the run time builds it. All texts are GBK.
#include <cstdint>
#include <span>

enum class ControlKind { Frame, Button, CheckBox, Label, EditBox, ComboBox, Hyperlink };

struct ListEntry {
  const char* text;
  int32_t itemValue;
};

using EventHandler = void (*)();

struct ControlDefinition {
  const char* name;  // the control's name in the definition, e.g. "编辑框1"
  ControlKind kind;
  int left, top, width, height;
  const char* text;  // caption or initial text
  std::span<const ListEntry> entries = {};  // combo boxes
  EventHandler onEvent = nullptr;           // event 0: a completed click
  const char* address = nullptr;            // hyperlink boxes
};

struct WindowDefinition {
  const char* title;  // drawn by the frame; the window's own caption stays empty
  int width, height;
  EventHandler onCreated;  // event 0 of the window, before it is shown
  std::span<const ControlDefinition> controls;
};

// Child window identifier of the control at a position of the definition.
constexpr int ControlWindowId(int index) { return 1000 + index; }
