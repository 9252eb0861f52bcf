/*
 * Checks rules for hidden files as plain functions from input to result: the text form of a file
 * list and its reading back, the attrib command line for one path, and the left edge of the file
 * picker. The command tests also pass a code page, because whether the byte 0x5C is a backslash
 * depends on the byte before it. Only the command's text is compared; nothing is run.
 */
#include "app/HiddenFileRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FakeCodePages.h"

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

// CR LF together is one break, while LF CR and CR CR are two and leave an empty entry between
// them. The texts with a NUL need the s suffix: a plain literal would be taken as a char pointer
// and end at the NUL, so the bytes behind it would never reach the function.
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
  // An empty list and an empty entry must stay apart: the first is saved as no text at all, the
  // second as a bare CR LF. An entry that itself held a CR, LF or NUL would not come back whole.
  const TEntries lists[] = {{}, {"C:\\a"}, {"C:\\a", "", "C:\\a", "D:\\x y\\z"}};
  for (const auto& entries : lists)
    EXPECT_EQ(FileListEntries(FileListText(entries)), entries);
}

const std::string SystemFolder = "C:\\WINDOWS\\system32";

struct TAttribCase {
  const char* Name;
  std::string Path;
  std::string Argument; // as written on the command line, quotes included
};

// The flag false sets hidden and system, true clears them. A system folder that already ends in a
// backslash gets no second one before attrib.exe.
TEST(AttribCommandTest, TheSystemAttribSetsOrClearsBothAttributesOnOneQuotedPath) {
  TDoubleByteCodePage codePage;
  EXPECT_EQ(AttribCommandLine(SystemFolder, false, "C:\\My Files\\a b.txt", codePage),
            "\"C:\\WINDOWS\\system32\\attrib.exe\" +h +s \"C:\\My Files\\a b.txt\"");
  EXPECT_EQ(AttribCommandLine(SystemFolder, true, "C:\\My Files\\a b.txt", codePage),
            "\"C:\\WINDOWS\\system32\\attrib.exe\" -h -s \"C:\\My Files\\a b.txt\"");
  EXPECT_EQ(AttribCommandLine("D:\\", true, "C:\\a", codePage),
            "\"D:\\attrib.exe\" -h -s \"C:\\a\"");
}

TEST(AttribCommandTest, TheArgumentNamesExactlyTheEntry) {
  using namespace std::string_literals;
  // Under the usual argument parsing a backslash right before the closing quote escapes that
  // quote, so final ones are dropped. A root cannot lose its backslash, since D: alone means the
  // drive's current folder; there it is doubled, which parses back to one.
  const TAttribCase cases[] = {
      {"plain", "C:\\a.txt", "\"C:\\a.txt\""},
      {"no shell meaning inside quotes", "C:\\a&b|c%PATH%^!", "\"C:\\a&b|c%PATH%^!\""},
      {"a final backslash is dropped", "C:\\My Files\\dir\\", "\"C:\\My Files\\dir\""},
      {"every final backslash is dropped", "C:\\dir\\\\\\", "\"C:\\dir\""},
      {"share", "\\\\srv\\share\\", "\"\\\\srv\\share\""},
      {"drive root keeps its backslash, doubled", "D:\\", "\"D:\\\\\""},
      {"root of the current drive", "\\", "\"\\\\\""},
      {"drive without a backslash stays as it is", "D:", "\"D:\""},
      {"0x5C as second byte is no backslash", "C:\\\xB1\xED\\\x81\x5C",
       "\"C:\\\xB1\xED\\\x81\x5C\""},
      {"a real backslash after it is", "C:\\\x81\x5C\\", "\"C:\\\x81\x5C\""},
      {"a blank at the start is no switch", " /S", "\" /S\""},
      {"a switch character later is none", "C:\\a-b+c/d", "\"C:\\a-b+c/d\""},
  };
  TDoubleByteCodePage codePage;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(AttribCommandLine(SystemFolder, false, c.Path, codePage),
              "\"C:\\WINDOWS\\system32\\attrib.exe\" +h +s " + c.Argument);
  }
}

TEST(AttribCommandTest, InASingleByteCodePageAFinalBackslashIsOne) {
  TSingleByteCodePage codePage;
  // The same two bytes as in the double-byte cases, but here 0x81 is a character of its own, so
  // 0x5C is a real backslash and is dropped.
  EXPECT_EQ(AttribCommandLine(SystemFolder, true, "C:\\\x81\x5C", codePage),
            "\"C:\\WINDOWS\\system32\\attrib.exe\" -h -s \"C:\\\x81\"");
}

TEST(AttribCommandTest, NoCommandWhereAttribWouldActOnAnythingElse) {
  using namespace std::string_literals;
  // These paths are refused, not repaired, for setting and clearing alike. A switch character
  // counts only as the first byte: "/S" is refused here, while " /S" and "C:\a-b+c/d" pass in the
  // table above.
  const std::pair<const char*, std::string> paths[] = {
      {"empty: the whole current folder", ""},
      {"wildcard ?", "C:\\a?b"},
      {"wildcard *", "C:\\*.txt"},
      {"a lone wildcard", "?"},
      {"quote", "C:\\a\" & del C:\\x \""},
      {"quote alone", "\""},
      {"NUL", "C:\\a\0\" /s"s},
      {"switch /", "/S"},
      {"switch +", "+r"},
      {"switch -", "-h"},
      {"lead byte without its second byte", "C:\\a\x81"},
  };
  TDoubleByteCodePage codePage;
  for (const auto& [name, path] : paths) {
    SCOPED_TRACE(name);
    EXPECT_EQ(AttribCommandLine(SystemFolder, false, path, codePage), std::nullopt);
    EXPECT_EQ(AttribCommandLine(SystemFolder, true, path, codePage), std::nullopt);
  }
  EXPECT_EQ(AttribCommandLine("", false, "C:\\a", codePage), std::nullopt)
      << "without a system folder the command would be looked up";
}

struct TPlacementCase {
  const char* Name;
  int ScreenWidth, MainLeft, MainWidth, PickerWidth;
  int ExpectedLeft;
};

// The picker starts at MainLeft + MainWidth if it then ends within the screen, else at MainLeft -
// MainWidth. With 100 and 223 it starts at 323: 323 + 957 = 1280 still fits, 958 does not and
// gives 100 - 223 = -123. The result is not clamped at zero.
TEST(FilePickerPlacementTest, RightOfTheMainWindowWhenItFitsElseShiftedLeftByTheMainWidth) {
  const TPlacementCase cases[] = {
      {"room to spare", 1280, 100, 223, 271, 323},
      {"right edge exactly on the screen's edge", 1280, 100, 223, 957, 323},
      {"one pixel too wide", 1280, 100, 223, 958, -123},
      {"main window near the left edge lies past it", 1024, 10, 223, 900, -213},
      {"main window at the right edge", 1024, 801, 223, 271, 578},
      {"a main window of another width", 1024, 700, 300, 271, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FilePickerLeft(c.ScreenWidth, c.MainLeft, c.MainWidth, c.PickerWidth),
              c.ExpectedLeft);
  }
}

} // namespace
