// The hidden-file list as a user keeps it across runs: a long list in System.ini comes
// through a start and a close of the program unchanged.

#include <string>

#include "Files.h"
#include "KestrovaneTest.h"

namespace kve2e {
namespace {

const int EntryCount = 2500;

// 2,500 entries of 40 bytes with their breaks: 100,000 bytes of list text, with blanks,
// Chinese characters and one whose second byte is 0x5C in every path, as the stored hex
// text: "C:\Kv Files\" 测试 0x81 0x5C "\entry " the number "xxxx.txt" CR LF.
std::string LongListHexText() {
  std::string hex;
  for (int i = 0; i < EntryCount; ++i) {
    hex += "433A5C4B762046696C65735C"
           "B2E2CAD4815C"
           "5C656E74727920";
    for (char digit : std::to_string(100000 + i).substr(1))
      hex += std::string("3") + digit;
    hex += "787878782E7478740D0A";
  }
  return hex;
}

class FileListTest : public KestrovaneTest {};

TEST_F(FileListTest, AListOf100000BytesSurvivesAStartAndACloseByteForByte) {
  const std::string hex = LongListHexText();
  ASSERT_EQ(hex.size(), 200000u);
  // As the profile functions write it, so that an unchanged list rewrites the same bytes.
  const std::string settings = "[system]\r\nFile=" + hex + "\r\n";
  const std::wstring settingsFile = SettingsPath();
  ASSERT_TRUE(WriteFileBytes(settingsFile, settings)) << "could not write System.ini";

  ASSERT_NO_FATAL_FAILURE(StartKestrovane());
  HWND files = View().FilesList();
  ASSERT_NE(files, nullptr) << "no list box on the files page";
  EXPECT_EQ(SendBounded(files, LB_GETCOUNT), EntryCount) << "entries on the files page";

  ASSERT_TRUE(Program().CloseAndWait(ExitTimeoutMs))
      << "still running " << ExitTimeoutMs << " ms after WM_CLOSE";
  EXPECT_EQ(Program().Process().ExitCode(), 0u);
  const std::string after = ReadFileBytes(settingsFile);
  EXPECT_EQ(after.size(), settings.size()) << "bytes of System.ini after the close";
  EXPECT_TRUE(after == settings) << "System.ini changed: it begins " << after.substr(0, 80)
                                 << " and ends "
                                 << after.substr(after.size() > 80 ? after.size() - 80 : 0);
}

} // namespace
} // namespace kve2e
