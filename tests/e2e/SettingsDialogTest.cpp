// The settings dialog "帮助" as a user meets it: opened with "设置", it stays in front
// with the keyboard while the main window's hot key hides and shows the main window,
// and while a refused write of System.ini is reported over it.

#include <filesystem>

#include "KestrovaneTest.h"
#include "Screenshot.h"

namespace kve2e {
namespace {

const wchar_t* const OwnWindowClass = L"KestrovaneWindow";

using kvtest::Describe;
using kvtest::IsAbove;

class SettingsDialogTest : public KestrovaneTest {
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartKestrovane()); }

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

  std::wstring SettingsPath() { return Program().Folder() + L"\\System.ini"; }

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
    std::vector<HWND> bands = ChildrenOfClass(FMainWindow, OwnWindowClass);
    ASSERT_FALSE(bands.empty()) << "the main window has no bands";
    std::vector<HWND> buttons = ChildrenOfClass(bands[0], OwnWindowClass);
    ASSERT_EQ(buttons.size(), 1u) << "the first band should hold the one button \"设置\"";
    ASSERT_TRUE(ClickMiddleOf(buttons[0])) << "the pointer never got onto \"设置\"";
    ASSERT_TRUE(kvtest::PumpUntil(
        [&] {
          for (HWND window : TopLevelWindowsOf(ProcessOf(FMainWindow), OwnWindowClass))
            if (::IsWindowVisible(window) && kvtest::WindowText(window) == L"帮助")
              FDialog = window;
          return FDialog != nullptr;
        },
        EffectTimeoutMs))
        << "no dialog \"帮助\" after a click on \"设置\"";
    FEdits = DescendantsOfClass(FDialog, L"Edit");
    ASSERT_EQ(FEdits.size(), 3u) << "the dialog should have three edits";
    ASSERT_TRUE(
        kvtest::PumpUntil([&] { return Keyboard().hwndFocus == FEdits[0]; }, EffectTimeoutMs))
        << "focus: " << Describe(Keyboard().hwndFocus) << ", expected the first edit";
  }

  // Types the chord and waits until the focused first edit shows its text.
  bool TypeIntoFirstEdit(WORD modifier, WORD key, const std::string& text) {
    kvtest::PressChord({modifier}, key);
    return kvtest::PumpUntil([&] { return Utf8(ControlText(FEdits[0])) == text; }, EffectTimeoutMs);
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
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  std::string error;
  ASSERT_TRUE(KeepScreenshot(FDialog, "settings-dialog.bmp", EffectTimeoutMs, error)) << error;
  HWND main = FMainWindow;

  kvtest::PressChord({VK_MENU}, 'X');
  ASSERT_TRUE(kvtest::PumpUntil([&] { return !::IsWindowVisible(main); }, EffectTimeoutMs))
      << "the first Alt+X left the main window shown";
  kvtest::PressChord({VK_MENU}, 'X');
  ASSERT_TRUE(kvtest::PumpUntil([&] { return ::IsWindowVisible(main) != FALSE; }, EffectTimeoutMs))
      << "the second Alt+X left the main window hidden";

  EXPECT_TRUE(TypeIntoFirstEdit(VK_CONTROL, '7', "Ctrl + 7"))
      << "Ctrl+7 did not land in the dialog; the first edit shows \""
      << Utf8(ControlText(FEdits[0])) << "\"";
  EXPECT_EQ(Stored(L"HideAllWord"), L"55") << "Ctrl+7 was not stored";
  ExpectDialogInFrontWithTheKeyboard("after Alt+X twice and Ctrl+7");

  // Tab to the button; Enter on it closes the dialog and gives the main window back.
  for (int i = 0; i < 3; ++i)
    kvtest::PressChord({}, VK_TAB);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return ClassNameOf(Keyboard().hwndFocus) == L"Button"; },
                                EffectTimeoutMs))
      << "focus after three tabs: " << Describe(Keyboard().hwndFocus);
  kvtest::PressChord({}, VK_RETURN);
  EXPECT_TRUE(kvtest::PumpUntil([&] { return !::IsWindowVisible(FDialog); }, EffectTimeoutMs))
      << "Enter on the focused button left the dialog open";
  EXPECT_TRUE(kvtest::PumpUntil([&] { return ::GetForegroundWindow() == main; }, EffectTimeoutMs))
      << "foreground after the dialog closed: " << Describe(::GetForegroundWindow());
  EXPECT_TRUE(::IsWindowEnabled(main)) << "the main window stayed disabled";
}

TEST_F(SettingsDialogTest, RefusedWriteIsReportedOverTheDialogThatThenKeepsTheKeyboard) {
  // A folder in place of the file refuses every write.
  ASSERT_TRUE(::CreateDirectoryW(SettingsPath().c_str(), nullptr))
      << "CreateDirectory failed, error " << ::GetLastError();
  ASSERT_NO_FATAL_FAILURE(OpenDialog());

  kvtest::PressChord({VK_CONTROL}, '7');
  HWND box = nullptr;
  ASSERT_TRUE(kvtest::PumpUntil(
      [&] {
        for (HWND window : TopLevelWindowsOf(ProcessOf(FMainWindow), L"#32770"))
          if (::IsWindowVisible(window))
            box = window;
        return box != nullptr && ::GetForegroundWindow() == box;
      },
      EffectTimeoutMs))
      << "no message box in front for the refused write";
  std::wstring expected = L"Unable to write to " + SettingsPath() + L".";
  EXPECT_EQ(kvtest::WindowText(box), L"Kestrovane") << "the box's caption";
  EXPECT_NE(FindDescendant(box, L"Static", expected), nullptr)
      << "the box shows " << Utf8(ShownMessageBoxText(ProcessOf(FMainWindow))) << ", expected \""
      << Utf8(expected) << "\"";
  EXPECT_EQ(::GetWindow(box, GW_OWNER), FDialog)
      << "the box belongs to " << Describe(::GetWindow(box, GW_OWNER)) << ", expected the dialog";

  kvtest::PressChord({}, VK_RETURN);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return !::IsWindowVisible(box); }, EffectTimeoutMs))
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

} // namespace
} // namespace kve2e
