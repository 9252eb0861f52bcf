// The list box's entries as bytes: whatever the code page makes of them, the program
// gets back what it put in, and the search ignores case without mixing up bytes that
// the code page does not decode.

#include <gtest/gtest.h>

#include "app/HiddenFileRules.h"
#include "ui/ListBoxItems.h"

namespace {

using TEntries = std::vector<std::string>;

// Code page 936 as far as the search needs it: lead bytes 0x81 to 0xFE, second bytes
// 0x40 to 0x7E and 0x80 to 0xFE, 0x80 alone (the euro sign), 0xFF undefined. Like the
// system it decodes what it cannot read as "?" and compares the decoded text; it
// ignores the case of A to Z and of the Greek capital and small alpha.
class T936Text final : public IListBoxText {
public:
  bool IsLeadByte(unsigned char byte) const override { return byte >= 0x81 && byte <= 0xFE; }
  bool IsExactText(const std::string& bytes) const override {
    bool exact = true;
    Decoded(bytes, exact);
    return exact;
  }
  bool SameTextIgnoringCase(const std::string& a, const std::string& b) const override {
    bool exact = true;
    return Decoded(a, exact) == Decoded(b, exact);
  }

private:
  // The text with undecodable bytes as "?" and the small letters as capitals.
  std::string Decoded(const std::string& bytes, bool& exact) const {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
      auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0 || byte == 0xFF) {
        exact = false;
        text += '?';
      } else if (IsLeadByte(byte)) {
        auto second = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[++i]) : 0;
        if (second < 0x40 || second == 0x7F || second == 0xFF) {
          exact = false;
          text += '?';
        } else if (byte == 0xA6 && second == 0xC1) { // small alpha
          text += "\xA6\xA1";
        } else {
          text += {static_cast<char>(byte), static_cast<char>(second)};
        }
      } else {
        text += static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte);
      }
    }
    return text;
  }
};

// Paths as System.ini may hold them: valid text and bytes that 936 does not decode.
const TEntries StoredPaths = {
    "C:\\\xD6\xD0\xCE\xC4\\\xCE\xC4\xBC\xFE.txt",           // C:\中文\文件.txt
    "C:\\a\x81",                                            // a lead byte without its second byte
    "C:\\\x81\x30.txt",                                     // a pair 936 does not define
    "C:\\\x80",                                             // the euro sign
    "C:\\\xFF.txt",                                         // undefined
    "D:\\\xB2\xE2\xCA\xD4\x9C\x5C\\\x81\x30\xFF\x80 a\x81", // 测试淺 then all of them
    "",
};

TEntries Entries(const TListBoxItems& items) {
  TEntries entries;
  for (int i = 0; i < items.Count(); ++i)
    entries.push_back(items.Item(i));
  return entries;
}

TEST(ListBoxItemsTest, EveryEntryComesBackByteForByteThroughLoadFindRemoveAndSave) {
  T936Text text;
  TListBoxItems items(text);
  for (const std::string& entry : FileListEntries(FileListText(StoredPaths)))
    items.Add(entry);
  ASSERT_EQ(Entries(items), StoredPaths);

  for (int i = 0; i < items.Count(); ++i)
    EXPECT_EQ(items.FindExact(StoredPaths[static_cast<size_t>(i)]), i) << "entry " << i;

  items.Delete(1);
  TEntries left = StoredPaths;
  left.erase(left.begin() + 1);
  EXPECT_EQ(Entries(items), left);
  EXPECT_EQ(FileListText(Entries(items)), FileListText(left));

  items.Delete(-1);
  items.Delete(items.Count());
  EXPECT_EQ(Entries(items), left) << "deleting outside the list changes nothing";
  items.Clear();
  EXPECT_EQ(items.Count(), 0);
}

TEST(ListBoxItemsTest, ReadingOutsideTheListRaisesTheListIndexError) {
  T936Text text;
  TListBoxItems items(text);
  items.Add("C:\\a");
  try {
    items.Item(1);
    FAIL() << "no error for index 1 of one entry";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "List index out of bounds (1)");
  }
  EXPECT_THROW(items.Item(-1), std::out_of_range);
}

TEST(ListBoxItemsTest, SearchIgnoresCaseButNeverMixesUpUndecodedBytes) {
  struct TCase {
    const char* Name;
    TEntries Listed;
    std::string Query;
    int Expected;
  };
  const TCase cases[] = {
      {"letter case", {"C:\\x", "C:\\My.TXT"}, "c:\\my.txt", 1},
      {"the first of two matches", {"C:\\X", "c:\\x"}, "C:\\x", 0},
      {"valid text compares as the system does", {"C:\\\xA6\xA1"}, "C:\\\xA6\xC1", 0},
      {"no match", {"C:\\a.txt"}, "C:\\a.txt ", -1},
      {"an empty list", {}, "", -1},
      {"another undecoded lead byte", {"C:\\a\x81"}, "C:\\a\x82", -1},
      {"the text the system showed for it", {"C:\\\x81\x30.txt"}, "C:\\?.txt", -1},
      {"another undefined pair", {"C:\\\x81\x30.txt"}, "C:\\\x81\x31.txt", -1},
      {"letters beside undecoded bytes", {"C:\\x\x81", "C:\\AB\xFF"}, "c:\\ab\xFF", 1},
      {"a second byte that looks like a letter", {"\x81\x41\xFF"}, "\x81\x61\xFF", -1},
      {"a pair in undecoded text", {"\xA6\xA1\xFF"}, "\xA6\xC1\xFF", -1},
      {"a longer entry", {"C:\\a\x81"}, "C:\\a", -1},
  };
  for (const TCase& c : cases) {
    T936Text text;
    TListBoxItems items(text);
    for (const std::string& entry : c.Listed)
      items.Add(entry);
    EXPECT_EQ(items.FindExact(c.Query), c.Expected) << c.Name;
  }
}

} // namespace
