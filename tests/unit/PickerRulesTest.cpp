/*
 * Checks the file picker's rules as functions over plain values: paths, drives, node order, header
 * clicks, search masks and the drawing of names. What would otherwise come from the system is
 * handed in by the test: the code page, the search for a file and the measuring of text. That lets
 * some tests count the calls made as well as check the result. Paths are byte strings, so the path
 * functions take the code page to tell a real backslash, colon or letter from the second byte of a
 * character.
 */
#include "filepicker/PickerRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Code page 936: bytes 0x81 to 0xFE lead a double-byte character, whose second byte
// may be 0x5C, the backslash.
class TGbkCodePage : public platform::ICodePage {
public:
  bool IsLeadByte(unsigned char byte) const override { return byte >= 0x81 && byte <= 0xFE; }
};

const TGbkCodePage Gbk;
// A character whose second byte is a backslash.
const std::string EndsIn5C = "\x81\x5C";

struct TPathCase {
  std::string Path;
  std::string WithBackslash;
  std::string WithoutBackslash;
};

// The path has to be read from its start, because its last byte alone cannot tell the two cases
// apart. "C:\" followed by 0x81 0x5C ends in a backslash byte that is half a character, so one is
// added and none removed. Removal also takes the backslash of a root, giving "C:", and an empty
// path gains one.
TEST(PickerPathTest, BackslashAddedAndRemovedOnlyWhereItStandsAlone) {
  const TPathCase cases[] = {
      {"", "\\", ""},
      {"C:\\", "C:\\", "C:"},
      {"C:\\x", "C:\\x\\", "C:\\x"},
      {"C:\\x\\", "C:\\x\\", "C:\\x"},
      {"C:\\" + EndsIn5C, "C:\\" + EndsIn5C + "\\", "C:\\" + EndsIn5C},
      {"C:\\" + EndsIn5C + "\\", "C:\\" + EndsIn5C + "\\", "C:\\" + EndsIn5C},
      {"C:\\\xB1\xED", "C:\\\xB1\xED\\", "C:\\\xB1\xED"},
      {"C:\\x\x81", "C:\\x\x81\\", "C:\\x\x81"}, // a lead byte without its second byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Path));
    EXPECT_EQ(AddBackslash(c.Path, Gbk), c.WithBackslash);
    EXPECT_EQ(RemoveBackslash(c.Path, Gbk), c.WithoutBackslash);
  }
}

TEST(PickerPathTest, AnEntryOfAFolderEndingInASecondByte5CGetsItsOwnBackslash) {
  std::string folder = "C:\\" + EndsIn5C;
  EXPECT_EQ(AddBackslash(folder, Gbk) + "a.txt", "C:\\\x81\x5C\\a.txt");
  EXPECT_EQ(NodeDisplayName(AddBackslash(folder, Gbk) + "a.txt", Gbk), "a.txt");
  // The 0x5C byte of the character does not split the path, so the name is both bytes and not an
  // empty string.
  EXPECT_EQ(NodeDisplayName(folder, Gbk), EndsIn5C);
}

struct TNameCase {
  std::string Path;
  std::string LastComponent;
  std::string DisplayName;
};

// The two functions part ways in the row with a trailing backslash: "C:\x\" has an empty last
// component, while the display name leaves that backslash out and gives "x".
TEST(PickerPathTest, TheNameIsTheTextAfterTheLastBackslashOrColon) {
  const TNameCase cases[] = {
      {"C:\\x\\y.txt", "y.txt", "y.txt"},
      {"C:\\x\\", "", "x"},
      {"C:\\x", "x", "x"},
      {"C:y.txt", "y.txt", "y.txt"},
      {"name", "name", "name"},
      {"", "", ""},
      {"C:\\a" + EndsIn5C + "b", "a" + EndsIn5C + "b", "a" + EndsIn5C + "b"},
      {"C:\\\x81:b", "\x81:b", "\x81:b"}, // a colon as second byte separates nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Path));
    EXPECT_EQ(LastPathComponent(c.Path, Gbk), c.LastComponent);
    EXPECT_EQ(NodeDisplayName(c.Path, Gbk), c.DisplayName);
  }
}

TEST(PickerDriveTest, DriveStringsAreWalkedEntryByEntry) {
  // The s suffix keeps the embedded zeros. Built from a plain literal, the string would end at the
  // first zero and hold drive C alone.
  const std::string two = "C:\\\0D:\\\0\0"s;
  EXPECT_EQ(GetDriveString(two, 0), "C:\\");
  EXPECT_EQ(GetDriveString(two, 1), "D:\\");
  EXPECT_EQ(GetDriveString(two, 2), "");
  // An index past the last entry or below zero gives an empty string, as does a string without
  // even a closing zero, so a caller can walk the entries until it gets an empty one.
  EXPECT_EQ(GetDriveString(two, 7), "");
  EXPECT_EQ(GetDriveString(two, -1), "");
  EXPECT_EQ(GetDriveString(""s, 0), "");
  EXPECT_EQ(GetDriveString("\0"s, 1), "");
  const std::string four = "A:\\\0C:\\\0D:\\\0E:\\\0\0"s;
  EXPECT_EQ(GetDriveString(four, 3), "E:\\");
}

TEST(PickerDriveTest, OnlyTheBitsOfDrivesAToZCount) {
  EXPECT_EQ(CountDrives(0), 0);
  EXPECT_EQ(CountDrives(0b11101), 4); // A, C, D, E
  EXPECT_EQ(CountDrives(0x03FFFFFF), 26);
  // These are the six bits above Z, bits 26 to 31.
  EXPECT_EQ(CountDrives(0xFC000000), 0);
}

struct TAskCase {
  TDriveType Type;
  std::string Path;
  bool Expected;
};

// Both the type and the path must pass. In the last row the bytes 0x81 and 'A' form one character,
// so no "A:\" starts there. Its literal is in two pieces because \x81A would be read as a single,
// longer hex escape.
TEST(PickerDriveTest, ShellAttributesOnlyForRemovableAndFixedDrivesOtherThanA) {
  const TAskCase cases[] = {
      {TDriveType::Fixed, "C:\\", true},
      {TDriveType::Removable, "F:\\x", true},
      {TDriveType::Other, "D:\\", false},
      {TDriveType::Removable, "A:\\", false},
      {TDriveType::Removable, "A:\\docs\\a.txt", false},
      {TDriveType::Fixed, "C:\\A:\\", false}, // the search is for the substring
      {TDriveType::Removable, "a:\\", true},  // and respects case
      {TDriveType::Fixed,
       "C:\\\x81"
       "A:\\",
       true}, // an A that is a second byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Path));
    EXPECT_EQ(ShouldAskShellAttributes(c.Type, c.Path, Gbk), c.Expected);
  }
}

struct TCompareCase {
  std::string A;
  std::uint32_t AttributesA;
  std::string B;
  std::uint32_t AttributesB;
  int Sign;
};

// Letters fold to upper case, which the rows with "_" and "[" pin down: "z" becomes 0x5A and comes
// before "[" at 0x5B. Folded to lower case, "Z" would be 0x7A and come after "_" at 0x5F.
TEST(PickerNodeOrderTest, TheComparisonsSign) {
  const TCompareCase cases[] = {
      {"z", SfgaoFolder, "a", 0, -1},    // the folder first, whatever its name
      {"a", 0, "z", SfgaoFolder, 1},     //
      {"a", 0, "A", 0, 0},               // letters fold
      {"a", 0, "a.txt", 0, -1},          // a prefix first
      {"Z", 0, "_", 0, -1},              // 0x5B..0x60 after the letters
      {"z", 0, "[", 0, -1},              //
      {"~", 0, "\x81\x40", 0, -1},       // double-byte bytes after all ASCII
      {"\xB1\xED", 0, "\xB1\xE0", 0, 1}, // and in byte order
      {"\xE1", 0, "\xC1", 0, 1},         // no folding above ASCII
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.A) + " vs " + testing::PrintToString(c.B));
    int order = CompareNodes(c.A, c.AttributesA, c.B, c.AttributesB);
    // Reduces the result to -1, 0 or 1, since only the sign of the comparison is fixed here.
    EXPECT_EQ((order > 0) - (order < 0), c.Sign) << "got " << order;
  }
}

struct THasChildrenCase {
  const char* Name;
  std::uint32_t Attributes;
  bool HoldsAFile;
  bool Expected;
  int Searches;
};

// The callback stands for a disk search, so the number of calls matters as much as the answer. A
// subfolder bit settles the matter without a search, and a node without the folder bit is not
// searched even if the callback would have said yes.
TEST(PickerNodeTest, ChildrenForSubfoldersOrAFolderWithAFile) {
  const THasChildrenCase cases[] = {
      {"subfolders, no search", SfgaoHasSubfolder | SfgaoFolder, false, true, 0},
      {"folder with a file", SfgaoFolder, true, true, 1},
      {"empty folder", SfgaoFolder, false, false, 1},
      {"file", 0x40000000, true, false, 0},
      {"attributes never asked", 0, true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    int searches = 0;
    bool has = NodeHasChildren(c.Attributes, [&] {
      ++searches;
      return c.HoldsAFile;
    });
    EXPECT_EQ(has, c.Expected);
    EXPECT_EQ(searches, c.Searches);
  }
}

// A new header has no sort column (-1) but is already ascending. The first click therefore has to
// set the column and leave the direction alone; flipping at once would start with descending.
TEST(PickerHeaderTest, TheFirstLeftClickSortsAscendingAndEachLaterOneFlips) {
  TTreeHeader header;
  ASSERT_TRUE(ClickHeader(header, 0, true));
  EXPECT_EQ(header.SortColumn, 0);
  EXPECT_EQ(header.SortDirection, TSortDirection::Ascending);
  ASSERT_TRUE(ClickHeader(header, 0, true));
  EXPECT_EQ(header.SortDirection, TSortDirection::Descending);
  ASSERT_TRUE(ClickHeader(header, 0, true));
  EXPECT_EQ(header.SortDirection, TSortDirection::Ascending);
}

TEST(PickerHeaderTest, OnlyTheLeftButtonCounts) {
  TTreeHeader header;
  EXPECT_FALSE(ClickHeader(header, 0, false));
  EXPECT_EQ(header.SortColumn, -1);
  EXPECT_EQ(header.SortDirection, TSortDirection::Ascending);
  ClickHeader(header, 0, true);
  // A refused click must also leave a column that is already sorted as it is.
  EXPECT_FALSE(ClickHeader(header, 0, false));
  EXPECT_EQ(header.SortDirection, TSortDirection::Ascending);
}

struct TMaskCase {
  const char* Name;
  std::uint32_t Attributes;
  std::uint32_t Mask;
  bool Passes;
};

// An entry is dropped when it has a hidden, system, volume or folder bit that the mask lacks. The
// hidden folder 0x12 fails the files-only mask through its 0x10 alone, as that mask lets hidden
// files pass. Other bits, such as read-only, have no say.
TEST(PickerSearchTest, TheMaskSkipsHiddenSystemVolumeAndFolderEntriesItLacks) {
  const TMaskCase cases[] = {
      {"plain file, files only", 0x00, SearchFilesOnly, true},
      {"read-only archive file", 0x21, SearchFilesOnly, true},
      {"hidden system file", 0x06, SearchFilesOnly, true},
      {"folder, files only", 0x10, SearchFilesOnly, false},
      {"hidden folder, files only", 0x12, SearchFilesOnly, false},
      {"volume label, files only", 0x08, SearchFilesOnly, false},
      {"folder, every entry", 0x10, SearchEveryEntry, true},
      {"hidden system folder, every entry", 0x16, SearchEveryEntry, true},
      {"hidden file, mask without hidden", 0x02, 0x00, false},
      {"read-only file, empty mask", 0x01, 0x00, true},
      {"compressed file, empty mask", 0x800, 0x00, true},
  };
  for (const TMaskCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(PassesAttributeMask(c.Attributes, c.Mask), c.Passes);
  }
}

TEST(PickerDriveTest, OnlyTypesTwoAndThreeAreRemovableAndFixed) {
  EXPECT_EQ(DriveTypeOf(2), TDriveType::Removable);
  EXPECT_EQ(DriveTypeOf(3), TDriveType::Fixed);
  for (unsigned other : {0u, 1u, 4u, 5u, 6u})
    EXPECT_EQ(DriveTypeOf(other), TDriveType::Other) << other;
}

TEST(PickerPaintTest, TextColourByFocusThenCompression) {
  // The row is both focused and compressed, which shows that focus is tested first.
  EXPECT_EQ(NameColour(true, SfgaoCompressed), TNameColour::HighlightText);
  EXPECT_EQ(NameColour(true, 0), TNameColour::HighlightText);
  EXPECT_EQ(NameColour(false, SfgaoCompressed), TNameColour::Blue);
  EXPECT_EQ(NameColour(false, SfgaoFolder | SfgaoShare), TNameColour::WindowText);
}

TEST(PickerPaintTest, OverlaySharedWinsOverShortcut) {
  // 0 is a real overlay, so "no overlay" has to be tested as -1.
  EXPECT_EQ(OverlayIndex(SfgaoShare | SfgaoLink), 0);
  EXPECT_EQ(OverlayIndex(SfgaoLink), 1);
  EXPECT_EQ(OverlayIndex(SfgaoCompressed | SfgaoFolder), -1);
}

TEST(PickerPaintTest, NameRectIsNineNarrowerAndOneShorter) {
  // With a margin of 4 the left edge moves in by 4 (50 to 54) and the right by 5 (150 to 145), so
  // 100 becomes 91.
  TTextRect r = NameRect({50, 20, 150, 40}, 4);
  EXPECT_EQ(r.Left, 54);
  EXPECT_EQ(r.Top, 20);
  EXPECT_EQ(r.Right, 145);
  EXPECT_EQ(r.Bottom, 39);
  EXPECT_EQ(r.Width(), 91);
}

// Seven pixels a character: "..." is 21 wide.
int FixedWidth(const std::wstring& text) {
  // Strictly proportional to the length, so the tests can work out the fitting prefix by division.
  return 7 * static_cast<int>(text.size());
}

struct TShortenCase {
  const char* Name;
  std::wstring Text;
  int Width;
  std::wstring Expected;
};

// The prefix of n characters fits while 7n + 21 is at most the width: at 41, two characters take
// 35 and three would take 42. A width of 21 or less gives an empty string rather than a bare
// "...". At least one character is always cut, so the caller must first decide that the name needs
// shortening.
TEST(PickerPaintTest, ShorteningKeepsTheLongestPrefixThatFitsWithTheEllipsis) {
  const TShortenCase cases[] = {
      {"room for no more than \"...\"", L"abcdef", 21, L""},
      {"narrower than \"...\"", L"abcdef", 20, L""},
      {"room for \"...\" but not one character more", L"abcdef", 27, L"..."},
      {"one character and \"...\"", L"abcdef", 28, L"a..."},
      {"between two lengths", L"abcdef", 41, L"ab..."},
      {"as wide as the whole text", L"abcdef", 42, L"abc..."},
      {"never the whole text", L"abcdef", 1000, L"abcde..."},
      {"empty text", L"", 100, L""},
      {"no width", L"abc", 0, L""},
      {"negative width", L"abc", -5, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(ShortenName(c.Text, c.Width, FixedWidth) == c.Expected);
  }
}

TEST(PickerPaintTest, ShorteningMeasuresByBinarySearch) {
  std::wstring name(1000, L'x');
  int measured = 0;
  std::wstring result = ShortenName(name, 3500, [&](const std::wstring& text) {
    ++measured;
    return FixedWidth(text);
  });
  // (3500 - 21) / 7 = 497 characters fit before the dots. Trying the lengths one by one would take
  // hundreds of measurements.
  EXPECT_TRUE(result == std::wstring(497, L'x') + L"...");
  EXPECT_LE(measured, 12); // "..." once, then about log2(1000)
}

struct TFitCase {
  const char* Name;
  int NameWidth;
  std::wstring Expected;
};

// The width of 92 is merely reported, as FixedWidth still measures this name at 91. ShortenName
// then keeps ten characters, because 7 * 10 + 21 = 91 just fits. A test for "at least as wide"
// would wrongly shorten the middle case.
TEST(PickerPaintTest, ANameIsShortenedOnlyWhenStrictlyWiderThanItsRect) {
  // The tree reports the name's width plus twice the text margin; the margin is 4.
  const TTextRect rect = NameRect({0, 0, 100, 20}, 4); // 91 wide
  const std::wstring name = L"abcdefghijklm";          // 13 characters, 91 pixels
  const TFitCase cases[] = {
      {"narrower", 84, name},
      {"exactly as wide", 91, name},
      {"wider", 92, L"abcdefghij..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    int nodeWidth = c.NameWidth + 2 * 4;
    std::wstring drawn = NameNeedsShortening(nodeWidth, 4, rect.Width())
                             ? ShortenName(name, rect.Width(), FixedWidth)
                             : name;
    EXPECT_TRUE(drawn == c.Expected);
  }
}

} // namespace
