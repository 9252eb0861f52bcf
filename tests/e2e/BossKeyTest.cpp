// Hot keys pressed as a user presses them: a boss key bound in the in-place editor of a
// row toggles that window, and Alt+X hides and shows the main window itself.

#include "KestrovaneTest.h"

namespace kve2e {
namespace {

const int BossKeyColumn = 1;
const int NameColumn = 2;
// The key is bound to B, the later row: a toggle that took in more windows than B's
// would have reached A before B, so A still showing once B hides means it did not.
const std::wstring CaptionA = L"KV boss A";
const std::wstring CaptionB = L"KV boss B";

class BossKeyTest : public KestrovaneTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartFixture({CaptionA, CaptionB}));
    ASSERT_NO_FATAL_FAILURE(StartKestrovane());
  }

  // A real click in a column of the row, at the row's middle height, until the effect.
  ::testing::AssertionResult ClickCellUntil(const TRemoteListView& list, int row, int x,
                                            const TEffect& effect) {
    RECT rect = list.RowRect(row);
    return ClickUntil(list.Handle(), POINT{x, (rect.top + rect.bottom) / 2}, effect);
  }

  // Ctrl+5 until the window shows or hides.
  void PressCtrl5Until(HWND window, bool shown, const char* when) {
    EXPECT_TRUE(PressUntil({VK_CONTROL}, '5',
                           [&] { return (::IsWindowVisible(window) != FALSE) == shown; }))
        << when << ": " << Shows(window) << ", expected " << (shown ? "visible" : "hidden");
  }
};

TEST_F(BossKeyTest, KeyBoundInTheEditorTogglesItsWindow) {
  TRemoteListView list = View().WindowsList();
  ASSERT_NE(list.Handle(), nullptr) << "no windows list";
  int row = list.FindRow(NameColumn, CaptionB);
  ASSERT_GE(row, 0) << "B is not listed; rows: " << Utf8(list.Describe(NameColumn));
  int checkWidth = list.ColumnWidth(0);
  int bossKeyWidth = list.ColumnWidth(1);

  HWND editor = View().BossKeyEditor();
  ASSERT_TRUE(ClickCellUntil(list, row, checkWidth + bossKeyWidth / 2, [&] {
    return editor && ::IsWindowVisible(editor);
  })) << "a click in the boss-key cell did not open the editor";

  PressUntil({VK_CONTROL}, '5', [&] { return ControlText(editor) == L"Ctrl + 5"; });
  EXPECT_TRUE(TextIs(ControlText(editor), "Ctrl + 5")) << "the editor after Ctrl+5";

  // The window-name column: leaves the editor without touching the row's check box.
  ASSERT_TRUE(ClickCellUntil(list, row, checkWidth + bossKeyWidth + 30, [&] {
    return !::IsWindowVisible(editor);
  })) << "a click on the list did not close the editor";
  EXPECT_TRUE(TextIs(list.Text(row, BossKeyColumn), "Ctrl + 5")) << "the row's boss-key cell";
  EXPECT_FALSE(list.Checked(row)) << "leaving the editor checked the row";

  HWND windowA = Fixture().Window(CaptionA);
  HWND windowB = Fixture().Window(CaptionB);
  PressCtrl5Until(windowB, false, "B after the first Ctrl+5");
  EXPECT_TRUE(::IsWindowVisible(windowA)) << "Ctrl+5 hid A, which has no boss key";
  PressCtrl5Until(windowB, true, "B after the second Ctrl+5");
}

TEST_F(BossKeyTest, AltXHidesAndShowsTheMainWindow) {
  EXPECT_TRUE(PressUntil({VK_MENU}, 'X', [&] { return !::IsWindowVisible(Main()); }))
      << "the main window after the first Alt+X is " << Shows(Main());
  EXPECT_TRUE(PressUntil({VK_MENU}, 'X', [&] { return ::IsWindowVisible(Main()) != FALSE; }))
      << "the main window after the second Alt+X is " << Shows(Main());
}

} // namespace
} // namespace kve2e
