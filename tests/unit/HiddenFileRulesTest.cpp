#include "app/HiddenFileRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TEntries = std::vector<std::string>;

TEST(FileListTextTest, EveryEntryIsFollowedByCrLf) {
  EXPECT_EQ(FileListText({}), "");
  EXPECT_EQ(FileListText({"C:\\a.txt"}), "C:\\a.txt\r\n");
  EXPECT_EQ(FileListText({"C:\\a", "D:\\b c"}), "C:\\a\r\nD:\\b c\r\n");
  EXPECT_EQ(FileListText({"C:\\a", "", "C:\\a"}), "C:\\a\r\n\r\nC:\\a\r\n");
}

struct TReadCase {
  const char* Name;
  std::string Text;
  TEntries Expected;
};

TEST(FileListTextTest, ReadingSplitsAtEveryKindOfBreak) {
  using namespace std::string_literals;
  const TReadCase cases[] = {
      {"empty text", "", {}},
      {"CR LF after the last entry adds nothing", "C:\\a\r\nC:\\b\r\n", {"C:\\a", "C:\\b"}},
      {"a last line without a break counts", "C:\\a\r\nC:\\b", {"C:\\a", "C:\\b"}},
      {"lone LF", "C:\\a\nC:\\b\n", {"C:\\a", "C:\\b"}},
      {"lone CR", "C:\\a\rC:\\b\r", {"C:\\a", "C:\\b"}},
      {"LF CR is two breaks", "C:\\a\n\rC:\\b", {"C:\\a", "", "C:\\b"}},
      {"CR CR is two breaks", "C:\\a\r\r", {"C:\\a", ""}},
      {"an empty line inside is an entry", "C:\\a\r\n\r\nC:\\b\r\n", {"C:\\a", "", "C:\\b"}},
      {"a break alone is one empty entry", "\r\n", {""}},
      {"NUL ends the list", "C:\\a\r\nC:\\b\0C:\\c\r\n"s, {"C:\\a", "C:\\b"}},
      {"NUL first gives nothing", "\0C:\\a\r\n"s, {}},
      {"double-byte bytes stay as they are",
       "C:\\\xB1\xED\\\x81\x5C\r\n",
       {"C:\\\xB1\xED\\\x81\x5C"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FileListEntries(c.Text), c.Expected);
  }
}

TEST(FileListTextTest, ASavedListReadsBackTheSame) {
  const TEntries lists[] = {{}, {"C:\\a"}, {"C:\\a", "", "C:\\a", "D:\\x y\\z"}};
  for (const auto& entries : lists)
    EXPECT_EQ(FileListEntries(FileListText(entries)), entries);
}

TEST(AttribCommandTest, BothAttributesTogetherAndThePathAsOneQuotedArgument) {
  EXPECT_EQ(AttribCommandLine(false, "C:\\My Files\\a b.txt"),
            "attrib +h +s \"C:\\My Files\\a b.txt\"");
  EXPECT_EQ(AttribCommandLine(true, "C:\\My Files\\a b.txt"),
            "attrib -h -s \"C:\\My Files\\a b.txt\"");
  EXPECT_EQ(AttribCommandLine(true, "D:\\"), "attrib -h -s \"D:\\\"");
}

TEST(AttribCommandTest, APathThatCouldLeaveItsQuotesIsRefused) {
  using namespace std::string_literals;
  const std::string paths[] = {"C:\\a\" & del C:\\x \"", "\"", "C:\\a\0\" /s"s};
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(AttribCommandLine(false, path).has_value());
    EXPECT_FALSE(AttribCommandLine(true, path).has_value());
  }
}

struct TPlacementCase {
  const char* Name;
  int ScreenWidth, MainLeft, MainWidth, PickerWidth;
  int ExpectedLeft;
};

TEST(FilePickerPlacementTest, RightOfTheMainWindowWhenItFitsElseShiftedLeftByTheMainWidth) {
  const TPlacementCase cases[] = {
      {"room to spare", 1280, 100, 223, 271, 323},
      {"right edge exactly on the screen's edge", 1280, 100, 223, 957, 323},
      {"one pixel too wide", 1280, 100, 223, 958, 100 - 223},
      {"main window near the left edge lies past it", 1024, 10, 223, 900, 10 - 223},
      {"main window at the right edge", 1024, 801, 223, 271, 801 - 223},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FilePickerLeft(c.ScreenWidth, c.MainLeft, c.MainWidth, c.PickerWidth),
              c.ExpectedLeft);
  }
}

} // namespace
