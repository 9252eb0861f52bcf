// The main window "Tarnvell" as a user meets it: what it shows at start with no
// settings file, the pages, the desktop-icons and taskbar check boxes and closing it.

#include "KestrovaneTest.h"
#include "Screenshot.h"
#include "StandIns.h"
#include "ui/Text.h"

namespace kve2e {
namespace {

// Gives each test a freshly started program, so a page or check box that one test changes is not
// carried into the next.
class MainWindowTest : public KestrovaneTest {
protected:
  // A fatal assertion only leaves the function it stands in. The wrapper makes a failed start
  // fatal here as well, and GoogleTest then skips the test body.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartKestrovane()); }
};

TEST_F(MainWindowTest, StartsOnTheWindowsPageWithTheDefaultHideSelfKey) {
  std::string error;
  ASSERT_TRUE(KeepScreenshot(Main(), "main-window.bmp", EffectTimeoutMs, error)) << error;

  TRemoteTabControl tabs = View().Tabs();
  ASSERT_NE(tabs.Handle(), nullptr) << "no tab control in the main window";
  const char* const expected[] = {"窗口", "托盘", "文件"};
  // Fatal, because the loop below reads captions 0 to 2 and means nothing with fewer tabs.
  ASSERT_EQ(tabs.Count(), 3) << "number of tabs";
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(TextIs(tabs.Caption(i), expected[i])) << "tab " << i;
  EXPECT_EQ(tabs.Selected(), 0) << "the page shown at start";

  HWND label = View().HotKeyLabel();
  ASSERT_NE(label, nullptr) << "no label on the first band";
  EXPECT_TRUE(TextIs(ControlText(label), "Alt + X :显示/还原自己")) << "the hot-key label";
}

TEST_F(MainWindowTest, WindowButtonsAndRefreshHintFollowThePage) {
  struct TPageCase {
    int Tab;
    bool WindowButtonsShow;
    const char* RefreshHint;
  };
  // Ends on the windows page, so that the way back is tested too.
  const TPageCase cases[] = {
      {1, false, "刷新托盘列表"},
      {2, false, "选择文件"},
      {0, true, "刷新窗口列表"},
  };
  HWND refresh = View().RefreshButton();
  HWND hide = View().HideButton();
  HWND restore = View().RestoreButton();
  // These handles are fetched once and serve for every page, so the test also relies on the
  // buttons being hidden and shown, not created anew.
  ASSERT_TRUE(refresh && hide && restore) << "the second band lacks its three buttons";
  // The same hint as in the last case, so the loop must see it change away and come back.
  ASSERT_TRUE(TextIs(View().HintOf(refresh), "刷新窗口列表")) << "the refresh hint at start";

  for (const TPageCase& page : cases) {
    SCOPED_TRACE("tab " + std::to_string(page.Tab));
    ASSERT_TRUE(View().ShowPage(page.Tab));
    // The program reacts in its own process, so both buttons are polled until they agree with the
    // case. The comparison with FALSE turns the BOOL into a bool that can be compared.
    bool settled = kvtest::PumpUntil(
        [&] {
          return (::IsWindowVisible(hide) != FALSE) == page.WindowButtonsShow &&
                 (::IsWindowVisible(restore) != FALSE) == page.WindowButtonsShow;
        },
        EffectTimeoutMs);
    EXPECT_TRUE(settled) << "hide button " << Shows(hide) << ", restore button " << Shows(restore)
                         << "; expected both " << (page.WindowButtonsShow ? "visible" : "hidden");
    EXPECT_TRUE(TextIs(View().HintOf(refresh), page.RefreshHint)) << "the refresh hint";
  }
}

TEST_F(MainWindowTest, ShellCheckBoxesHideAndShowTheirShellWindowOnly) {
  // Wine has no "Progman" and a hidden "Shell_TrayWnd"; these stand-ins, made later, are
  // found first by their class.
  TStandInWindow desktop(L"Progman", L"Program Manager", POINT{20, 560});
  TStandInWindow taskbar(L"Shell_TrayWnd", L"", POINT{20, 760});
  // Hides is the window the box acts on, Leaves the other one. The two cases swap them.
  struct TBoxCase {
    const char* Caption;
    const char* CheckedCaption;
    HWND Hides;
    HWND Leaves;
  };
  const TBoxCase cases[] = {
      {"隐藏桌面图标", "显示桌面图标", desktop.Handle(), taskbar.Handle()},
      {"隐藏任务栏", "显示任务栏", taskbar.Handle(), desktop.Handle()},
  };
  for (const TBoxCase& box : cases) {
    SCOPED_TRACE(box.Caption);
    // Looked up once by the unchecked caption. The handle has to be kept, because the first click
    // changes the caption.
    HWND control = View().CheckBox(Utf8ToWide(box.Caption));
    ASSERT_NE(control, nullptr) << "no check box \"" << box.Caption << "\"";

    EXPECT_TRUE(ClickMiddleUntil(control, [&] { return !::IsWindowVisible(box.Hides); }))
        << "after the first click its window is " << Shows(box.Hides) << ", expected hidden";
    // Looked at only after the target has gone, when the click is known to have been handled.
    EXPECT_TRUE(::IsWindowVisible(box.Leaves)) << "the first click hid the other shell window";
    EXPECT_TRUE(TextIs(ControlText(control), box.CheckedCaption)) << "after the first click";

    // The same spot is clicked again. ClickAt first waits until the two presses can no longer
    // count as a double click.
    EXPECT_TRUE(ClickMiddleUntil(control, [&] { return ::IsWindowVisible(box.Hides) != FALSE; }))
        << "after the second click its window is " << Shows(box.Hides) << ", expected visible";
    EXPECT_TRUE(TextIs(ControlText(control), box.Caption)) << "after the second click";
  }
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgramWithExitCodeZero) {
  // Fatal, since the exit code below says something only about a process that has ended.
  ASSERT_TRUE(Program().CloseAndWait(ExitTimeoutMs))
      << "still running " << ExitTimeoutMs << " ms after WM_CLOSE";
  EXPECT_EQ(Program().Process().ExitCode(), 0u);
}

} // namespace
} // namespace kve2e
