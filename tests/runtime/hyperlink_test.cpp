#include "hyperlink.h"

#include <gtest/gtest.h>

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

}  // namespace
