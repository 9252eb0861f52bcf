// The windows page worked with the mouse: check rows, hide and restore their windows,
// refresh the list, and get every hidden window back when the program closes.

#include "KestrovaneTest.h"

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

  // A real click on the row's check box, at the row's left edge.
  void CheckRow(const std::wstring& caption) {
    TRemoteListView list = View().WindowsList();
    int row = list.FindRow(NameColumn, caption);
    ASSERT_GE(row, 0) << Utf8(caption)
                      << " is not listed; rows: " << Utf8(list.Describe(NameColumn));
    RECT rect = list.RowRect(row);
    ASSERT_TRUE(ClickAt(list.Handle(), rect.left + 8, (rect.top + rect.bottom) / 2))
        << "the pointer never got onto the check box of " << Utf8(caption);
    ASSERT_TRUE(kvtest::PumpUntil([&] { return list.Checked(row); }))
        << "the click on the check box of " << Utf8(caption) << " left the row unchecked";
  }

  void ExpectShown(const std::wstring& caption, bool shown, const char* when) {
    HWND window = Window(caption);
    bool settled = kvtest::PumpUntil([&] { return (::IsWindowVisible(window) != FALSE) == shown; },
                                     EffectTimeoutMs);
    EXPECT_TRUE(settled) << Utf8(caption) << " " << when << ": " << Shows(window) << ", expected "
                         << (shown ? "visible" : "hidden");
  }

  void HideCheckedBAndC() {
    ASSERT_NO_FATAL_FAILURE(CheckRow(CaptionB));
    ASSERT_NO_FATAL_FAILURE(CheckRow(CaptionC));
    ASSERT_TRUE(ClickMiddleOf(View().HideButton())) << "the pointer never got onto the hide button";
    ExpectShown(CaptionB, false, "after the hide button");
    ExpectShown(CaptionC, false, "after the hide button");
  }
};

TEST_F(WindowsPageTest, HideAndRestoreButtonsActOnTheCheckedRowsOnly) {
  ASSERT_NO_FATAL_FAILURE(HideCheckedBAndC());
  EXPECT_TRUE(::IsWindowVisible(Window(CaptionA))) << "the unchecked A was hidden too";

  ASSERT_TRUE(ClickMiddleOf(View().RestoreButton()))
      << "the pointer never got onto the restore button";
  ExpectShown(CaptionB, true, "after the restore button");
  ExpectShown(CaptionC, true, "after the restore button");
  EXPECT_TRUE(::IsWindowVisible(Window(CaptionA))) << "A after the restore button";
}

TEST_F(WindowsPageTest, HiddenWindowsStayListedAndCheckedAfterARefresh) {
  ASSERT_NO_FATAL_FAILURE(HideCheckedBAndC());
  // A window that appears now shows up only with the refresh: the sign that it ran.
  const std::wstring captionD = L"KV fixture D";
  kvtest::TFixtureWindow late(Utf8(captionD));

  ASSERT_TRUE(ClickMiddleOf(View().RefreshButton()))
      << "the pointer never got onto the refresh button";
  ASSERT_TRUE(kvtest::PumpUntil([&] { return RowOf(captionD) >= 0; }, EffectTimeoutMs))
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

} // namespace
} // namespace kve2e
