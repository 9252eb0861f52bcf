// The files page worked as a user works it: an entry selected with the mouse is unhidden
// with the Delete key or the popup menu after a Yes/No question, and opened with the
// file manager. The system folder's attrib.exe and Explorer.exe are recording stand-ins
// meanwhile, so the exact command lines and the show states they were started with are
// seen: the attribute command shows no console window.

#include "Files.h"
#include "KestrovaneTest.h"
#include "StandIns.h"

namespace kve2e {
namespace {

// C:\kv e2e\a b.txt, C:\kv e2e\sub and C:\kv e2e\a b.txt again, in small digits.
const std::string Stored = "[system]\r\nFile=433a5c6b76206532655c6120622e7478740d0a"
                           "433a5c6b76206532655c7375620d0a"
                           "433a5c6b76206532655c6120622e7478740d0a\r\n";
// What is left, C:\kv e2e\sub, written back in capitals at the close.
const std::string WrittenBack = "[system]\r\nFile=433A5C6B76206532655C7375620D0A\r\n";
const std::string Question = "确定取消路径[C:\\kv e2e\\a b.txt]的隐藏吗";

const char* const HiddenShowState = "0";         // SW_HIDE
const char* const NormalShowState = "1";         // SW_SHOWNORMAL
const wchar_t* const PopupMenuClass = L"#32768"; // the system's class of menus

class FilesPageTest : public KestrovaneTest {
protected:
  void SetUp() override {
    for (const TSystemFolderStandIn* standIn : {&FAttrib, &FExplorer})
      ASSERT_EQ(standIn->Error(), "") << "a stand-in could not be put in place";
    ASSERT_TRUE(WriteFileBytes(SettingsPath(), Stored)) << "could not write System.ini";
    ASSERT_NO_FATAL_FAILURE(StartKestrovane());
    ASSERT_TRUE(View().ShowPage(2));
    FList = View().FilesList();
    ASSERT_NE(FList, nullptr) << "no list box on the files page";
  }

  std::vector<std::wstring> Entries() const { return ListBoxItems(FList); }

  // A real click on the entry, until it is the selected one.
  ::testing::AssertionResult Select(int index) {
    int height = static_cast<int>(SendBounded(FList, LB_GETITEMHEIGHT, 0));
    POINT at{20, index * height + height / 2};
    return ClickUntil(FList, at, [&] { return SendBounded(FList, LB_GETCURSEL) == index; })
           << "; the selected entry is " << SendBounded(FList, LB_GETCURSEL) << ", expected "
           << index;
  }

  // A right click on the selected entry, until the popup menu shows; then the keyboard
  // walks down to the item and chooses it.
  void ChoosePopupItem(int index, int item) {
    int height = static_cast<int>(SendBounded(FList, LB_GETITEMHEIGHT, 0));
    POINT at{20, index * height + height / 2};
    ASSERT_TRUE(ClickUntil(
        FList, at, [&] { return ShownMenu() != nullptr; }, TPress::Right))
        << "no popup menu after a right click";
    for (int i = 0; i <= item; ++i)
      PressChord({}, VK_DOWN);
    EXPECT_TRUE(PressUntil({}, VK_RETURN, [&] { return ShownMenu() == nullptr; }))
        << "Enter left the popup menu open";
  }

  HWND ShownMenu() {
    for (HWND menu : TopLevelWindowsOf(Program().Process().Id(), PopupMenuClass))
      if (::IsWindowVisible(menu))
        return menu;
    return nullptr;
  }

  // Waits for the question, checks it and answers it with a real click on the button.
  void Answer(int button) {
    HWND box = nullptr;
    ASSERT_TRUE(kvtest::PumpUntil(
        [&] { return (box = ShownMessageBox(Program().Process().Id())) != nullptr; },
        EffectTimeoutMs))
        << "no question";
    EXPECT_TRUE(TextIs(kvtest::WindowText(box), "Confirm")) << "the question's caption";
    EXPECT_TRUE(TextIs(MessageBoxText(box), Question)) << "the question";
    ASSERT_TRUE(ClickMiddleUntil(::GetDlgItem(box, button), [&] { return !::IsWindow(box); }))
        << "a click on the answer left the question open";
  }

  void ExpectAttribStart(const TStart& start, const std::string& commandLine) {
    EXPECT_TRUE(start.Program == SystemFolder() + "attrib.exe" ||
                start.Program == "c:\\windows\\syswow64\\attrib.exe")
        << "started " << start.Program << ", not the system folder's attrib.exe";
    EXPECT_EQ(start.CommandLine, commandLine);
    EXPECT_EQ(start.ShowState, HiddenShowState) << "attrib.exe was started to show its console";
  }

  TSystemFolderStandIn FAttrib{L"attrib.exe"};
  // Wine's ShellExecuteA finds "Explorer.exe" in the system folder before the program's
  // own folder and the current one. Wine's desktop is the 64-bit explorer.exe of the
  // real system32, which this 32-bit stand-in never replaces.
  TSystemFolderStandIn FExplorer{L"explorer.exe"};
  TStartRecord FStarts{Program().Folder() + L"\\starts.txt"};
  HWND FList = nullptr;
};

TEST_F(FilesPageTest, DeleteKeyAndPopupMenuUnhideTheSelectedEntryAfterYesAndOpenItWithExplorer) {
  ASSERT_EQ(Entries().size(), 3u) << "entries: " << Describe(Entries());
  DWORD program = Program().Process().Id();

  // No changes nothing; Yes on the third entry removes it alone.
  ASSERT_TRUE(Select(0));
  PressChord({}, VK_DELETE);
  ASSERT_NO_FATAL_FAILURE(Answer(IDNO));
  ASSERT_TRUE(Select(2));
  PressChord({}, VK_DELETE);
  ASSERT_NO_FATAL_FAILURE(Answer(IDYES));
  EXPECT_TRUE(kvtest::PumpUntil([&] { return Entries().size() == 2; }, EffectTimeoutMs));
  EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"C:\\kv e2e\\a b.txt", L"C:\\kv e2e\\sub"}))
      << "after Yes: " << Describe(Entries());
  std::vector<TStart> starts = FStarts.WaitForStarts(1, program);
  ASSERT_EQ(starts.size(), 1u) << "starts after No and Yes";
  ExpectAttribStart(starts[0],
                    "\"C:\\windows\\system32\\attrib.exe\" -h -s \"C:\\kv e2e\\a b.txt\"");

  // "打开文件" passes the path as it stands; Explorer.exe is found in the system folder.
  ASSERT_TRUE(Select(1));
  ASSERT_NO_FATAL_FAILURE(ChoosePopupItem(1, 0));
  starts = FStarts.WaitForStarts(2, program);
  ASSERT_EQ(starts.size(), 2u) << "starts after \"打开文件\"";
  EXPECT_TRUE(starts[1].Program == SystemFolder() + "explorer.exe" ||
              starts[1].Program == "c:\\windows\\syswow64\\explorer.exe")
      << "started " << starts[1].Program << ", not the system folder's explorer.exe";
  EXPECT_EQ(starts[1].CommandLine, "\"C:\\windows\\system32\\Explorer.exe\" C:\\kv e2e\\sub");
  EXPECT_EQ(starts[1].ShowState, NormalShowState);

  // "取消隐藏" asks as Delete does.
  ASSERT_TRUE(Select(0));
  ASSERT_NO_FATAL_FAILURE(ChoosePopupItem(0, 1));
  ASSERT_NO_FATAL_FAILURE(Answer(IDYES));
  EXPECT_TRUE(kvtest::PumpUntil([&] { return Entries().size() == 1; }, EffectTimeoutMs));
  EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"C:\\kv e2e\\sub"}))
      << "after \"取消隐藏\": " << Describe(Entries());
  starts = FStarts.WaitForStarts(3, program);
  ASSERT_EQ(starts.size(), 3u) << "starts after \"取消隐藏\"";
  ExpectAttribStart(starts[2],
                    "\"C:\\windows\\system32\\attrib.exe\" -h -s \"C:\\kv e2e\\a b.txt\"");

  ASSERT_TRUE(Program().CloseAndWait(ExitTimeoutMs))
      << "still running " << ExitTimeoutMs << " ms after WM_CLOSE";
  EXPECT_EQ(ReadFileBytes(SettingsPath()), WrittenBack) << "System.ini after the close";
}

} // namespace
} // namespace kve2e
