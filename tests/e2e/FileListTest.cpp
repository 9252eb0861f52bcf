// The hidden-file list as a user keeps it across runs: a long list in System.ini comes
// through a start and a close of the program unchanged.

#include <string>

#include "KestrovaneTest.h"
#include "settings/uIniFileMgr.h"

namespace kve2e {
namespace {

const int EntryCount = 2500;

// 2,500 entries of 40 bytes with their breaks: 100,000 bytes of list text, with blanks,
// Chinese characters and one whose second byte is 0x5C in every path.
std::string LongListText() {
  std::string text;
  for (int i = 0; i < EntryCount; ++i) {
    std::string number = std::to_string(100000 + i).substr(1);
    text += "C:\\Kv Files\\\xB2\xE2\xCA\xD4\x81\x5C\\entry " + number + "xxxx.txt\r\n";
  }
  return text;
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0;
  BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
  return ok && written == bytes.size();
}

std::string ReadWholeFile(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return "";
  std::string bytes(::GetFileSize(file, nullptr), '\0');
  DWORD got = 0;
  ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  ::CloseHandle(file);
  bytes.resize(got);
  return bytes;
}

class FileListTest : public KestrovaneTest {};

TEST_F(FileListTest, AListOf100000BytesSurvivesAStartAndACloseByteForByte) {
  const std::string list = LongListText();
  ASSERT_EQ(list.size(), 100000u);
  // As the profile functions write it, so that an unchanged list rewrites the same bytes.
  const std::string settings = "[system]\r\nFile=" + BytesToHexText(list) + "\r\n";
  const std::wstring settingsFile = Program().Folder() + L"\\System.ini";
  ASSERT_TRUE(WriteWholeFile(settingsFile, settings)) << "could not write System.ini";

  ASSERT_NO_FATAL_FAILURE(StartKestrovane());
  HWND files = nullptr;
  for (HWND box : DescendantsOfClass(Main(), L"ListBox"))
    files = box;
  ASSERT_NE(files, nullptr) << "no list box on the files page";
  EXPECT_EQ(SendBounded(files, LB_GETCOUNT), EntryCount) << "entries on the files page";

  ASSERT_TRUE(Program().CloseAndWait(ExitTimeoutMs))
      << "still running " << ExitTimeoutMs << " ms after WM_CLOSE";
  EXPECT_EQ(Program().Process().ExitCode(), 0u);
  const std::string after = ReadWholeFile(settingsFile);
  EXPECT_EQ(after.size(), settings.size()) << "bytes of System.ini after the close";
  EXPECT_TRUE(after == settings) << "System.ini changed: it begins " << after.substr(0, 80)
                                 << " and ends "
                                 << after.substr(after.size() > 80 ? after.size() - 80 : 0);
}

} // namespace
} // namespace kve2e
