// The main window "Tarnvell" as a user meets it: what it shows at start with no
// settings file, the pages, the desktop-icons check box and closing it.

#include "KestrovaneTest.h"
#include "Screenshot.h"

namespace kve2e {
namespace {

class MainWindowTest : public KestrovaneTest {
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartKestrovane()); }
};

TEST_F(MainWindowTest, StartsOnTheWindowsPageWithTheDefaultHideSelfKey) {
  std::string error;
  ASSERT_TRUE(KeepScreenshot(Main(), "main-window.bmp", EffectTimeoutMs, error)) << error;

  TRemoteTabControl tabs = View().Tabs();
  ASSERT_NE(tabs.Handle(), nullptr) << "no tab control in the main window";
  const char* const expected[] = {"窗口", "托盘", "文件"};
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
  ASSERT_TRUE(refresh && hide && restore) << "the second band lacks its three buttons";
  ASSERT_TRUE(TextIs(View().HintOf(refresh), "刷新窗口列表")) << "the refresh hint at start";

  for (const TPageCase& page : cases) {
    SCOPED_TRACE("tab " + std::to_string(page.Tab));
    ASSERT_TRUE(View().ClickTab(page.Tab)) << "the pointer never got onto the tab";
    ASSERT_TRUE(kvtest::PumpUntil([&] { return View().Tabs().Selected() == page.Tab; }))
        << "selected tab: got " << View().Tabs().Selected() << ", expected " << page.Tab;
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

TEST_F(MainWindowTest, DesktopIconsCheckBoxHidesAndShowsTheDesktop) {
  // Wine has no desktop window "Progman"; this stand-in is found first by class.
  kvtest::TFixtureWindow desktop("Program Manager", true, L"Progman");
  HWND box = View().CheckBox(L"隐藏桌面图标");
  ASSERT_NE(box, nullptr) << "no check box \"隐藏桌面图标\"";

  ASSERT_TRUE(ClickMiddleOf(box)) << "the pointer never got onto the check box";
  EXPECT_TRUE(kvtest::PumpUntil([&] { return !::IsWindowVisible(desktop.Handle()); }))
      << "after the first click the desktop is " << Shows(desktop.Handle()) << ", expected hidden";
  EXPECT_TRUE(TextIs(ControlText(box), "显示桌面图标")) << "the check box after the first click";

  ASSERT_TRUE(ClickMiddleOf(box)) << "the pointer never got onto the check box";
  EXPECT_TRUE(kvtest::PumpUntil([&] { return ::IsWindowVisible(desktop.Handle()) != FALSE; }))
      << "after the second click the desktop is " << Shows(desktop.Handle())
      << ", expected visible";
  EXPECT_TRUE(TextIs(ControlText(box), "隐藏桌面图标")) << "the check box after the second click";
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgramWithExitCodeZero) {
  ASSERT_TRUE(Program().CloseAndWait(ExitTimeoutMs))
      << "still running " << ExitTimeoutMs << " ms after WM_CLOSE";
  EXPECT_EQ(Program().Process().ExitCode(), 0u);
}

} // namespace
} // namespace kve2e
