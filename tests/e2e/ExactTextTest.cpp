// Paths as users have them: Kestrovane.exe in a folder with a Chinese name finds its
// System.ini there, and the stored list of hidden files comes back from a start and a
// close byte for byte, also the paths that code page 936 cannot decode.

#include "Files.h"
#include "KestrovaneTest.h"
#include "ui/Text.h"

namespace kve2e {
namespace {

// The list text in small hex digits; the program writes capitals, so that the value
// shows that the close wrote to this very file.
const std::string StoredList = "433a5cd6d0cec45ccec4bcfe2e7478740d0a" // C:\中文\文件.txt
                               "433a5c61810d0a"                       // C:\a and a lead byte alone
                               "433a5c81302e7478740d0a"               // C:\ 0x81 0x30 .txt
                               "433a5c800d0a"                         // C:\€
                               "433a5cff2e7478740d0a"                 // C:\ 0xFF .txt
                               "443a5cb2e2cad49c5c5c8130ff802061810d0a"; // D:\测试淺\ and all
const std::string ListWrittenBack = "433A5CD6D0CEC45CCEC4BCFE2E7478740D0A"
                                    "433A5C61810D0A"
                                    "433A5C81302E7478740D0A"
                                    "433A5C800D0A"
                                    "433A5CFF2E7478740D0A"
                                    "443A5CB2E2CAD49C5C5C8130FF802061810D0A";

// Ctrl+Y in place of Alt+X shows that the settings were read from the file.
std::string SettingsText(const std::string& fileValue) {
  return "[system]\r\nHideAllHelp=17\r\nHideAllWord=89\r\nFile=" + fileValue + "\r\n";
}

struct TFolder {
  const char* Case;
  const char* Name;    // UTF-8
  const char* Program; // UTF-8
};

void PrintTo(const TFolder& folder, std::ostream* out) {
  *out << folder.Case;
}

class ExactTextTest : public KestrovaneTest, public ::testing::WithParamInterface<TFolder> {};

TEST_P(ExactTextTest, StartsFromAChineseFolderAndKeepsTheStoredPathsByteForByte) {
  ASSERT_TRUE(Program().UseFolderNamed(Utf8ToWide(GetParam().Name), Utf8ToWide(GetParam().Program)))
      << "cannot make the folder " << GetParam().Name << ", error " << ::GetLastError();
  std::wstring settings = SettingsPath();
  ASSERT_TRUE(WriteFileBytes(settings, SettingsText(StoredList))) << "could not write System.ini";

  ASSERT_NO_FATAL_FAILURE(StartKestrovane());
  EXPECT_TRUE(TextIs(ControlText(View().HotKeyLabel()), "Ctrl + Y :显示/还原自己"))
      << "the hot-key label: System.ini was not read";
  std::vector<std::wstring> entries = ListBoxItems(View().FilesList());
  ASSERT_EQ(entries.size(), 6u) << "entries on the files page: " << Describe(entries);
  EXPECT_TRUE(TextIs(entries[0], "C:\\中文\\文件.txt"));

  ASSERT_TRUE(Program().CloseAndWait(ExitTimeoutMs)) << "Kestrovane.exe did not end after WM_CLOSE";
  EXPECT_EQ(ReadFileBytes(settings), SettingsText(ListWrittenBack));
}

// In code page 936 the last character of 测试淺 has 0x5C as its second byte; in the
// program's own name such a byte comes after the folder's last backslash.
INSTANTIATE_TEST_SUITE_P(
    Folders, ExactTextTest,
    ::testing::Values(TFolder{"Chinese", "隐藏文件", "Kestrovane.exe"},
                      TFolder{"EndingInSecondByte5C", "测试淺", "Kestrovane.exe"},
                      TFolder{"ProgramNameWithSecondByte5C", "测试淺", "淺Kestrovane.exe"}),
    [](const auto& info) { return std::string(info.param.Case); });

} // namespace
} // namespace kve2e
