// The tray page against a stand-in taskbar of the test's own, in a process of its own
// with a real tray toolbar: the rows name the shown buttons, a left press on a row's
// check box hides or shows that button, and closing the program shows every listed
// button again, while one that the shell itself had hidden stays hidden.

#include "KestrovaneTest.h"

namespace kve2e {
namespace {

const int TextColumn = 1;

class TrayPageTest : public KestrovaneTest {
protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(FTray.Start(error)) << "the stand-in taskbar: " << error;
    ASSERT_NO_FATAL_FAILURE(StartKestrovane());
    ASSERT_TRUE(View().ShowPage(1));
  }

  // A real click on the check box of the row that shows the text, until the button
  // with the command id is hidden or shown.
  ::testing::AssertionResult ClickCheckBoxUntil(const std::wstring& text, int commandId,
                                                bool hidden) {
    TRemoteListView list = View().TrayList();
    int row = list.FindRow(TextColumn, text);
    if (row < 0)
      return ::testing::AssertionFailure()
             << Utf8(text) << " is not listed; rows: " << Utf8(list.Describe(TextColumn));
    RECT rect = list.RowRect(row);
    return ClickUntil(list.Handle(), POINT{rect.left + 8, (rect.top + rect.bottom) / 2},
                      [&] { return FTray.IsHidden(commandId) == hidden; })
           << "; button " << commandId << " is "
           << (FTray.IsHidden(commandId) ? "hidden" : "shown");
  }

  TTrayFixtureProcess FTray;
};

TEST_F(TrayPageTest, RowsNameTheButtonsAndAPressHidesOrShowsOneUntilTheCloseShowsAll) {
  TRemoteListView list = View().TrayList();
  const std::wstring expected[] = {L"Volume", L"Net=work", L"音量", L""};
  ASSERT_EQ(list.Count(), 4) << "rows: " << Utf8(list.Describe(TextColumn));
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(list.Text(row, TextColumn), expected[row]) << "row " << row;
    EXPECT_FALSE(list.Checked(row)) << "row " << row;
  }

  ASSERT_TRUE(ClickCheckBoxUntil(L"Net=work", 202, true)) << "checking Net=work";
  EXPECT_FALSE(FTray.IsHidden(201)) << "checking Net=work hid Volume too";
  ASSERT_TRUE(ClickCheckBoxUntil(L"音量", 204, true)) << "checking 音量";
  ASSERT_TRUE(ClickCheckBoxUntil(L"Net=work", 202, false)) << "unchecking Net=work";
  EXPECT_TRUE(FTray.IsHidden(204)) << "unchecking Net=work showed 音量";
  ASSERT_TRUE(ClickCheckBoxUntil(L"Net=work", 202, true)) << "checking Net=work again";

  ASSERT_TRUE(Program().CloseAndWait(ExitTimeoutMs))
      << "still running " << ExitTimeoutMs << " ms after WM_CLOSE";
  EXPECT_FALSE(FTray.IsHidden(202)) << "Net=work after the close";
  EXPECT_FALSE(FTray.IsHidden(204)) << "音量 after the close";
  EXPECT_TRUE(FTray.IsHidden(203)) << "the close showed the button the shell had hidden";
}

} // namespace
} // namespace kve2e
