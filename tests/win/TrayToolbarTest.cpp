// The tray list and the tray page against a real comctl32 toolbar in another process:
// win_tray_fixture.exe, a stand-in taskbar that FindWindowA finds before Wine's own.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "fixtures/TrayFixtureButtons.h"
#include "hiding/uTrayIconHider.h"
#include "platform/win32/Win32ShellToolbar.h"

namespace kvtest {
namespace {

// Upper limit for each wait for a toolbar: the one at the first start and the one after a renewal.
const int FixtureStartMs = 30000;
// Limit of each of the two waits in the destructor, so ending the fixture holds a test up for 10
// seconds at most.
const int FixtureEndMs = 5000;

// The build knows the fixture by its Linux path; Wine maps the Linux root as Z:.
std::wstring FixturePath() {
  // A path such as "/out/tray.exe" becomes "Z:\out\tray.exe". It is then widened byte by byte, so
  // it has to be plain ASCII.
  std::string path = std::string("Z:") + KV_TRAY_FIXTURE;
  std::replace(path.begin(), path.end(), '/', '\\');
  return std::wstring(path.begin(), path.end());
}

HWND FindFixtureToolbar(DWORD process) {
  HWND taskbar = ::FindWindowA("Shell_TrayWnd", nullptr);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(taskbar, &owner);
  // FindWindowA may return Wine's own taskbar, so a window counts only when the given process owns
  // it. The callers poll and take null as "not yet".
  if (!taskbar || owner != process)
    return nullptr;
  HWND pager = ::FindWindowExA(::FindWindowExA(taskbar, nullptr, "TrayNotifyWnd", nullptr), nullptr,
                               "SysPager", nullptr);
  return ::FindWindowExA(pager, nullptr, "ToolbarWindow32", nullptr);
}

// Starts the fixture and waits for its toolbar; ends it at the end, closing its taskbar
// first and terminating it when that is not enough.
class TTrayFixtureProcess {
public:
  // GoogleTest's ASSERT macros cannot be used in a constructor, so a failure is kept in FError and
  // SetUp asserts that the text is empty.
  TTrayFixtureProcess() {
    std::wstring path = FixturePath();
    // The quotes keep a path with spaces in one argument. The string is not const because
    // CreateProcessW may write into the command line it is given.
    std::wstring commandLine = L"\"" + path + L"\" " + std::to_wstring(::GetCurrentProcessId());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &info)) {
      FError = "CreateProcess failed, error " + std::to_string(::GetLastError());
      return;
    }
    ::CloseHandle(info.hThread);
    FProcess.Reset(info.hProcess);
    FId = info.dwProcessId;
    if (!PumpUntil([this] { return (FToolbar = FindFixtureToolbar(FId)) != nullptr; },
                   FixtureStartMs))
      FError = "the fixture's toolbar never came up, or is not the one FindWindowA finds";
  }
  ~TTrayFixtureProcess() {
    if (!FProcess)
      return;
    // When the toolbar never came up, FToolbar is null and no close is posted, so the process is
    // terminated once the first wait runs out. Posting instead of sending keeps a hung fixture
    // from blocking the test.
    if (HWND taskbar = ::GetAncestor(FToolbar, GA_ROOT))
      ::PostMessageW(taskbar, WM_CLOSE, 0, 0);
    // TerminateProcess only starts the ending, hence the second wait: the old taskbar should be
    // gone before the next test looks for its own.
    if (::WaitForSingleObject(FProcess.Get(), FixtureEndMs) != WAIT_OBJECT_0)
      ::TerminateProcess(FProcess.Get(), 1);
    ::WaitForSingleObject(FProcess.Get(), FixtureEndMs);
  }
  TTrayFixtureProcess(const TTrayFixtureProcess&) = delete;
  TTrayFixtureProcess& operator=(const TTrayFixtureProcess&) = delete;

  // Has the fixture replace its taskbar, and waits until the new toolbar is the one
  // found and the old one is gone.
  bool RenewTaskbar() {
    HWND old = FToolbar;
    ::PostMessageW(::GetAncestor(old, GA_ROOT), kvtray::RenewTaskbarMessage, 0, 0);
    return PumpUntil(
        [&] {
          HWND found = FindFixtureToolbar(FId);
          // Both taskbars belong to the same process, so the owner check cannot tell them apart;
          // the old window has to be gone before a search is sure to give the new one. FToolbar
          // changes only on success and still names the old toolbar after a timeout.
          if (!found || found == old || ::IsWindow(old))
            return false;
          FToolbar = found;
          return true;
        },
        FixtureStartMs);
  }

  const std::string& Error() const { return FError; }
  DWORD Id() const { return FId; }
  HWND Toolbar() const { return FToolbar; }
  bool IsHidden(int commandId) const {
    return ::SendMessageA(FToolbar, TB_ISBUTTONHIDDEN, static_cast<WPARAM>(commandId), 0) != 0;
  }

private:
  platform::TKernelHandle FProcess;
  DWORD FId = 0;
  HWND FToolbar = nullptr;
  std::string FError;
};

// Builds the expected "id=text" lines, such as "201=Volume", in table order. Hidden buttons are
// left out, as the list is expected to do.
std::vector<std::string> ShownLines(std::span<const kvtray::TFixtureButton> buttons) {
  std::vector<std::string> lines;
  for (const kvtray::TFixtureButton& button : buttons)
    if (!button.Hidden)
      lines.push_back(std::to_string(button.CommandId) + "=" + button.Text);
  return lines;
}

// The list over the real platform --------------------------------------------------------

class TrayToolbarTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(Fixture.Error(), ""); }

  // GoogleTest makes a new test object for each test, so each one gets its own process with
  // untouched buttons.
  TTrayFixtureProcess Fixture;
  platform::TWin32ShellToolbar Platform;
};

TEST_F(TrayToolbarTest, FindsTheToolbarOfTheShellsProcess) {
  TTrayIconList list(Platform);
  EXPECT_EQ(list.Toolbar(), platform::FromHwnd(Fixture.Toolbar()));
  EXPECT_NE(Fixture.Id(), ::GetCurrentProcessId());
}

TEST_F(TrayToolbarTest, ReadsTheShownButtonsWithTheirTextsAcrossProcesses) {
  // Under another code page the text comparison would fail for a reason that has nothing to do
  // with the list, so the test stops here.
  ASSERT_EQ(::GetACP(), 936u) << "the texts are in code page 936";
  TTrayIconList list(Platform);
  std::vector<std::string> lines;

  list.ReadButtons(lines);

  EXPECT_EQ(lines, ShownLines(kvtray::FixtureButtons));
  EXPECT_TRUE(Fixture.IsHidden(203)) << "reading showed a button the shell had hidden";
}

// The renewed toolbar has two buttons with id 202: each line carries its own button's
// text, so the toolbar was asked by index.
TEST_F(TrayToolbarTest, EachButtonReadsItsOwnTextAlsoWhereTwoShareAnId) {
  ASSERT_TRUE(Fixture.RenewTaskbar()) << "the fixture never made its new taskbar";
  TTrayIconList list(Platform);
  std::vector<std::string> lines;

  list.ReadButtons(lines);

  EXPECT_EQ(lines, ShownLines(kvtray::RenewedButtons));
}

TEST_F(TrayToolbarTest, IconsHideAndShowTheRealButtons) {
  TTrayIconList list(Platform);
  list.Refresh();
  TTrayIcon* volume = list.FindByCommand(201);
  // Command ids are signed. One cut to its unsigned low 16 bits would turn from -205 into 65331
  // and miss the button.
  TTrayIcon* negative = list.FindByCommand(-205);
  ASSERT_NE(volume, nullptr);
  ASSERT_NE(negative, nullptr);

  EXPECT_TRUE(volume->SetVisible(false));
  EXPECT_TRUE(negative->SetVisible(false));
  EXPECT_TRUE(Fixture.IsHidden(201));
  EXPECT_TRUE(Fixture.IsHidden(-205));
  EXPECT_FALSE(Fixture.IsHidden(202)) << "another button changed with them";

  EXPECT_TRUE(volume->SetVisible(true));
  EXPECT_FALSE(Fixture.IsHidden(201));
  EXPECT_TRUE(Fixture.IsHidden(-205));
}

TEST_F(TrayToolbarTest, RefreshShowsWhatTheListHidAndDropsButtonsThatWent) {
  TTrayIconList list(Platform);
  list.Refresh();
  TTrayIcon* network = list.FindByCommand(202);
  ASSERT_NE(network, nullptr);
  // Now two buttons are hidden for different reasons: 202 by the list and 203 by the fixture
  // itself. The refresh has to show the first and leave the second alone.
  network->SetVisible(false);
  // Button indexes count hidden buttons too: "Volume" is the first.
  ASSERT_TRUE(::SendMessageA(Fixture.Toolbar(), TB_DELETEBUTTON, 0, 0));

  list.Refresh();

  EXPECT_FALSE(Fixture.IsHidden(202));
  // The comparison is by pointer: a button that is still there keeps its TTrayIcon object, so
  // pointers taken before a refresh stay usable.
  EXPECT_EQ(list.FindByCommand(202), network);
  EXPECT_EQ(list.FindByCommand(201), nullptr) << "a deleted button stayed listed";
  EXPECT_TRUE(Fixture.IsHidden(203));
}

TEST_F(TrayToolbarTest, DestroyingTheListLeavesHiddenButtonsHidden) {
  {
    // The inner block destroys the list while the fixture still runs, so its toolbar can be asked
    // afterwards. Showing the buttons again is left to the form's FormClose.
    TTrayIconList list(Platform);
    list.Refresh();
    ASSERT_NE(list.FindByCommand(201), nullptr);
    list.FindByCommand(201)->SetVisible(false);
  }
  EXPECT_TRUE(Fixture.IsHidden(201));
}

// The tray page ------------------------------------------------------------------------

class TrayPageTest : public MainWindowFixture {
protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_EQ(Fixture.Error(), "");
  }
  void ShowTrayPage() {
    CreateMainWindow();
    Main->PageControl1->SetActivePageIndex(1);
    Main->PageControl1Change();
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(Main->lstTrayIcons->Handle()) != 0; }));
  }
  // Gives the first row with the id, or null when there is none. Tests call it again after a
  // refresh instead of keeping the row pointer.
  TListItem* RowOf(int commandId) const {
    for (int i = 0; i < Main->lstTrayIcons->Count(); ++i) {
      TListItem* row = Main->lstTrayIcons->Item(i);
      if (row->Data && static_cast<TTrayIcon*>(row->Data)->FCommandId == commandId)
        return row;
    }
    return nullptr;
  }
  // Presses a row at x, in the check box when x is within the first column.
  bool PressRow(int commandId, int x, TButton button = TButton::Left) {
    TListItem* row = RowOf(commandId);
    if (!row)
      return false;
    // The press lands halfway down the row, at x in the list's client coordinates. False comes
    // back for a missing row as well as for a failed click.
    RECT bounds = row->DisplayRect();
    return Click(Main->lstTrayIcons->Handle(), x, (bounds.top + bounds.bottom) / 2, button);
  }
  // The rows' texts, each row expected unchecked.
  std::vector<std::wstring> UncheckedRowTexts() const {
    std::vector<std::wstring> texts;
    for (int i = 0; i < Main->lstTrayIcons->Count(); ++i) {
      TListItem* row = Main->lstTrayIcons->Item(i);
      texts.push_back(row->SubItem(0));
      EXPECT_FALSE(row->Checked()) << "row " << i;
    }
    return texts;
  }
  TTrayIcon* IconOf(int commandId) const {
    TListItem* row = RowOf(commandId);
    return row ? static_cast<TTrayIcon*>(row->Data) : nullptr;
  }

  TTrayFixtureProcess Fixture; // started before the main window, which reads it at once
};

TEST_F(TrayPageTest, ListsTheShownButtonsUncheckedInToolbarOrder) {
  ShowTrayPage();

  // A button with an empty text still gets a row, and "Net=work" has to arrive whole although
  // lines have the form "id=text".
  EXPECT_EQ(UncheckedRowTexts(), (std::vector<std::wstring>{L"Volume", L"Net=work", L"音量", L""}));
  EXPECT_EQ(RowOf(203), nullptr) << "a button the shell had hidden was listed";
}

TEST_F(TrayPageTest, CheckingARowHidesItsButtonAndUncheckingShowsIt) {
  ShowTrayPage();
  ASSERT_NE(RowOf(202), nullptr);

  // At x = 8 the press falls in the check box and toggles the row. The row's check, the icon's
  // FChecked and the button's hidden state then have to agree, which takes some message handling,
  // hence the wait before they are compared.
  ASSERT_TRUE(PressRow(202, 8)) << "the pointer never settled";
  EXPECT_TRUE(PumpUntil([&] { return Fixture.IsHidden(202); })) << "checking left it shown";
  EXPECT_TRUE(RowOf(202)->Checked());
  EXPECT_TRUE(IconOf(202)->FChecked);
  EXPECT_FALSE(Fixture.IsHidden(201));

  ASSERT_TRUE(PressRow(202, 8)) << "the pointer never settled";
  EXPECT_TRUE(PumpUntil([&] { return !Fixture.IsHidden(202); })) << "unchecking left it hidden";
  EXPECT_FALSE(RowOf(202)->Checked());
  EXPECT_FALSE(IconOf(202)->FChecked);
}

TEST_F(TrayPageTest, APressOnTheTextAppliesTheRowsCheckAndOtherButtonsDoNothing) {
  ShowTrayPage();
  TListItem* row = RowOf(201);
  ASSERT_NE(row, nullptr);
  row->SetChecked(true); // not by a left press: the button learns it at the next one

  for (TButton button : {TButton::Right, TButton::Middle}) {
    ASSERT_TRUE(PressRow(201, 100, button)) << "the pointer never settled";
    ::SendMessageW(::GetForegroundWindow(), WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(Fixture.IsHidden(201));
    EXPECT_FALSE(IconOf(201)->FChecked);
  }

  // x = 100 is outside the check box, so the press does not toggle the row. It applies the check
  // set above: FChecked becomes true and the button is hidden.
  ASSERT_TRUE(PressRow(201, 100)) << "the pointer never settled";
  EXPECT_TRUE(PumpUntil([&] { return Fixture.IsHidden(201); }));
  EXPECT_TRUE(IconOf(201)->FChecked);
  EXPECT_TRUE(RowOf(201)->Checked()) << "a press on the text changed the check";
}

TEST_F(TrayPageTest, RefreshKeepsACheckedRowCheckedWithItsButtonHidden) {
  ShowTrayPage();
  ASSERT_TRUE(PressRow(204, 8)) << "the pointer never settled";
  ASSERT_TRUE(PumpUntil([&] { return Fixture.IsHidden(204); }));

  Main->BtnRefreshListClick();

  ASSERT_NE(RowOf(204), nullptr);
  EXPECT_TRUE(RowOf(204)->Checked());
  EXPECT_TRUE(Fixture.IsHidden(204));
  // The four rows include 204, which is hidden now but was hidden through the page. Button 203,
  // hidden by the fixture, still gets no row.
  EXPECT_EQ(Main->lstTrayIcons->Count(), 4);
}

TEST_F(TrayPageTest, ANewTaskbarWithReusedIdsIsListedAfreshAndNothingOnItIsHidden) {
  ShowTrayPage();
  // The check belongs to a button of the old toolbar. If it were carried over by id alone, the
  // refresh would hide an unrelated button on the new one.
  ASSERT_TRUE(PressRow(201, 8)) << "the pointer never settled";
  ASSERT_TRUE(PumpUntil([&] { return Fixture.IsHidden(201); }));
  ASSERT_TRUE(Fixture.RenewTaskbar()) << "the fixture never made its new taskbar";

  Main->BtnRefreshListClick();

  EXPECT_EQ(UncheckedRowTexts(), (std::vector<std::wstring>{L"Other", L"Volume", L"Network"}));
  for (const kvtray::TFixtureButton& button : kvtray::RenewedButtons)
    EXPECT_FALSE(Fixture.IsHidden(button.CommandId)) << "id " << button.CommandId;
}

TEST_F(TrayPageTest, ClosingShowsEveryListedButton) {
  ShowTrayPage();
  ASSERT_TRUE(PressRow(201, 8)) << "the pointer never settled";
  ASSERT_TRUE(PressRow(-205, 8)) << "the pointer never settled";
  ASSERT_TRUE(PumpUntil([&] { return Fixture.IsHidden(201) && Fixture.IsHidden(-205); }));

  TCloseAction action = TCloseAction::Free;
  // Calling the handler directly leaves the form in place, so its rows can still be examined
  // below.
  Main->FormClose(action);

  EXPECT_FALSE(Fixture.IsHidden(201));
  EXPECT_FALSE(Fixture.IsHidden(-205));
  EXPECT_TRUE(Fixture.IsHidden(203)) << "closing showed a button the list never had";
  EXPECT_TRUE(RowOf(201)->Checked()) << "closing changed the rows";
}

} // namespace
} // namespace kvtest
