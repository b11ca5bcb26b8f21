#include "hyperlink.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls.h"
#include "runtime.h"
#include "test_window.h"

namespace {

TEST(BrowserCommandLine, CutsBeforeThePlaceholderAndQuotesTheAddress) {
  struct Case {
    const char* command;
    const char* address;
    const char* expected;
  } cases[] = {
      {"\"C:\\Program Files\\Browser\\browser.exe\" -url \"%1\"", "https://quorvale.com/",
       "\"C:\\Program Files\\Browser\\browser.exe\" -url \"https://quorvale.com/\""},
      {"C:\\browser.exe %1", "https://tessimon.com/", "C:\\browser.exe \"https://tessimon.com/\""},
      {"C:\\browser.exe -nohome", "https://tessimon.com/",
       "C:\\browser.exe -nohome \"https://tessimon.com/\""},
      {"C:\\browser.exe \"%1\" -extra %1", "https://q.com/", "C:\\browser.exe \"https://q.com/\""},
      {"winebrowser \"%1\"", "https://q.com/a b", "winebrowser \"https://q.com/a b\""},
      // Nothing to run.
      {"", "https://q.com/", ""},
      {"%1", "https://q.com/", ""},
      {"\"%1\"", "https://q.com/", ""},
      {"C:\\browser.exe %1", "", ""},
      // An address that could leave its quotes or the line runs nothing.
      {"C:\\browser.exe %1", "https://q.com/\" --evil", ""},
      {"C:\\browser.exe %1", "https://q.com/\r\ncalc", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BrowserCommandLine(c.command, c.address), c.expected)
        << c.command << " | " << c.address;
}

TEST(BrowserCommandKeys, RegisteredFileClassFirstThenHtmItself) {
  EXPECT_EQ(
      BrowserCommandKeys("htmlfile"),
      (std::vector<std::string>{"htmlfile\\shell\\open\\command", ".htm\\shell\\open\\command"}));
  EXPECT_EQ(BrowserCommandKeys(""), (std::vector<std::string>{".htm\\shell\\open\\command"}));
}

TEST(OpenWebAddress, EmptyAddressOpensNothing) {
  EXPECT_FALSE(OpenWebAddress(""));
}

// Presses on hyperlink boxes of a shown window, with real mouse input. The
// program that the system starts for an address is command_recorder.exe,
// which writes its command line to a log file, one line per run.

// The classes that HKEY_CLASSES_ROOT shows, where the tests register their
// address scheme and page class: the current user's, which Windows merges
// into the classes root. Wine 8 shows only the machine's classes there (and
// ShellExecute finds nothing of the user's), so where a key of the user's
// does not show through, the machine's.
HKEY TestClasses() {
  static const HKEY classes = [] {
    constexpr char kProbe[] = "Marrowick.ClassesProbe";
    HKEY user = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &user, nullptr) == ERROR_SUCCESS) {
      HKEY probe = nullptr;
      bool shown = false;
      if (RegCreateKeyExA(user, kProbe, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &probe, nullptr) ==
          ERROR_SUCCESS) {
        RegCloseKey(probe);
        HKEY seen = nullptr;
        shown = RegOpenKeyExA(HKEY_CLASSES_ROOT, kProbe, 0, KEY_READ, &seen) == ERROR_SUCCESS;
        if (shown) RegCloseKey(seen);
        RegDeleteKeyA(user, kProbe);
      }
      if (shown) return user;
      RegCloseKey(user);
    }
    HKEY machine = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &machine, nullptr);
    return machine;
  }();
  return classes;
}

// Sets a text value of a key of the test classes, the default one when name
// is null, creating the key.
bool SetClassValue(const std::string& path, const char* name, const std::string& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(TestClasses(), path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  const LONG result =
      RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

// Default value of a key under root; nullopt when the key or the value is
// missing.
std::optional<std::string> DefaultValue(HKEY root, const std::string& path) {
  char value[1024] = {};
  DWORD size = sizeof value - 1;
  if (RegGetValueA(root, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return std::string(value);
}

// Default value of a key of the classes root, as the system sees it.
std::optional<std::string> ClassesRootDefault(const std::string& path) {
  return DefaultValue(HKEY_CLASSES_ROOT, path);
}

// A class of the test's own (an address scheme or a file class) whose open
// command runs a program with the address as "%1". Whatever a run that was
// killed left under the same name goes first; the class goes, with all
// below it, when the object does.
class RegisteredClass {
 public:
  RegisteredClass(std::string name, const std::string& program, bool addressScheme)
      : name_(std::move(name)) {
    RegDeleteTreeA(TestClasses(), name_.c_str());
    ok_ = SetClassValue(name_, nullptr, addressScheme ? "URL:Marrowick test" : "Marrowick test") &&
          (!addressScheme || SetClassValue(name_, "URL Protocol", "")) &&
          SetClassValue(name_ + "\\shell\\open\\command", nullptr, "\"" + program + "\" \"%1\"");
  }
  ~RegisteredClass() { RegDeleteTreeA(TestClasses(), name_.c_str()); }
  RegisteredClass(const RegisteredClass&) = delete;
  RegisteredClass& operator=(const RegisteredClass&) = delete;

  // Whether the classes root now shows the command.
  bool Shown() const {
    return ok_ && ClassesRootDefault(name_ + "\\shell\\open\\command").has_value();
  }

 private:
  std::string name_;
  bool ok_ = false;
};

// The default value of a key of the test classes, replaced for a test and
// put back when the object goes: the old value, or no value (and no key,
// when there was none) before. A value equal to the replacement is what a
// killed run left behind and is not put back.
class ReplacedDefault {
 public:
  ReplacedDefault(std::string path, const std::string& value) : path_(std::move(path)) {
    HKEY key = nullptr;
    keyExisted_ = RegOpenKeyExA(TestClasses(), path_.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (keyExisted_) RegCloseKey(key);
    old_ = DefaultValue(TestClasses(), path_);
    if (old_ == value) old_.reset();
    ok_ = SetClassValue(path_, nullptr, value);
  }
  ~ReplacedDefault() {
    if (old_) {
      SetClassValue(path_, nullptr, *old_);
    } else if (!keyExisted_) {
      RegDeleteKeyA(TestClasses(), path_.c_str());
    } else {
      HKEY key = nullptr;
      if (RegOpenKeyExA(TestClasses(), path_.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, nullptr);
        RegCloseKey(key);
      }
    }
  }
  ReplacedDefault(const ReplacedDefault&) = delete;
  ReplacedDefault& operator=(const ReplacedDefault&) = delete;

  bool ok() const { return ok_; }

 private:
  std::string path_;
  bool keyExisted_ = false;
  std::optional<std::string> old_;
  bool ok_ = false;
};

constexpr char kTestScheme[] = "marrowick-test";
constexpr char kRegistered[] = "marrowick-test://press/registered?box=1";
// A scheme that nothing registers: ShellExecute has no handler for it.
constexpr char kUnhandled[] = "marrowick-unhandled://press/fallback?box=2";
constexpr char kPageClass[] = "Marrowick.TestPage";

enum LinkBox : int { kRegisteredBox, kUnhandledBox, kEmptyBox };
constexpr ControlDefinition kLinkControls[] = {
    {"超级链接框1", ControlKind::Hyperlink, 20, 20, 160, 28, "A", {}, nullptr, kRegistered},
    {"超级链接框2", ControlKind::Hyperlink, 20, 70, 160, 28, "B", {}, nullptr, kUnhandled},
    {"超级链接框3", ControlKind::Hyperlink, 20, 120, 160, 28, "C", {}, nullptr, ""},
};
const WindowDefinition kLinkWindow = {"Marrowick", 240, 170, nullptr, kLinkControls};

// Opening an address starts another program, which may take a while.
constexpr unsigned long kOpenDeadlineMs = 15000;

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

class HyperlinkPressTest : public testing::Test {
 protected:
  void SetUp() override {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string folder = std::string(path).substr(0, std::string(path).rfind('\\') + 1);
    recorder_ = folder + "command_recorder.exe";
    ASSERT_NE(GetFileAttributesA(recorder_.c_str()), INVALID_FILE_ATTRIBUTES) << recorder_;
    missingProgram_ = folder + "no-such-browser.exe";
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    log_ = std::string(temp) + "marrowick-link-presses-" + std::to_string(GetCurrentProcessId()) +
           ".log";
    DeleteFileA(log_.c_str());
    SetEnvironmentVariableA("MARROWICK_COMMAND_LOG", log_.c_str());
    // ".htm" always names the test's page class, so an opening that falls
    // back reaches a program of the test, or none, never a real browser.
    page_.emplace(".htm", kPageClass);
    ASSERT_TRUE(page_->ok());
    ASSERT_EQ(ClassesRootDefault(".htm"), kPageClass);

    LoadStartWindow(kLinkWindow);
    window_ = StartWindowHandle();
    ASSERT_NE(window_, nullptr);
    UpdateWindow(window_);
    Pause(100);
  }

  void TearDown() override {
    if (IsWindow(window_)) DestroyWindow(window_);
    PumpMessages();
    scheme_.reset();
    pageClass_.reset();
    page_.reset();
    SetEnvironmentVariableA("MARROWICK_COMMAND_LOG", nullptr);
    DeleteFileA(log_.c_str());
    EXPECT_FALSE(ClassesRootDefault(std::string(kTestScheme) + "\\shell\\open\\command"));
    EXPECT_FALSE(ClassesRootDefault(std::string(kPageClass) + "\\shell\\open\\command"));
    EXPECT_NE(ClassesRootDefault(".htm"), kPageClass);
  }

  // Registers the test scheme with the recorder as its opener.
  void RegisterScheme() {
    scheme_.emplace(kTestScheme, recorder_, true);
    ASSERT_TRUE(scheme_->Shown());
  }

  // Makes the page class, which ".htm" names, open with a program.
  void RegisterPageClass(const std::string& program) {
    pageClass_.reset();
    pageClass_.emplace(kPageClass, program, false);
    ASSERT_TRUE(pageClass_->Shown());
  }

  // A person's press on the middle of a box: the pointer moves there, the
  // left button goes down and, 50 ms later, up.
  static void Press(HWND box) {
    ClickMiddle(box);
    Pause(50);
  }

  std::vector<std::string> Recorded() const {
    std::ifstream file(log_, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  // The recorded command lines once there are at least count of them (or a
  // generous deadline has passed) and a while longer, long enough to see a
  // run that must not come.
  std::vector<std::string> RecordedOnceThereAre(size_t count) const {
    WaitFor([&] { return Recorded().size() >= count; }, kOpenDeadlineMs);
    Pause(1000);
    return Recorded();
  }

  HWND Box(LinkBox box) const { return ControlWindow(box); }

  std::string recorder_, missingProgram_, log_;
  std::optional<ReplacedDefault> page_;
  std::optional<RegisteredClass> scheme_, pageClass_;
  HWND window_ = nullptr;
};

TEST_F(HyperlinkPressTest, PressOpensAnAddressOfARegisteredSchemeOnceAndMarksTheBoxVisited) {
  // The page class has no open command here: only ShellExecute can reach
  // the recorder.
  RegisterScheme();
  HWND box = Box(kRegisteredBox);
  EXPECT_FALSE(HyperlinkVisited(box));
  const std::string opened = Quoted(recorder_) + " " + Quoted(kRegistered);
  for (size_t press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    Press(box);
    EXPECT_EQ(RecordedOnceThereAre(press), std::vector<std::string>(press, opened));
    EXPECT_TRUE(HyperlinkVisited(box));
  }
}

TEST_F(HyperlinkPressTest,
       AddressWithoutHandlerOpensWithTheHtmCommandAndAFailedOpeningIsNotVisited) {
  RegisterPageClass(recorder_);
  // A box without an address does nothing on a press, though a press would
  // find a program to run.
  Press(Box(kEmptyBox));
  HWND box = Box(kUnhandledBox);
  Press(box);
  // The registered command cut before its "%1", a blank, the address in
  // quotes.
  const std::string opened = Quoted(recorder_) + " " + Quoted(kUnhandled);
  EXPECT_EQ(RecordedOnceThereAre(1), std::vector<std::string>{opened});
  EXPECT_TRUE(HyperlinkVisited(box));
  EXPECT_FALSE(HyperlinkVisited(Box(kEmptyBox)));

  // When no route opens the address the box counts as not visited again.
  RegisterPageClass(missingProgram_);
  Press(box);
  EXPECT_TRUE(WaitFor([&] { return !HyperlinkVisited(box); }, kOpenDeadlineMs));
  Pause(1000);
  EXPECT_EQ(Recorded(), std::vector<std::string>{opened});
}

}  // namespace
