// Every guarded operation of the main window that reports a failure with a fixed text,
// driven by a platform double that fails: the box's text, caption and icon, and the
// state the window is left in.

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "MainWindowFixture.h"
#include "platform/win32/Win32FileSystem.h"
#include "hotkeys/GlobalHotKeys.h"
#include "hotkeys/Unit2.h"
#include "tests/unit/FakeTrayToolbar.h"
#include "ui/Application.h"

namespace kvtest {
namespace {

// A throw copies the object, so one constant serves the doubles. The rows expect other texts than
// this one, so a box that passed on the exception's message would fail.
const std::runtime_error Failure("the double fails");

// The calls that the order at close is about, as the doubles saw them.
using TCallLog = std::vector<std::string>;

// Used both for writing log entries and for looking them up, so the two always agree.
std::string HandleText(platform::THandle handle) {
  return std::to_string(handle);
}

// The real window manager, failing where a test makes it fail, noting each restore.
class TFailingWindows : public platform::IWindowManager {
public:
  // Keeps a reference to the log, which must outlive this object.
  explicit TFailingWindows(TCallLog& log) : FLog(log) {}
  bool FailWalk = false;       // the window-list fill
  bool FailVisibility = false; // a boss key's toggle
  bool FailFind = false;       // the desktop and taskbar boxes

  // The flag is read on each call, so a row can build the window first, make the walk fail and let
  // it work again later.
  platform::THandle GetWindow(platform::THandle window, platform::TWalk walk) override {
    if (FailWalk)
      throw Failure;
    return FReal.GetWindow(window, walk);
  }
  int ReadCaption(platform::THandle window, char* buffer, int size) override {
    return FReal.ReadCaption(window, buffer, size);
  }
  bool Exists(platform::THandle window) override { return FReal.Exists(window); }
  // Throws before anything is shown or hidden, as toggling has to ask for the visibility first.
  bool IsVisible(platform::THandle window) override {
    if (FailVisibility)
      throw Failure;
    return FReal.IsVisible(window);
  }
  // Notes the restore before passing it on. Other commands are passed on without an entry, as the
  // order at close concerns restores alone.
  void Show(platform::THandle window, platform::TShowCommand command) override {
    if (command == platform::TShowCommand::Restore)
      FLog.push_back("restore " + HandleText(window));
    FReal.Show(window, command);
  }
  platform::THandle FindTopLevel(const std::string& className) override {
    if (FailFind)
      throw Failure;
    return FReal.FindTopLevel(className);
  }

private:
  TCallLog& FLog;
  platform::TWin32WindowManager FReal;
};

// A tray toolbar of the test's own, whose taskbar cannot be looked for when it fails.
class TFailingTray : public TFakeTrayToolbar {
public:
  explicit TFailingTray(TCallLog& log) {
    BuildShell();
    // The message carries the button's command in WParam, and an LParam of 0 shows the button
    // again. Showing command 7 is thus logged as "show button 7". The log is captured by
    // reference, so it must outlive the tray.
    OnSend = [&log](const TSent& sent) {
      if (sent.Message == trayexchange::HideButtonMessage && sent.LParam == 0)
        log.push_back("show button " + std::to_string(sent.WParam));
    };
  }
  bool FailFind = false;

  // Throws before the base class looks for the taskbar, so a fill fails before it reaches a
  // button.
  THandle FindTopLevelWindow(const std::string& className) override {
    if (FailFind)
      throw Failure;
    return TFakeTrayToolbar::FindTopLevelWindow(className);
  }
};

// The real profile functions, refusing every write while a test makes them refuse.
class TRefusingProfile : public platform::IProfile {
public:
  explicit TRefusingProfile(TCallLog& log) : FLog(log) {}
  bool RefuseWrites = false;

  std::string ReadString(const std::string& file, const std::string& section,
                         const std::string& key, const std::string& fallback) override {
    return FReal.ReadString(file, section, key, fallback);
  }
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override {
    // Noted before the refusal is decided, so a refused write has its place in the log too.
    FLog.push_back("write " + key);
    // A refused write never reaches the file, and the failure is reported by the return value, not
    // by an exception.
    return !RefuseWrites && FReal.WriteString(file, section, key, value);
  }

private:
  TCallLog& FLog;
  platform::TWin32Profile FReal;
};

// The real files and drives, whose drives cannot be read when it fails.
class TFailingDrives : public platform::IFileSystem {
public:
  bool FailDrives = false;

  std::unique_ptr<platform::IDirectorySearch> FindFirst(const std::string& pattern,
                                                        platform::TFoundEntry& first) override {
    return FReal.FindFirst(pattern, first);
  }
  // Both drive queries share one flag, so the picker fails whichever of them it uses first.
  // Searches and drive types stay real.
  std::uint32_t LogicalDrives() override {
    if (FailDrives)
      throw Failure;
    return FReal.LogicalDrives();
  }
  std::string LogicalDriveStrings() override {
    if (FailDrives)
      throw Failure;
    return FReal.LogicalDriveStrings();
  }
  unsigned DriveType(const std::string& path) override { return FReal.DriveType(path); }

private:
  platform::TWin32FileSystem FReal;
};

// None stands for a box whose icon handle is null, Stop for one that shows the stop icon.
enum class TIcon { None, Stop };

// Declared ahead because the rows' functions take the fixture, while the fixture in turn derives
// from a template over the row type.
class FailureTableTest;

// One guarded operation as data. The test calls Fail, makes sure no box has appeared, calls Act,
// compares the one box with Text and Icon, and ends with ExpectAfter. Each function gets the
// running fixture, so the rows themselves hold no state.
struct TFailureRow {
  const char* Name;
  // Builds the window and its state, then makes a double fail.
  std::function<void(FailureTableTest&)> Fail;
  std::function<void(FailureTableTest&)> Act;
  const char* Text; // "<settings file>" stands for the settings file's path
  TIcon Icon;
  std::function<void(FailureTableTest&)> ExpectAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the row's namespace.
// Without it a failure would print the row as raw bytes.
void PrintTo(const TFailureRow& row, std::ostream* out) {
  *out << row.Name;
}

// The main window over the doubles; its members are the rows' to work with.
class FailureTableTest : public MainWindowFixture,
                         public ::testing::WithParamInterface<TFailureRow> {
public:
  using MainWindowFixture::CreateMainWindow;
  using MainWindowFixture::Main;
  using MainWindowFixture::MainVisible;
  using MainWindowFixture::RowOf;

  // Puts the doubles in place after the base set-up and before a row makes the main window, so
  // that the window is built over them.
  void SetUp() override {
    MainWindowFixture::SetUp();
    ExpectBoxes = true;
    System = std::make_unique<TMainPlatform>(
        TMainPlatform{FailingWindows, HotKeys, Shell, FailingTray, &FailingPicker});
    Store = std::make_unique<TIniFileMgr>(RefusingProfile, SettingsFile());
  }

  // Joined without a separator, so the folder's path must end in one. The store and the expected
  // box text both use this result.
  std::string SettingsFile() const { return Folder.Path() + "System.ini"; }

  // Lists a window of the test's own and makes the main window.
  void CreateWithAListedWindow() {
    // Must exist before the main window, whose first fill is to list it.
    Listed = std::make_unique<TFixtureWindow>("KV listed");
    CreateMainWindow();
    ListedRow = RowOf(Listed->Handle());
    ASSERT_NE(ListedRow, nullptr) << "the window of the test is not listed";
  }

  // ListedRow dates from the first fill. After a refill, look the row up again with RowOf, as the
  // window-list row does.
  TWindow* ListedWindow() const { return static_cast<TWindow*>(ListedRow->Data); }

  void ShowPage(int index) {
    // The change handler is then called explicitly, so a row does not depend on the index setter
    // to run it.
    Main->PageControl1->SetActivePageIndex(index);
    Main->PageControl1Change();
  }

  // A visible window of this process that the main window owns: the picker or the dialog.
  HWND OwnedWindowShown() const {
    // Goes through the top-level windows from the top and returns the first visible one owned by
    // the main window, or null.
    for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT))
      if (::GetWindow(window, GW_OWNER) == Main->Handle() && ::IsWindowVisible(window))
        return window;
    return nullptr;
  }

  // Gives the first place of the call, or Log.size() if it is absent. In a log of 5 entries an
  // absent call gives 5, which is not less than the place of a logged one, so a missing restore
  // fails the order checks.
  std::size_t Position(const std::string& call) const {
    return static_cast<std::size_t>(std::find(Log.begin(), Log.end(), call) - Log.begin());
  }

  // Declared before the doubles that take a reference to it, so it is built first and destroyed
  // last among them.
  TCallLog Log;
  TFailingWindows FailingWindows{Log};
  TFailingTray FailingTray{Log};
  TRefusingProfile RefusingProfile{Log};
  TFailingDrives FailingDrives;
  platform::TWin32ShellInfo PickerShell;
  platform::TWin32ScreenCursor PickerCursor;
  platform::TWin32CodePage CodePage;
  // Built from the four members above, so it must stay below them.
  TPickerPlatform FailingPicker{FailingDrives, PickerShell, PickerCursor, CodePage};
  std::unique_ptr<TFixtureWindow> Listed;
  TListItem* ListedRow = nullptr;

  // What the dialog row saw once the box over the dialog had been answered.
  struct TDialogState {
    // Filled while the dialog is still open, because by the time ExpectAfter runs the dialog has
    // closed.
    bool Shown = false;
    bool Modal = false;
    bool MainDisabled = false;
    std::string EditText;
  } DialogAfterBox;
};

// A check box whose shell window cannot be looked for: its caption stays.
TFailureRow ShellBoxRow(const char* name, std::unique_ptr<TCheckBox> TFrmBrimsel::*box,
                        const char* caption) {
  // The box is named by a member pointer because the table exists before there is a main window.
  // It is applied to Main when the row runs.
  return {name,
          [](FailureTableTest& t) {
            t.CreateMainWindow();
            t.FailingWindows.FailFind = true;
          },
          [box](FailureTableTest& t) { ((*t.Main).*box)->SetChecked(true); }, "失败！",
          TIcon::None,
          [box, caption](FailureTableTest& t) {
            EXPECT_EQ(((*t.Main).*box)->Caption(), caption);
            EXPECT_TRUE(t.MainVisible());
          }};
}

// Each row builds the main window first and switches its fault on last, so the creation succeeds
// and the fault meets just the operation under test.
const TFailureRow Rows[] = {
    {"WindowListFill",
     [](FailureTableTest& t) {
       t.CreateWithAListedWindow();
       t.FailingWindows.FailWalk = true;
     },
     [](FailureTableTest& t) { t.Main->BtnRefreshListClick(); }, "初始化窗口列表失败！",
     TIcon::None,
     [](FailureTableTest& t) {
       // The failure must leave an empty list, not the rows of the fill before or half of the new
       // ones.
       EXPECT_EQ(t.Main->lstWindowName->Count(), 0) << "rows of the failed fill are left";
       EXPECT_TRUE(t.MainVisible());
       // Lifting the fault shows that the failed fill did not leave the list unable to fill again.
       t.FailingWindows.FailWalk = false;
       t.Main->BtnRefreshListClick();
       EXPECT_NE(t.RowOf(t.Listed->Handle()), nullptr) << "the next fill lists nothing";
     }},
    {"TrayListFill",
     [](FailureTableTest& t) {
       // Set before the window is made, because its creation already fills the tray list.
       t.FailingTray.Buttons = {{7, "Volume"}, {8, "Network"}};
       t.CreateMainWindow();
       // Proves that the count of 0 after the failure comes from clearing and not from a list that
       // was empty all along.
       EXPECT_EQ(t.Main->lstTrayIcons->Count(), 2) << "rows before the failure";
       // The refresh button works on the page shown: windows on page 0, the tray on page 1, the
       // file picker on page 2.
       t.ShowPage(1);
       t.FailingTray.FailFind = true;
     },
     [](FailureTableTest& t) { t.Main->BtnRefreshListClick(); }, "初始化托盘列表失败！",
     TIcon::None,
     [](FailureTableTest& t) {
       EXPECT_EQ(t.Main->lstTrayIcons->Count(), 0) << "rows of the failed fill are left";
       EXPECT_TRUE(t.MainVisible());
     }},
    {"FilePickerOpen",
     [](FailureTableTest& t) {
       t.CreateMainWindow();
       t.ShowPage(2);
       t.FailingDrives.FailDrives = true;
     },
     [](FailureTableTest& t) { t.Main->BtnRefreshListClick(); }, "初始化文件列表失败！",
     TIcon::None,
     [](FailureTableTest& t) {
       EXPECT_EQ(t.OwnedWindowShown(), nullptr) << "a picker is left on screen";
       // A modal window disables its owner, so a failure on opening must not leave the main window
       // without input.
       EXPECT_TRUE(::IsWindowEnabled(t.Main->Handle())) << "the main window stayed disabled";
       EXPECT_TRUE(t.MainVisible());
     }},
    {"HotKeyHandler",
     [](FailureTableTest& t) {
       t.CreateWithAListedWindow();
       // Bound directly and not typed, so no editor is involved; the entry still gets the id that
       // the message below carries.
       t.Main->AssignWindowHotKey("Ctrl + 5", CtrlKeyCode, '5', t.ListedWindow());
       t.FailingWindows.FailVisibility = true;
     },
     [](FailureTableTest& t) {
       ::SendMessageW(t.Main->Handle(), WM_HOTKEY, t.ListedWindow()->FHotKeyId, 0);
     },
     "快捷键操作失败！", TIcon::None,
     [](FailureTableTest& t) {
       EXPECT_TRUE(::IsWindowVisible(t.Listed->Handle()));
       EXPECT_TRUE(t.MainVisible());
       // The next hot-key message is handled as usual.
       t.FailingWindows.FailVisibility = false;
       ::SendMessageW(t.Main->Handle(), WM_HOTKEY, t.Main->FHideSelfHotKeyId, 0);
       // Uses the main window's own key, which needs no listed window, to show that the handler
       // still works after the failure.
       EXPECT_FALSE(t.MainVisible()) << "the show/hide-own-window key did nothing after it";
     }},
    ShellBoxRow("DesktopIconsBox", &TFrmBrimsel::CheckBox1, "隐藏桌面图标"),
    ShellBoxRow("TaskbarBox", &TFrmBrimsel::CheckBox2, "隐藏任务栏"),
    {"WriteAtClose",
     [](FailureTableTest& t) {
       t.FailingTray.Buttons = {{7, "Volume"}};
       t.CreateWithAListedWindow();
       Application.SetMainForm(t.Main.get()); // closing it would end the program
       t.ListedRow->SetChecked(true);
       t.Main->BtnHideWindowsClick();
       EXPECT_FALSE(::IsWindowVisible(t.Listed->Handle())) << "the window was not hidden";
       TTrayIcon* volume = t.Main->FTrayList->FindByCommand(7);
       // A failed ASSERT returns from this lambda alone. The test body checks for it before it
       // goes on to Act.
       ASSERT_NE(volume, nullptr) << "the tray button is not listed";
       volume->SetVisible(false);
       EXPECT_TRUE(t.FailingTray.IsHidden(7)) << "the tray button was not hidden";
       // Drops what was logged while building and hiding, so the positions compared later belong
       // to the close alone.
       t.Log.clear();
       t.RefusingProfile.RefuseWrites = true;
     },
     [](FailureTableTest& t) { t.Main->Close(); }, "Unable to write to <settings file>.",
     TIcon::Stop,
     [](FailureTableTest& t) {
       EXPECT_TRUE(t.MainVisible()) << "the main window closed";
       EXPECT_FALSE(Application.Terminated()) << "the program ends";
       // The refused write stops the close, but the restoring has already happened, so nothing
       // stays hidden.
       EXPECT_TRUE(::IsWindowVisible(t.Listed->Handle())) << "the hidden window stayed hidden";
       EXPECT_FALSE(t.FailingTray.IsHidden(7)) << "the hidden tray button stayed hidden";
       std::size_t write = t.Position("write File");
       // Checked first because an absent write would give Log.size(), and then the two comparisons
       // below would pass wrongly.
       ASSERT_LT(write, t.Log.size()) << "the hidden-file list was not written";
       // With a log of the restore, "show button 7" and "write File", the positions are 0, 1 and
       // 2, and both checks hold.
       EXPECT_LT(t.Position("restore " + HandleText(t.ListedWindow()->FHandle)), write)
           << "the window was not restored before the write";
       EXPECT_LT(t.Position("show button 7"), write)
           << "the tray button was not shown before the write";
     }},
    {"WriteInSettingsDialog",
     [](FailureTableTest& t) {
       t.CreateMainWindow();
       Application.SetMainForm(t.Main.get());
       t.RefusingProfile.RefuseWrites = true;
     },
     [](FailureTableTest& t) {
       // Arranged before the click, because the click does not return while the dialog is modal.
       // It waits until the dialog is in front, as the key presses go to the foreground window.
       WhenTrue([&t] { return t.OwnedWindowShown() == ::GetForegroundWindow(); },
                [&t] {
                  HWND window = ::GetForegroundWindow();
                  // Gives null when another kind of window is in front. That window is then asked
                  // to close, so that a modal loop does not hold the test up.
                  auto* dialog = dynamic_cast<TFrmHelp*>(TControl::FromHandle(window));
                  if (!dialog) {
                    ADD_FAILURE() << "the settings dialog is not in front";
                    ::PostMessageW(window, WM_CLOSE, 0, 0);
                    return;
                  }
                  dialog->edtHideSelf->SetFocus();
                  PressChord({VK_CONTROL}, '7'); // returns once the box is answered
                  // The state is copied here, between the answered box and the close, which is
                  // posted and so handled after this action has returned.
                  t.DialogAfterBox = {::IsWindowVisible(window) != FALSE, dialog->IsModal(),
                                      !::IsWindowEnabled(t.Main->Handle()),
                                      dialog->edtHideSelf->GetText()};
                  ::PostMessageW(window, WM_CLOSE, 0, 0);
                });
       t.Main->SpeedButton4Click();
     },
     "Unable to write to <settings file>.", TIcon::Stop,
     [](FailureTableTest& t) {
       EXPECT_TRUE(t.DialogAfterBox.Shown) << "the dialog closed on the failure";
       EXPECT_TRUE(t.DialogAfterBox.Modal) << "the dialog's modal loop ended";
       EXPECT_TRUE(t.DialogAfterBox.MainDisabled) << "the main window took input";
       // The typed key stays in the box although it could not be saved.
       EXPECT_EQ(t.DialogAfterBox.EditText, "Ctrl + 7");
     }},
};

TEST_P(FailureTableTest, ShowsItsTextAndLeavesTheWindowWorking) {
  const TFailureRow& row = GetParam();
  row.Fail(*this);
  // A failed ASSERT inside Fail ends just the function it stands in, so the test has to stop here
  // itself.
  ASSERT_FALSE(HasFatalFailure());
  // An earlier box would otherwise be taken for the one that Act brings up.
  ASSERT_TRUE(Boxes->Seen().empty()) << "a box before the failure";

  row.Act(*this);

  ASSERT_TRUE(PumpUntil([&] { return !Boxes->Seen().empty(); })) << "no message box";
  std::vector<TSeenBox> seen = Boxes->Seen();
  // Exactly one box: a failure reported at two levels would show two.
  ASSERT_EQ(seen.size(), 1u) << "message boxes";
  std::string expected = row.Text;
  const std::string placeholder = "<settings file>";
  // The path differs from run to run, so it is filled in here. Texts without the placeholder stay
  // as they are.
  if (std::size_t at = expected.find(placeholder); at != std::string::npos)
    expected.replace(at, placeholder.size(), SettingsFile());
  EXPECT_EQ(Utf8(seen[0].Text), expected);
  EXPECT_EQ(Utf8(seen[0].Caption), "Kestrovane");
  if (row.Icon == TIcon::Stop)
    EXPECT_EQ(seen[0].Icon, StopIcon()) << "the box shows another icon than the stop icon";
  else
    EXPECT_EQ(seen[0].Icon, nullptr) << "a plain message box shows an icon";
  row.ExpectAfter(*this);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Guarded, FailureTableTest, ::testing::ValuesIn(Rows),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace kvtest
