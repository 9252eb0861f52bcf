// The windows page worked with the mouse: check rows, hide and restore their windows,
// refresh the list, and get every hidden window back when the program closes, also when
// the settings file then refuses the write.

#include "KestrovaneTest.h"
#include "StandIns.h"

namespace kve2e {
namespace {

const int NameColumn = 2;
// Rows come sorted by caption, A first; the hide walks the rows in order, so by the
// time the checked B and C are hidden the unchecked A has had its turn.
const std::wstring CaptionA = L"KV fixture A";
const std::wstring CaptionB = L"KV fixture B";
const std::wstring CaptionC = L"KV fixture C";

class WindowsPageTest : public KestrovaneTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartFixture({CaptionA, CaptionB, CaptionC}));
    ASSERT_NO_FATAL_FAILURE(StartKestrovane());
    ASSERT_NE(View().WindowsList().Handle(), nullptr) << "no windows list";
    for (HWND button : {View().RefreshButton(), View().HideButton(), View().RestoreButton()})
      ASSERT_NE(button, nullptr) << "the second band lacks one of its three buttons";
  }

  HWND Window(const std::wstring& caption) { return Fixture().Window(caption); }

  int RowOf(const std::wstring& caption) {
    TRemoteListView list = View().WindowsList();
    return list.FindRow(NameColumn, caption);
  }

  void ExpectShown(const std::wstring& caption, bool shown, const char* when) {
    HWND window = Window(caption);
    bool settled = kvtest::PumpUntil([&] { return (::IsWindowVisible(window) != FALSE) == shown; },
                                     EffectTimeoutMs);
    EXPECT_TRUE(settled) << Utf8(caption) << " " << when << ": " << Shows(window) << ", expected "
                         << (shown ? "visible" : "hidden");
  }

  void HideCheckedBAndC() {
    ASSERT_TRUE(View().CheckWindowRow(CaptionB));
    ASSERT_TRUE(View().CheckWindowRow(CaptionC));
    HWND b = Window(CaptionB), c = Window(CaptionC);
    ASSERT_TRUE(ClickMiddleUntil(View().HideButton(),
                                 [&] { return !::IsWindowVisible(b) && !::IsWindowVisible(c); }))
        << "after the hide button B is " << Shows(b) << " and C " << Shows(c)
        << ", expected both hidden";
  }
};

TEST_F(WindowsPageTest, HideAndRestoreButtonsActOnTheCheckedRowsOnly) {
  ASSERT_NO_FATAL_FAILURE(HideCheckedBAndC());
  EXPECT_TRUE(::IsWindowVisible(Window(CaptionA))) << "the unchecked A was hidden too";

  HWND b = Window(CaptionB), c = Window(CaptionC);
  EXPECT_TRUE(ClickMiddleUntil(View().RestoreButton(),
                               [&] { return ::IsWindowVisible(b) && ::IsWindowVisible(c); }))
      << "after the restore button B is " << Shows(b) << " and C " << Shows(c)
      << ", expected both visible";
  EXPECT_TRUE(::IsWindowVisible(Window(CaptionA))) << "A after the restore button";
}

TEST_F(WindowsPageTest, HiddenWindowsStayListedAndCheckedAfterARefresh) {
  ASSERT_NO_FATAL_FAILURE(HideCheckedBAndC());
  // A window that appears now shows up only with the refresh: the sign that it ran.
  const std::wstring captionD = L"KV fixture D";
  TStandInWindow late(L"KvE2eLate", captionD, POINT{20, 560});

  ASSERT_TRUE(ClickMiddleUntil(View().RefreshButton(), [&] { return RowOf(captionD) >= 0; }))
      << "the refresh did not list the new window; rows: "
      << Utf8(View().WindowsList().Describe(NameColumn));

  TRemoteListView list = View().WindowsList();
  struct TRowCase {
    const std::wstring& Caption;
    bool Checked;
  };
  const TRowCase rows[] = {
      {CaptionA, false}, {CaptionB, true}, {CaptionC, true}, {captionD, false}};
  for (const TRowCase& expected : rows) {
    int row = RowOf(expected.Caption);
    ASSERT_GE(row, 0) << Utf8(expected.Caption)
                      << " is no longer listed; rows: " << Utf8(list.Describe(NameColumn));
    EXPECT_EQ(list.Checked(row), expected.Checked) << Utf8(expected.Caption) << " checked";
  }
  EXPECT_FALSE(::IsWindowVisible(Window(CaptionB))) << "the refresh showed B";
}

TEST_F(WindowsPageTest, ClosingTheMainWindowRestoresAWindowLeftHidden) {
  ASSERT_NO_FATAL_FAILURE(HideCheckedBAndC());
  ASSERT_TRUE(Program().CloseAndWait(ExitTimeoutMs))
      << "still running " << ExitTimeoutMs << " ms after WM_CLOSE";
  ExpectShown(CaptionB, true, "after the program closed");
  ExpectShown(CaptionC, true, "after the program closed");
}

TEST_F(WindowsPageTest, ARefusedWriteAtCloseComesAfterTheRestoreAndLeavesTheMainWindowOpen) {
  ASSERT_NO_FATAL_FAILURE(HideCheckedBAndC());
  // A folder in place of the file refuses every write.
  ASSERT_TRUE(::CreateDirectoryW(SettingsPath().c_str(), nullptr))
      << "CreateDirectory failed, error " << ::GetLastError();

  ::PostMessageW(Main(), WM_CLOSE, 0, 0); // as the close box does
  HWND box = nullptr;
  ASSERT_TRUE(kvtest::PumpUntil(
      [&] { return (box = ShownMessageBox(Program().Process().Id())) != nullptr; },
      EffectTimeoutMs))
      << "no message box for the refused write; the program is "
      << (Program().Process().Running() ? "running" : "gone");
  EXPECT_TRUE(TextIs(kvtest::WindowText(box), "Kestrovane")) << "the box's caption";
  EXPECT_TRUE(TextIs(MessageBoxText(box), "Unable to write to " + Utf8(SettingsPath()) + "."));
  // Restored before the write was tried.
  EXPECT_TRUE(::IsWindowVisible(Window(CaptionB))) << "B while the failure shows";
  EXPECT_TRUE(::IsWindowVisible(Window(CaptionC))) << "C while the failure shows";

  ASSERT_TRUE(ClickMiddleUntil(::GetDlgItem(box, IDOK), [&] { return !::IsWindowVisible(box); }))
      << "OK left the box open";
  // Still open and at work: a later click on a tab takes effect.
  EXPECT_TRUE(View().ShowPage(1)) << "after the failure was answered";
  EXPECT_TRUE(::IsWindowVisible(Main())) << "the main window after the failure";

  // Writable again, the next close ends the program.
  ASSERT_TRUE(::RemoveDirectoryW(SettingsPath().c_str()))
      << "RemoveDirectory failed, error " << ::GetLastError();
  ASSERT_TRUE(Program().CloseAndWait(ExitTimeoutMs))
      << "still running " << ExitTimeoutMs << " ms after the second WM_CLOSE";
  EXPECT_EQ(Program().Process().ExitCode(), 0u);
}

} // namespace
} // namespace kve2e
