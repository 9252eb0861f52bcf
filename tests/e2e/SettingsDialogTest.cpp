// The settings dialog "帮助" as a user meets it: opened with "设置", it stays in front
// with the keyboard while the main window's hot key hides and shows the main window,
// and while a refused write of System.ini is reported over it; a key changed there
// works as soon as it closes and after the program has started again, from System.ini.

#include <filesystem>

#include "Files.h"
#include "KestrovaneTest.h"
#include "Screenshot.h"
#include "StandIns.h"

namespace kve2e {
namespace {

const wchar_t* const OwnWindowClass = L"KestrovaneWindow";

using kvtest::Describe;
using kvtest::IsAbove;

class SettingsDialogTest : public KestrovaneTest {
protected:
  void TearDown() override {
    // A dialog or a refused write left behind would keep the program from closing.
    if (FDialog && ::IsWindowVisible(FDialog)) {
      ::PostMessageW(FDialog, WM_CLOSE, 0, 0);
      kvtest::PumpUntil([&] { return !::IsWindowVisible(FDialog); }, EffectTimeoutMs);
    }
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(SettingsPath()), ignored);
    KestrovaneTest::TearDown();
  }

  std::wstring Stored(const wchar_t* key) {
    wchar_t value[64] = {};
    ::GetPrivateProfileStringW(L"system", key, L"<missing>", value, 64, SettingsPath().c_str());
    return value;
  }

  // The program's view of its keyboard: the focused and the active window of its thread.
  GUITHREADINFO Keyboard() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(FMainWindow, nullptr), &info);
    return info;
  }

  // Opens the dialog with a real click on "设置" and waits until its first edit has the
  // keyboard.
  void OpenDialog() {
    FMainWindow = Main();
    FDialog = nullptr;
    HWND button = View().SettingsButton();
    ASSERT_NE(button, nullptr) << "the first band should hold the one button \"设置\"";
    ASSERT_TRUE(ClickMiddleUntil(button, [&] {
      for (HWND window : TopLevelWindowsOf(ProcessOf(FMainWindow), OwnWindowClass))
        if (::IsWindowVisible(window) && kvtest::WindowText(window) == L"帮助")
          FDialog = window;
      return FDialog != nullptr;
    })) << "no dialog \"帮助\" after a click on \"设置\"";
    FEdits = DescendantsOfClass(FDialog, L"Edit");
    ASSERT_EQ(FEdits.size(), 3u) << "the dialog should have three edits";
    ASSERT_TRUE(
        kvtest::PumpUntil([&] { return Keyboard().hwndFocus == FEdits[0]; }, EffectTimeoutMs))
        << "focus: " << Describe(Keyboard().hwndFocus) << ", expected the first edit";
  }

  // Types the chord and waits until the focused first edit shows its text.
  bool TypeIntoFirstEdit(WORD modifier, WORD key, const std::string& text) {
    return PressUntil({modifier}, key, [&] { return Utf8(ControlText(FEdits[0])) == text; });
  }

  // A real click on the close box in the dialog's caption, found by asking the dialog
  // what lies where, until the dialog has gone.
  void CloseDialogWithItsCloseBox() {
    RECT frame{};
    ::GetWindowRect(FDialog, &frame);
    POINT at{0, frame.top + ::GetSystemMetrics(SM_CYFIXEDFRAME) +
                    ::GetSystemMetrics(SM_CYCAPTION) / 2};
    for (at.x = frame.right - 1; at.x > frame.right - 80; --at.x)
      if (SendBounded(FDialog, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)) == HTCLOSE)
        break;
    ASSERT_EQ(SendBounded(FDialog, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), HTCLOSE)
        << "no close box in the dialog's caption";
    ::ScreenToClient(FDialog, &at);
    ASSERT_TRUE(ClickUntil(FDialog, at, [&] { return !::IsWindow(FDialog); }))
        << "a click on the close box left the dialog open";
  }

  bool LabelShows(const std::string& text) {
    return kvtest::PumpUntil([&] { return Utf8(ControlText(View().HotKeyLabel())) == text; },
                             EffectTimeoutMs);
  }

  // Ctrl+Y hides the main window and then shows it again.
  void ExpectCtrlYTogglesTheMainWindow(const char* when) {
    SCOPED_TRACE(when);
    HWND main = Main();
    EXPECT_TRUE(PressUntil({VK_CONTROL}, 'Y', [&] { return !::IsWindowVisible(main); }))
        << "the first Ctrl+Y left the main window shown";
    EXPECT_TRUE(PressUntil({VK_CONTROL}, 'Y', [&] { return ::IsWindowVisible(main) != FALSE; }))
        << "the second Ctrl+Y left the main window hidden";
  }

  // The dialog is in front with the keyboard in its first edit, the main window behind
  // it and disabled.
  void ExpectDialogInFrontWithTheKeyboard(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(::IsWindowVisible(FDialog)) << "the dialog closed";
    EXPECT_EQ(::GetForegroundWindow(), FDialog)
        << "foreground: " << Describe(::GetForegroundWindow()) << ", expected the dialog";
    EXPECT_EQ(Keyboard().hwndFocus, FEdits[0])
        << "focus: " << Describe(Keyboard().hwndFocus) << ", expected the first edit";
    EXPECT_TRUE(IsAbove(FDialog, FMainWindow)) << "the main window lies above its dialog";
    EXPECT_FALSE(::IsWindowEnabled(FMainWindow)) << "the main window takes input";
  }

  HWND FMainWindow = nullptr;
  HWND FDialog = nullptr;
  std::vector<HWND> FEdits;
};

TEST_F(SettingsDialogTest, HotKeyBringsTheMainWindowBackBehindTheDialogThatKeepsTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(StartKestrovane());
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  std::string error;
  ASSERT_TRUE(KeepScreenshot(FDialog, "settings-dialog.bmp", EffectTimeoutMs, error)) << error;
  HWND main = FMainWindow;

  ASSERT_TRUE(PressUntil({VK_MENU}, 'X', [&] { return !::IsWindowVisible(main); }))
      << "the first Alt+X left the main window shown";
  ASSERT_TRUE(PressUntil({VK_MENU}, 'X', [&] { return ::IsWindowVisible(main) != FALSE; }))
      << "the second Alt+X left the main window hidden";

  EXPECT_TRUE(TypeIntoFirstEdit(VK_CONTROL, '7', "Ctrl + 7"))
      << "Ctrl+7 did not land in the dialog; the first edit shows \""
      << Utf8(ControlText(FEdits[0])) << "\"";
  EXPECT_EQ(Stored(L"HideAllWord"), L"55") << "Ctrl+7 was not stored";
  ExpectDialogInFrontWithTheKeyboard("after Alt+X twice and Ctrl+7");

  // Tab to the button; Enter on it closes the dialog and gives the main window back.
  for (int i = 0; i < 2; ++i)
    PressChord({}, VK_TAB);
  ASSERT_TRUE(
      PressUntil({}, VK_TAB, [&] { return ClassNameOf(Keyboard().hwndFocus) == L"Button"; }))
      << "focus after three tabs: " << Describe(Keyboard().hwndFocus);
  EXPECT_TRUE(PressUntil({}, VK_RETURN, [&] { return !::IsWindowVisible(FDialog); }))
      << "Enter on the focused button left the dialog open";
  EXPECT_TRUE(kvtest::PumpUntil([&] { return ::GetForegroundWindow() == main; }, EffectTimeoutMs))
      << "foreground after the dialog closed: " << Describe(::GetForegroundWindow());
  EXPECT_TRUE(::IsWindowEnabled(main)) << "the main window stayed disabled";
}

TEST_F(SettingsDialogTest, RefusedWriteIsReportedOverTheDialogThatThenKeepsTheKeyboard) {
  // A folder in place of the file refuses every write.
  ASSERT_NO_FATAL_FAILURE(StartKestrovane());
  ASSERT_TRUE(::CreateDirectoryW(SettingsPath().c_str(), nullptr))
      << "CreateDirectory failed, error " << ::GetLastError();
  ASSERT_NO_FATAL_FAILURE(OpenDialog());

  HWND box = nullptr;
  ASSERT_TRUE(PressUntil({VK_CONTROL}, '7', [&] {
    box = ShownMessageBox(ProcessOf(FMainWindow));
    return box != nullptr && ::GetForegroundWindow() == box;
  })) << "no message box in front for the refused write";
  std::wstring expected = L"Unable to write to " + SettingsPath() + L".";
  EXPECT_EQ(kvtest::WindowText(box), L"Kestrovane") << "the box's caption";
  EXPECT_NE(FindDescendant(box, L"Static", expected), nullptr)
      << "the box shows " << Utf8(ShownMessageBoxText(ProcessOf(FMainWindow))) << ", expected \""
      << Utf8(expected) << "\"";
  EXPECT_EQ(::GetWindow(box, GW_OWNER), FDialog)
      << "the box belongs to " << Describe(::GetWindow(box, GW_OWNER)) << ", expected the dialog";

  ASSERT_TRUE(PressUntil({}, VK_RETURN, [&] { return !::IsWindowVisible(box); }))
      << "Enter left the box open";
  ASSERT_TRUE(kvtest::PumpUntil(
      [&] { return ::GetForegroundWindow() == FDialog && Keyboard().hwndFocus == FEdits[0]; },
      EffectTimeoutMs))
      << "after OK: foreground " << Describe(::GetForegroundWindow()) << ", focus "
      << Describe(Keyboard().hwndFocus);

  // Writable again, the next chord lands in the same edit and is stored.
  ASSERT_TRUE(::RemoveDirectoryW(SettingsPath().c_str()))
      << "RemoveDirectory failed, error " << ::GetLastError();
  EXPECT_TRUE(TypeIntoFirstEdit(VK_CONTROL, '8', "Ctrl + 8"))
      << "Ctrl+8 did not land in the dialog; the first edit shows \""
      << Utf8(ControlText(FEdits[0])) << "\"";
  EXPECT_TRUE(kvtest::PumpUntil([&] { return Stored(L"HideAllWord") == L"56"; }, EffectTimeoutMs))
      << "HideAllWord: got " << Utf8(Stored(L"HideAllWord")) << ", expected 56";
  ExpectDialogInFrontWithTheKeyboard("after the refused write was answered");
}

// Shift+K from System.ini becomes Ctrl+Y in the dialog: the new key works once the dialog
// is closed with its close box, the old one no more, and both stay so after a restart,
// read from the file that the dialog and the close wrote. The other lines stay as they
// were; the close writes the list back in capitals.
TEST_F(SettingsDialogTest, AKeyChangedInTheDialogWorksAtOnceAndAfterARestart) {
  const std::string stored = "[other]\r\nkeep=1\r\n[system]\r\nHideAllHelp=16\r\nHideAllWord=75\r\n"
                             "File=433a5c6b765c612e7478740d0a\r\n";
  const std::string changed =
      "[other]\r\nkeep=1\r\n[system]\r\nHideAllHelp=17\r\nHideAllWord=89\r\n"
      "File=433A5C6B765C612E7478740D0A\r\n";
  ASSERT_TRUE(WriteFileBytes(SettingsPath(), stored)) << "could not write System.ini";
  // Checked, this window shows that the hide key Alt+H works: a later key whose effect
  // tells that the keys before it were handled.
  TStandInWindow listed(L"KvE2eListed", L"KV listed window", POINT{20, 560});

  ASSERT_NO_FATAL_FAILURE(StartKestrovane());
  EXPECT_TRUE(LabelShows("Shift + K :显示/还原自己")) << "the hot-key label at the first start";
  ASSERT_TRUE(View().CheckWindowRow(L"KV listed window"));
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  EXPECT_TRUE(TextIs(ControlText(FEdits[0]), "Shift + K")) << "the first edit as the dialog opens";
  ASSERT_TRUE(TypeIntoFirstEdit(VK_CONTROL, 'Y', "Ctrl + Y"))
      << "the first edit shows \"" << Utf8(ControlText(FEdits[0])) << "\"";
  ASSERT_NO_FATAL_FAILURE(CloseDialogWithItsCloseBox());

  EXPECT_TRUE(LabelShows("Ctrl + Y :显示/还原自己")) << "the hot-key label after the dialog";
  PressChord({VK_SHIFT}, 'K');
  EXPECT_TRUE(PressUntil({VK_MENU}, 'H', [&] { return !::IsWindowVisible(listed.Handle()); }))
      << "Alt+H left the checked window shown";
  EXPECT_TRUE(::IsWindowVisible(Main())) << "Shift+K, pressed before Alt+H, hid the main window";
  ExpectCtrlYTogglesTheMainWindow("after the dialog");

  ASSERT_TRUE(Program().CloseAndWait(ExitTimeoutMs))
      << "still running " << ExitTimeoutMs << " ms after WM_CLOSE";
  EXPECT_EQ(ReadFileBytes(SettingsPath()), changed) << "System.ini after the first run";

  ASSERT_NO_FATAL_FAILURE(StartKestrovane());
  EXPECT_TRUE(LabelShows("Ctrl + Y :显示/还原自己")) << "the hot-key label after the restart";
  ExpectCtrlYTogglesTheMainWindow("after the restart");
  ASSERT_TRUE(Program().CloseAndWait(ExitTimeoutMs))
      << "still running " << ExitTimeoutMs << " ms after WM_CLOSE";
  EXPECT_EQ(ReadFileBytes(SettingsPath()), changed) << "System.ini after the second run";
}

} // namespace
} // namespace kve2e
