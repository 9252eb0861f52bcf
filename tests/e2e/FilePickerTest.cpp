// The file picker as a user works it: opened from the files page's refresh button beside
// the main window; the header's second click sorts descending, so that a folder read
// afterwards lists its files first; a real click on an entry's check box hides it at
// once with the system's attrib.exe (a recording stand-in here), started without a
// console window, and lists it on the files page; unchecking unhides it and drops it;
// the list is in System.ini after the close.

#include <windows.h>

#include <commctrl.h>

#include <filesystem>

#include "Files.h"
#include "KestrovaneTest.h"
#include "PickerView.h"
#include "Screenshot.h"
#include "StandIns.h"

namespace kve2e {
namespace {

// Sorted descending, it comes first among the folders of C:\, right below the drive.
const std::wstring Folder = L"C:\\~kv e2e";
const int FolderEntries = 3; // b.txt, a b.txt, sub in descending order
const std::wstring ABTxt = L"C:\\~kv e2e\\a b.txt";
const std::wstring BTxt = L"C:\\~kv e2e\\b.txt";
const std::wstring Sub = L"C:\\~kv e2e\\sub";
// C:\~kv e2e\a b.txt and C:\~kv e2e\sub with their breaks.
const std::string WrittenBack = "[system]\r\nFile=433A5C7E6B76206532655C6120622E7478740D0A"
                                "433A5C7E6B76206532655C7375620D0A\r\n";

std::vector<std::wstring> Drives() {
  wchar_t strings[512] = {};
  ::GetLogicalDriveStringsW(512, strings);
  std::vector<std::wstring> drives;
  for (const wchar_t* drive = strings; *drive; drive += wcslen(drive) + 1)
    drives.push_back(drive);
  return drives;
}

class FilePickerTest : public KestrovaneTest {
protected:
  void SetUp() override {
    ASSERT_EQ(FAttrib.Error(), "") << "the stand-in could not be put in place";
    RemoveFolder(); // left by a run that stopped early
    ASSERT_TRUE(::CreateDirectoryW(Folder.c_str(), nullptr))
        << "CreateDirectory failed, error " << ::GetLastError();
    ::CreateDirectoryW(Sub.c_str(), nullptr);
    for (const std::wstring& file : {ABTxt, BTxt})
      ::CloseHandle(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_NO_FATAL_FAILURE(StartKestrovane());
  }

  void TearDown() override {
    KestrovaneTest::TearDown();
    RemoveFolder();
  }

  static void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(Folder), ignored);
  }

  // Where C:\ lies once the header has sorted descending: the drives in reverse order.
  // The test needs every drive fixed, so that all sort as folders.
  void FindDriveC(int& top) {
    std::vector<std::wstring> drives = Drives();
    int index = -1;
    for (size_t i = 0; i < drives.size(); ++i) {
      ASSERT_EQ(::GetDriveTypeW(drives[i].c_str()), static_cast<UINT>(DRIVE_FIXED))
          << Utf8(drives[i]) << " is no fixed drive";
      if (drives[i] == L"C:\\")
        index = static_cast<int>(drives.size() - 1 - i);
    }
    ASSERT_GE(index, 0) << "no drive C:";
    top = index * DriveRowHeight;
  }

  // The test's folder must come first below C:\ and all of C:\ fit in the rows' window.
  void ExpectCFitsWithTheFolderFirst(int cTop, HWND rows) {
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW(L"C:\\*", &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << "cannot read C:\\";
    int entries = 0;
    do {
      std::wstring name = found.cFileName;
      if (name == L"." || name == L"..")
        continue;
      ++entries;
      if (L"C:\\" + name == Folder)
        continue;
      EXPECT_TRUE((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name[0] < L'~')
          << "C:\\ holds " << Utf8(name) << ", which a descending sort puts first";
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    RECT client{};
    ::GetClientRect(rows, &client);
    ASSERT_LE(cTop + DriveRowHeight + (entries + FolderEntries) * RowHeight, client.bottom)
        << "C:\\ has " << entries << " entries: too many to show without scrolling";
  }

  std::vector<std::wstring> Listed() { return ListBoxItems(View().FilesList()); }

  TSystemFolderStandIn FAttrib{L"attrib.exe"};
  TStartRecord FStarts{Program().Folder() + L"\\starts.txt"};
};

TEST_F(FilePickerTest, ChecksInTheSortedTreeHideAndUnhideWithAttribAndFillTheFilesPage) {
  ASSERT_TRUE(View().ShowPage(2));
  DWORD program = Program().Process().Id();
  HANDLE process = Program().Process().Handle();
  ASSERT_TRUE(ClickMiddleUntil(View().RefreshButton(), [&] {
    return TPickerView(program, process).Shown();
  })) << "no file picker after a click on the refresh button";
  TPickerView picker(program, process);
  RECT main{}, own{};
  ::GetWindowRect(Main(), &main);
  ::GetWindowRect(picker.Dialog(), &own);
  EXPECT_EQ(own.left, main.right) << "the picker stands right of the main window";
  EXPECT_EQ(own.top, main.top) << "the picker's top";

  TRemoteHeader header = picker.Header();
  ASSERT_TRUE(ClickUntil(header.Handle(), Middle(header.ItemRect(0)),
                         [&] { return (header.Format(0) & HDF_SORTUP) != 0; }))
      << "the first click on the header: format " << header.Format(0);
  ASSERT_TRUE(ClickUntil(header.Handle(), Middle(header.ItemRect(0)),
                         [&] { return (header.Format(0) & HDF_SORTDOWN) != 0; }))
      << "the second click on the header: format " << header.Format(0);

  // The tree shows no sign of an expansion outside; a click after it is handled after it.
  HWND rows = picker.Rows();
  int cTop = 0;
  ASSERT_NO_FATAL_FAILURE(FindDriveC(cTop));
  ASSERT_NO_FATAL_FAILURE(ExpectCFitsWithTheFolderFirst(cTop, rows));
  ASSERT_TRUE(ClickAt(rows, TPickerView::ButtonOf(0, cTop, cTop + DriveRowHeight)))
      << "the pointer never got onto the button of C:\\";
  int folderTop = cTop + DriveRowHeight;
  ASSERT_TRUE(ClickAt(rows, TPickerView::ButtonOf(1, folderTop, folderTop + RowHeight)))
      << "the pointer never got onto the button of " << Utf8(Folder);

  struct TCheckCase {
    int Row; // in the folder, descending: b.txt, a b.txt, sub
    const char* CommandLine;
    std::vector<std::wstring> Listed;
  };
  const TCheckCase checks[] = {
      {1, "\"C:\\windows\\system32\\attrib.exe\" +h +s \"C:\\~kv e2e\\a b.txt\"", {ABTxt}},
      {2, "\"C:\\windows\\system32\\attrib.exe\" +h +s \"C:\\~kv e2e\\sub\"", {ABTxt, Sub}},
      {0, "\"C:\\windows\\system32\\attrib.exe\" +h +s \"C:\\~kv e2e\\b.txt\"", {ABTxt, Sub, BTxt}},
      {0, "\"C:\\windows\\system32\\attrib.exe\" -h -s \"C:\\~kv e2e\\b.txt\"", {ABTxt, Sub}},
  };
  for (size_t i = 0; i < std::size(checks); ++i) {
    const TCheckCase& check = checks[i];
    SCOPED_TRACE("click " + std::to_string(i + 1));
    int top = folderTop + RowHeight * (1 + check.Row);
    // One start at a time, so that the record keeps their order.
    ASSERT_TRUE(
        ClickUntil(rows, TPickerView::CheckBoxOf(2, top, top + RowHeight),
                   [&] { return FStarts.Starts().size() == i + 1 && Listed() == check.Listed; }))
        << "the files page: " << Describe(Listed()) << ", expected " << Describe(check.Listed)
        << "; starts of attrib.exe: " << FStarts.Starts().size() << ", expected " << i + 1;
  }
  std::string error;
  EXPECT_TRUE(KeepScreenshot(picker.Dialog(), "file-picker.bmp", EffectTimeoutMs, error)) << error;
  std::vector<TStart> starts = FStarts.WaitForStarts(std::size(checks), program);
  ASSERT_EQ(starts.size(), std::size(checks)) << "starts of attrib.exe";
  for (size_t i = 0; i < starts.size(); ++i) {
    SCOPED_TRACE("start " + std::to_string(i + 1));
    EXPECT_TRUE(starts[i].Program == SystemFolder() + "attrib.exe" ||
                starts[i].Program == "c:\\windows\\syswow64\\attrib.exe")
        << "started " << starts[i].Program << ", not the system folder's attrib.exe";
    EXPECT_EQ(starts[i].CommandLine, checks[i].CommandLine);
    EXPECT_EQ(starts[i].ShowState, "0") << "attrib.exe was started to show its console";
  }

  ASSERT_TRUE(ClickMiddleUntil(picker.OkButton(), [&] { return !::IsWindow(picker.Dialog()); }))
      << "its OK button left the picker open";
  ASSERT_TRUE(Program().CloseAndWait(ExitTimeoutMs))
      << "still running " << ExitTimeoutMs << " ms after WM_CLOSE";
  EXPECT_EQ(ReadFileBytes(SettingsPath()), WrittenBack) << "System.ini after the close";
}

} // namespace
} // namespace kve2e
