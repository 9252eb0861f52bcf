// What the program shows from a System.ini that a user or an older run left: the
// hot-key label and the files page's entries, with the built-in defaults for keys that
// are missing or hold no number, and the file as the close then writes it back. One
// start of the program for each file.

#include "Files.h"
#include "KestrovaneTest.h"

namespace kve2e {
namespace {

struct TStoredCase {
  const char* Case;
  const char* Stored;
  const char* Label; // UTF-8
  std::vector<std::wstring> Entries;
  const char* WrittenBack;
};

void PrintTo(const TStoredCase& stored, std::ostream* out) {
  *out << stored.Case;
}

const TStoredCase StoredCases[] = {
    {"AKeyAloneTakesTheDefaultModifier",
     "[system]\r\nHideAllWord=75\r\n",
     "Alt + K :显示/还原自己",
     {},
     "[system]\r\nHideAllWord=75\r\nFile=\r\n"},
    {"AClearedPairIsNoKeyAndAnEmptyListStaysEmpty",
     "[system]\r\nHideAllHelp=0\r\nHideAllWord=0\r\nFile=\r\n",
     "无快捷键来显示/还原自己",
     {},
     "[system]\r\nHideAllHelp=0\r\nHideAllWord=0\r\nFile=\r\n"},
    {"AValueThatIsNoNumberTakesItsDefaultInAnySectionCase",
     "[SYSTEM]\r\nhideallhelp=17\r\nHideAllWord=88a\r\n",
     "Ctrl + X :显示/还原自己",
     {},
     "[SYSTEM]\r\nhideallhelp=17\r\nHideAllWord=88a\r\nFile=\r\n"},
    // C:\a LF C:\b CR CR LF C:\c NUL D:\d, in small and capital digits, with an odd digit.
    {"HexNumbersAndAListBrokenEveryWay",
     "[system]\r\nHideAllHelp=$10\r\nHideAllWord=0x59\r\n"
     "File=433a5c610a433A5C620d0d0a433a5c6300443a5c644\r\n",
     "Shift + Y :显示/还原自己",
     {L"C:\\a", L"C:\\b", L"", L"C:\\c"},
     "[system]\r\nHideAllHelp=$10\r\nHideAllWord=0x59\r\n"
     "File=433A5C610D0A433A5C620D0A0D0A433A5C630D0A\r\n"},
    {"OnlyTheLow16BitsCountAndALastLineNeedsNoBreak",
     "[system]\r\nHideAllHelp=65553\r\nHideAllWord=X10059\r\nFile=433A5C78\r\n",
     "Ctrl + Y :显示/还原自己",
     {L"C:\\x"},
     "[system]\r\nHideAllHelp=65553\r\nHideAllWord=X10059\r\nFile=433A5C780D0A\r\n"},
    {"APairThatMakesNoHotKeyIsNoKey",
     "[system]\r\nHideAllHelp=20\r\nHideAllWord=88\r\n",
     "无快捷键来显示/还原自己",
     {},
     "[system]\r\nHideAllHelp=20\r\nHideAllWord=88\r\nFile=\r\n"},
};

class SettingsFileTest : public KestrovaneTest,
                         public ::testing::WithParamInterface<TStoredCase> {};

TEST_P(SettingsFileTest, ShowsWhatTheFileHoldsAndWritesTheListBack) {
  const TStoredCase& stored = GetParam();
  ASSERT_TRUE(WriteFileBytes(SettingsPath(), stored.Stored)) << "could not write System.ini";
  ASSERT_NO_FATAL_FAILURE(StartKestrovane());

  EXPECT_TRUE(TextIs(ControlText(View().HotKeyLabel()), stored.Label)) << "the hot-key label";
  std::vector<std::wstring> entries = ListBoxItems(View().FilesList());
  EXPECT_EQ(entries, stored.Entries)
      << "the files page: got " << Describe(entries) << ", expected " << Describe(stored.Entries);

  ASSERT_TRUE(Program().CloseAndWait(ExitTimeoutMs))
      << "still running " << ExitTimeoutMs << " ms after WM_CLOSE";
  EXPECT_EQ(ReadFileBytes(SettingsPath()), stored.WrittenBack) << "System.ini after the close";
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFileTest, ::testing::ValuesIn(StoredCases),
                         [](const auto& info) { return std::string(info.param.Case); });

} // namespace
} // namespace kve2e
