// The main window's check boxes against stand-ins for the shell's own windows, made by
// the test: new windows start on top, so FindWindowA finds them before Wine's.
// Checking hides the window (SW_HIDE), unchecking restores it (SW_RESTORE).

#include <ostream>

#include "MainWindowFixture.h"

namespace kvtest {
namespace {

struct TShellBoxCase {
  const char* Name;
  std::unique_ptr<TCheckBox> TFrmBrimsel::*Box;
  const wchar_t* ClassName;
  const char* CheckedCaption;
  const char* UncheckedCaption;
};

void PrintTo(const TShellBoxCase& test, std::ostream* out) {
  *out << test.Name;
}

const TShellBoxCase ShellBoxCases[] = {
    {"DesktopIcons", &TFrmBrimsel::CheckBox1, L"Progman", "显示桌面图标", "隐藏桌面图标"},
    {"Taskbar", &TFrmBrimsel::CheckBox2, L"Shell_TrayWnd", "显示任务栏", "隐藏任务栏"},
};

class ShellBoxTest : public MainWindowFixture,
                     public ::testing::WithParamInterface<TShellBoxCase> {};

TEST_P(ShellBoxTest, CheckingHidesTheShellWindowOfItsClassAndUncheckingRestoresIt) {
  const TShellBoxCase& test = GetParam();
  TFixtureWindow standIn("KV stand-in", true, test.ClassName);
  TFixtureWindow bystander("KV bystander");
  ::ShowWindow(standIn.Handle(), SW_SHOWMAXIMIZED); // the restore command brings it back normal
  ASSERT_EQ(::FindWindowW(test.ClassName, nullptr), standIn.Handle())
      << "the stand-in is not the window found by its class";
  CreateMainWindow();
  TCheckBox& box = *(*Main.*test.Box);
  ASSERT_EQ(box.Caption(), test.UncheckedCaption);

  ASSERT_TRUE(Click(box.Handle(), 8, 8)) << "the pointer never settled";
  EXPECT_TRUE(box.Checked());
  EXPECT_FALSE(::IsWindowVisible(standIn.Handle())) << "checking left the stand-in shown";
  EXPECT_EQ(box.Caption(), test.CheckedCaption);

  ASSERT_TRUE(box.Focused()) << "the click left the box without the focus";
  PressChord({}, VK_SPACE);
  EXPECT_FALSE(box.Checked());
  EXPECT_TRUE(::IsWindowVisible(standIn.Handle())) << "unchecking left the stand-in hidden";
  EXPECT_FALSE(::IsIconic(standIn.Handle()) || ::IsZoomed(standIn.Handle()))
      << "the stand-in did not come back restored";
  EXPECT_EQ(box.Caption(), test.UncheckedCaption);
  EXPECT_TRUE(::IsWindowVisible(bystander.Handle())) << "a window of another class changed";
}

INSTANTIATE_TEST_SUITE_P(Shell, ShellBoxTest, ::testing::ValuesIn(ShellBoxCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace kvtest
