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

  // A real click in a column of the row, at the row's middle height.
  bool ClickCell(const TRemoteListView& list, int row, int x) {
    RECT rect = list.RowRect(row);
    return ClickAt(list.Handle(), x, (rect.top + rect.bottom) / 2);
  }

  void PressCtrl5() { kvtest::PressChord({VK_CONTROL}, '5'); }

  void ExpectShown(HWND window, bool shown, const char* when) {
    bool settled = kvtest::PumpUntil([&] { return (::IsWindowVisible(window) != FALSE) == shown; },
                                     EffectTimeoutMs);
    EXPECT_TRUE(settled) << when << ": " << Shows(window) << ", expected "
                         << (shown ? "visible" : "hidden");
  }
};

TEST_F(BossKeyTest, KeyBoundInTheEditorTogglesItsWindow) {
  TRemoteListView list = View().WindowsList();
  ASSERT_NE(list.Handle(), nullptr) << "no windows list";
  int row = list.FindRow(NameColumn, CaptionB);
  ASSERT_GE(row, 0) << "B is not listed; rows: " << Utf8(list.Describe(NameColumn));
  int checkWidth = list.ColumnWidth(0);
  int bossKeyWidth = list.ColumnWidth(1);

  ASSERT_TRUE(ClickCell(list, row, checkWidth + bossKeyWidth / 2))
      << "the pointer never got onto the boss-key cell";
  HWND editor = View().BossKeyEditor();
  ASSERT_TRUE(kvtest::PumpUntil([&] { return editor && ::IsWindowVisible(editor); }))
      << "a click in the boss-key cell did not open the editor";

  PressCtrl5();
  kvtest::PumpUntil([&] { return ControlText(editor) == L"Ctrl + 5"; }, EffectTimeoutMs);
  EXPECT_TRUE(TextIs(ControlText(editor), "Ctrl + 5")) << "the editor after Ctrl+5";

  // The window-name column: leaves the editor without touching the row's check box.
  ASSERT_TRUE(ClickCell(list, row, checkWidth + bossKeyWidth + 30))
      << "the pointer never got onto the window-name cell";
  ASSERT_TRUE(kvtest::PumpUntil([&] { return !::IsWindowVisible(editor); }))
      << "a click on the list did not close the editor";
  EXPECT_TRUE(TextIs(list.Text(row, BossKeyColumn), "Ctrl + 5")) << "the row's boss-key cell";
  EXPECT_FALSE(list.Checked(row)) << "leaving the editor checked the row";

  HWND windowA = Fixture().Window(CaptionA);
  HWND windowB = Fixture().Window(CaptionB);
  PressCtrl5();
  ExpectShown(windowB, false, "B after the first Ctrl+5");
  EXPECT_TRUE(::IsWindowVisible(windowA)) << "Ctrl+5 hid A, which has no boss key";
  PressCtrl5();
  ExpectShown(windowB, true, "B after the second Ctrl+5");
}

TEST_F(BossKeyTest, AltXHidesAndShowsTheMainWindow) {
  kvtest::PressChord({VK_MENU}, 'X');
  ExpectShown(Main(), false, "the main window after the first Alt+X");
  kvtest::PressChord({VK_MENU}, 'X');
  ExpectShown(Main(), true, "the main window after the second Alt+X");
}

} // namespace
} // namespace kve2e
