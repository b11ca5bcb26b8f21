// "iworldpc.exe" for tests and demonstrations: lays out in its own image the
// pointer chains the trainer follows, tells on standard output where every
// field lives, and shows the fields' current values in a small window.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The chain heads lie at fixed offsets from the module base, inside the
// image. A zero-initialised static array of 16 MiB lands in .bss and covers
// them; the records the chains lead to are carved from the same array.
constexpr size_t kImageMemorySize = 16u << 20;
alignas(4096) uint8_t g_imageMemory[kImageMemorySize];

constexpr uint32_t kFirstHead = 0xC5E41C;
constexpr uint32_t kLastHeadEnd = 0xC5FC24 + 4;

// Records start 8 MiB into the array, 64 KiB apart, each in a region of its
// own, so a wrong offset anywhere lands on zeros rather than another field.
constexpr size_t kRecordsStart = 8u << 20;
constexpr size_t kRecordSpacing = 64u << 10;
size_t g_recordsUsed = 0;

enum class FieldKind { Int, Float };

struct Field {
  const char* name;
  uint32_t address;
  FieldKind kind;
};

std::vector<Field> g_fields;
uintptr_t g_moduleBase = 0;

uint32_t ToGame(const void* pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

uint8_t* FromGame(uint32_t address) {
  return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address));
}

uint32_t NewRecord() {
  size_t offset = kRecordsStart + g_recordsUsed * kRecordSpacing;
  ++g_recordsUsed;
  return ToGame(g_imageMemory + offset);
}

void Store(uint32_t address, uint32_t value) { std::memcpy(FromGame(address), &value, 4); }

uint32_t Load(uint32_t address) {
  uint32_t value;
  std::memcpy(&value, FromGame(address), 4);
  return value;
}

uint32_t Head(uint32_t offset) { return static_cast<uint32_t>(g_moduleBase) + offset; }

// The record a head (or a pointer field) leads to: made on first use, so
// chains that share a prefix share its records.
uint32_t Follow(uint32_t pointerAddress) {
  uint32_t record = Load(pointerAddress);
  if (record == 0) {
    record = NewRecord();
    Store(pointerAddress, record);
  }
  return record;
}

void AddField(const char* name, uint32_t address, int32_t initial,
              FieldKind kind = FieldKind::Int) {
  Store(address, static_cast<uint32_t>(initial));
  g_fields.push_back({name, address, kind});
}

void AddFloatField(const char* name, uint32_t address, float initial) {
  std::memcpy(FromGame(address), &initial, 4);
  g_fields.push_back({name, address, FieldKind::Float});
}

void LayOutChains() {
  // 00C5E41C -> 18 -> 0 / 60: online mode and outfit share one record.
  uint32_t q = Follow(Head(0xC5E41C));
  uint32_t s = Follow(q + 0x18);
  AddField("online_mode", s + 0x0, 0);
  AddField("outfit", s + 0x60, 0);

  // 00C5E4D0 -> 128: the value to restore when online mode ends.
  uint32_t restore = Follow(Head(0xC5E4D0));
  AddField("online_restore", restore + 0x128, 12345);

  // 00C5FC20 -> 50 -> ...: the player; mount, summon and backpack.
  uint32_t player = Follow(Head(0xC5FC20));
  uint32_t r1 = Follow(player + 0x50);
  uint32_t r2 = Follow(r1 + 0x284);
  uint32_t r3 = Follow(r2 + 0x104);
  uint32_t r4 = Follow(r3 + 0x0);
  AddField("mount_id", r4 + 0x38C, 0);
  AddField("summon", r2 + 0x30, 0);
  uint32_t bag = Follow(r1 + 0x180);
  AddField("backpack", bag + 0x30, 16777216);

  // 00C5FA48 -> 50 / 10C: creative mode and time of day.
  uint32_t world = Follow(Head(0xC5FA48));
  AddField("creative_mode", world + 0x50, 0);
  AddField("time", world + 0x10C, 0);

  // 00C5F530 -> one object: flight, speed, the body record at +90 and the
  // stats record at +98.
  uint32_t object = Follow(Head(0xC5F530));
  AddField("flight", object + 0x84, 0);
  AddFloatField("move_speed", object + 0xA0, 10.0f);
  uint32_t body = Follow(object + 0x90);
  AddField("wall_pass", body + 0x20, 180);
  AddField("coord_x", body + 0x34, 0);
  AddField("coord_height", body + 0x38, 0);
  AddField("coord_y", body + 0x3C, 0);
  AddField("continuous_jump", body + 0x88, 0);
  uint32_t stats = Follow(object + 0x98);
  AddField("infinite_stars", stats + 0x58, 0);

  // 00C5F530 -> 98 -> 50 -> 8 -> C holds the enchantment record's address.
  uint32_t e1 = Follow(stats + 0x50);
  uint32_t e2 = Follow(e1 + 0x8);
  uint32_t enchant = Follow(e2 + 0xC);
  AddField("enchant_head", enchant + 0x0, 0);
  AddField("enchant_word1", enchant + 0x4, 0);
  AddField("enchant_word2", enchant + 0x8, 0);
  AddField("enchant_count", enchant + 0xC, 0);
  AddField("enchant_slot1", enchant + 0x10, 0);
  AddField("enchant_slot2", enchant + 0x14, 0);
  AddField("enchant_slot3", enchant + 0x18, 0);
  AddField("enchant_slot4", enchant + 0x1C, 0);
  AddField("enchant_slot5", enchant + 0x20, 0);

  // 00C5FC20 -> 1E8 -> 4 -> 104 holds the slot list's address; the list
  // holds six item-record addresses at +4 .. +18.
  uint32_t s1 = Follow(player + 0x1E8);
  uint32_t s2 = Follow(s1 + 0x4);
  uint32_t list = Follow(s2 + 0x104);
  AddField("sapling_list_head", list + 0x0, 0);
  static const char* const kSaplingNames[6] = {"sapling_item1", "sapling_item2",
                                               "sapling_item3", "sapling_item4",
                                               "sapling_item5", "sapling_item6"};
  for (uint32_t slot = 0; slot < 6; ++slot) {
    uint32_t item = Follow(list + 4 + 4 * slot);
    AddField(kSaplingNames[slot], item + 0x164, 0);
  }
}

std::wstring FieldLine(const Field& field) {
  wchar_t line[160];
  if (field.kind == FieldKind::Float) {
    float value;
    std::memcpy(&value, FromGame(field.address), 4);
    swprintf(line, 160, L"%-18hs 0x%08X  %g", field.name, field.address,
             static_cast<double>(value));
  } else {
    int32_t value = static_cast<int32_t>(Load(field.address));
    swprintf(line, 160, L"%-18hs 0x%08X  %d", field.name, field.address, value);
  }
  return line;
}

constexpr UINT_PTR kRefreshTimer = 1;

LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetTimer(window, kRefreshTimer, 250, nullptr);
      return 0;
    case WM_TIMER:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      HGDIOBJ oldFont = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
      TEXTMETRICW metrics;
      GetTextMetricsW(dc, &metrics);
      int y = 4;
      for (const Field& field : g_fields) {
        std::wstring line = FieldLine(field);
        TextOutW(dc, 6, y, line.c_str(), static_cast<int>(line.size()));
        y += metrics.tmHeight;
      }
      SelectObject(dc, oldFont);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      KillTimer(window, kRefreshTimer);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool CreateGameWindow(HINSTANCE instance) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = GameWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"IWorldPcStandIn";
  if (!RegisterClassW(&windowClass)) return false;
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"iworldpc (stand-in game)",
                                WS_OVERLAPPEDWINDOW, 760, 40, 420, 480, nullptr, nullptr,
                                instance, nullptr);
  if (!window) return false;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  return true;
}

}  // namespace

int main() {
  HMODULE module = GetModuleHandleW(nullptr);
  g_moduleBase = reinterpret_cast<uintptr_t>(module);

  uintptr_t start = reinterpret_cast<uintptr_t>(g_imageMemory);
  uintptr_t end = start + kImageMemorySize;
  bool headsInside = start <= g_moduleBase + kFirstHead && g_moduleBase + kLastHeadEnd <= end;
  // The game's pointers are 32 bits wide: every record must lie below 4 GiB.
  bool below4GiB = end <= 0xFFFFFFFFu;
  if (!headsInside || !below4GiB) {
    std::fprintf(stderr,
                 "stand-in game: image memory 0x%llx..0x%llx does not hold the chain heads of "
                 "module base 0x%llx\n",
                 static_cast<unsigned long long>(start), static_cast<unsigned long long>(end),
                 static_cast<unsigned long long>(g_moduleBase));
    return 3;
  }

  LayOutChains();

  // The records must keep clear of the chain heads, or a head would be
  // overwritten by a field.
  uintptr_t recordsBegin = start + kRecordsStart;
  uintptr_t recordsEnd = recordsBegin + g_recordsUsed * kRecordSpacing;
  if (!(recordsEnd <= g_moduleBase + kFirstHead || recordsBegin >= g_moduleBase + kLastHeadEnd) ||
      recordsEnd > end) {
    std::fprintf(stderr, "stand-in game: records overlap the chain heads\n");
    return 3;
  }

  std::printf("module_base=0x%08X\n", static_cast<uint32_t>(g_moduleBase));
  for (const Field& field : g_fields) std::printf("%s=0x%08X\n", field.name, field.address);
  std::printf("ready\n");
  std::fflush(stdout);

  // Without a display there is no window; the memory still serves the tests.
  if (!CreateGameWindow(module)) {
    for (;;) Sleep(1000);
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
