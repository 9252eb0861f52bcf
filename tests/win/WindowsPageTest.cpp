// The windows page against real windows made by the test.

#include "DrawnPixels.h"
#include "MainWindowFixture.h"

namespace kvtest {
namespace {

using WindowsPageTest = MainWindowFixture;

// Subitem 1 holds the caption; subitem 0 holds the boss key. The text is converted to UTF-8 to
// compare with narrow literals.
std::vector<std::string> ListedCaptions(TFrmBrimsel& main) {
  std::vector<std::string> captions;
  for (int i = 0; i < main.lstWindowName->Count(); ++i)
    captions.push_back(Utf8(main.lstWindowName->Item(i)->SubItem(1)));
  return captions;
}

// The windows are made before CreateMainWindow because the list is expected to be filled by then,
// without a refresh. In byte order "B" (0x42) comes before "a" (0x61), and "KV B" before the
// longer "KV B2", which a comparison ignoring case would arrange differently.
TEST_F(WindowsPageTest, FillListsVisibleCaptionedWindowsInByteOrder) {
  TFixtureWindow small("KV a");
  TFixtureWindow capital("KV B");
  TFixtureWindow longer("KV B2");
  TFixtureWindow hidden("KV hidden", false);
  TFixtureWindow uncaptioned("");
  CreateMainWindow();

  std::vector<std::string> captions = ListedCaptions(*Main);
  std::vector<std::string> ours;
  // Other programs' windows may be listed too, so only captions that start with the test's prefix
  // are compared.
  for (const std::string& caption : captions)
    if (caption.rfind("KV ", 0) == 0)
      ours.push_back(caption);
  EXPECT_EQ(ours, (std::vector<std::string>{"KV B", "KV B2", "KV a"}));
  EXPECT_EQ(RowOf(hidden.Handle()), nullptr) << "a hidden window was listed";
  EXPECT_EQ(RowOf(uncaptioned.Handle()), nullptr) << "a window without caption was listed";
  EXPECT_EQ(RowOf(Main->Handle()), nullptr) << "the main window listed itself";
  for (int i = 0; i < Main->lstWindowName->Count(); ++i) {
    TListItem* row = Main->lstWindowName->Item(i);
    EXPECT_EQ(row->SubItem(0), L"") << "row " << i << " shows a boss key";
    EXPECT_FALSE(row->Checked()) << "row " << i << " starts checked";
  }
}

TEST_F(WindowsPageTest, RefreshKeepsHiddenRowsCheckedDropsDestroyedAddsNewUnchecked) {
  TFixtureWindow kept("KV kept");
  auto doomed = std::make_unique<TFixtureWindow>("KV doomed");
  CreateMainWindow();
  TListItem* row = RowOf(kept.Handle());
  ASSERT_NE(row, nullptr);
  POINT box = RowPoint(row, 8);
  ASSERT_TRUE(Click(Main->lstWindowName->Handle(), box.x, box.y)) << "the pointer never settled";
  ASSERT_TRUE(PumpUntil([&] { return row->Checked(); }));
  Main->BtnHideWindowsClick();
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindowVisible(kept.Handle()); }));
  // The handle is saved first because the window object is gone after the reset, and the list is
  // searched for it later.
  HWND doomedHandle = doomed->Handle();
  doomed.reset();
  TFixtureWindow fresh("KV fresh");

  Main->BtnRefreshListClick();

  // The row is looked up again because the refresh builds rows anew, so the earlier pointer may no
  // longer be valid.
  TListItem* keptRow = RowOf(kept.Handle());
  ASSERT_NE(keptRow, nullptr) << "a window hidden from the page left the list";
  EXPECT_TRUE(keptRow->Checked());
  EXPECT_EQ(RowOf(doomedHandle), nullptr) << "a destroyed window is still listed";
  ASSERT_NE(RowOf(fresh.Handle()), nullptr) << "a new window was not listed";
  EXPECT_FALSE(RowOf(fresh.Handle())->Checked());

  Main->BtnShowWindowsClick();
  EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(kept.Handle()) != FALSE; }))
      << "the restore button left the checked window hidden";
}

// The refresh builds its rows with drawing suspended: the page shows them afterwards,
// each check as the window's flag says.
TEST_F(WindowsPageTest, RefreshDrawsTheRowsItBuiltWithTheirChecks) {
  TFixtureWindow checked("KV draw a");
  TFixtureWindow unchecked("KV draw b");
  CreateMainWindow();
  ASSERT_NE(RowOf(checked.Handle()), nullptr);
  // Only the window's flag is set, not the row's check. A ticked box after the refresh therefore
  // has to come from the flag.
  static_cast<TWindow*>(RowOf(checked.Handle())->Data)->FChecked = true;
  TFixtureWindow fresh("KV draw c");

  Main->BtnRefreshListClick();

  std::vector<TListItem*> rows = {RowOf(checked.Handle()), RowOf(unchecked.Handle()),
                                  RowOf(fresh.Handle())};
  RECT client;
  ::GetClientRect(Main->lstWindowName->Handle(), &client);
  for (TListItem* row : rows) {
    ASSERT_NE(row, nullptr);
    ASSERT_LE(row->DisplayRect().bottom, client.bottom)
        << "row " << row->Index() << " is out of view";
  }
  // The caption band starts at 94, just inside the third column, which begins at 40 + 50 = 90. The
  // box band ends at 38, within the 40 wide first column.
  auto caption = [](TListItem* row) { return RowBand(row->DisplayRect(), 94, 200); };
  auto box = [](TListItem* row) { return RowBand(row->DisplayRect(), 0, 38); };
  HWND list = Main->lstWindowName->Handle();
  EXPECT_TRUE(PumpUntil([&] {
    TDrawnPixels drawn(list);
    return drawn.HasInk(caption(rows[0])) && drawn.HasInk(caption(rows[1])) &&
           drawn.HasInk(caption(rows[2]));
  })) << "the page did not show its rows after the refresh";
  // Captured anew once all three captions are drawn. The second comparison gives the first its
  // meaning: two unchecked rows look the same, so the difference between the first two comes from
  // the check.
  TDrawnPixels drawn(list);
  EXPECT_FALSE(drawn.Alike(box(rows[0]), box(rows[1]))) << "the checked row shows an empty box";
  EXPECT_TRUE(drawn.Alike(box(rows[1]), box(rows[2]))) << "two unchecked rows look different";
}

// Columns 40 and 50 wide: where a left press falls decides what it does.
TEST_F(WindowsPageTest, LeftPressActsByColumn) {
  TFixtureWindow target("KV target");
  CreateMainWindow();
  TListItem* row = RowOf(target.Handle());
  ASSERT_NE(row, nullptr);
  auto* window = static_cast<TWindow*>(row->Data);
  ASSERT_EQ(Main->lstWindowName->ColumnWidth(0), 40);
  ASSERT_EQ(Main->lstWindowName->ColumnWidth(1), 50);

  struct TCase {
    int X;
    bool CopiesCheck;
    bool OpensEditor;
  } cases[] = {{39, true, false}, {40, false, false}, {41, false, true},
               {89, false, true}, {90, false, false}};
  // Both column edges are exclusive. 39 is still in the first column and copies the check; 41 and
  // 89 lie between 40 and 90 and open the editor; 40 and 90 do neither. Each of the five presses
  // makes the row's window current, and resetting FCurrentWindow to null beforehand shows that the
  // press was handled.
  for (const TCase& c : cases) {
    SCOPED_TRACE("x = " + std::to_string(c.X));
    CloseEditor();
    row->SetChecked(true); // set from outside: the flag learns it only from a press
    window->FChecked = false;
    Main->FCurrentWindow = nullptr;
    POINT at = RowPoint(row, c.X);
    ASSERT_TRUE(Click(Main->lstWindowName->Handle(), at.x, at.y)) << "the pointer never settled";
    // The result is ignored on purpose: when the second runs out, the expectations below tell
    // which of the three values is wrong.
    PumpUntil([&] {
      return Main->FCurrentWindow == window && window->FChecked == c.CopiesCheck &&
             Main->edtBossKey->Visible() == c.OpensEditor;
    }, 1000);
    EXPECT_EQ(window->FChecked, c.CopiesCheck);
    EXPECT_EQ(Main->edtBossKey->Visible(), c.OpensEditor);
    EXPECT_EQ(Main->FCurrentWindow, window);
    if (c.OpensEditor) {
      RECT editor = Main->edtBossKey->BoundsRect();
      RECT bounds = row->DisplayRect();
      EXPECT_EQ(editor.left, 40);
      EXPECT_EQ(editor.right - editor.left, 50);
      EXPECT_EQ(editor.top, bounds.top);
      EXPECT_EQ(::GetFocus(), Main->edtBossKey->Handle()) << "the editor has no focus";
    }
  }
}

TEST_F(WindowsPageTest, RightAndMiddlePressesDoNothing) {
  TFixtureWindow target("KV target");
  CreateMainWindow();
  TListItem* row = RowOf(target.Handle());
  ASSERT_NE(row, nullptr);
  for (TButton button : {TButton::Right, TButton::Middle}) {
    // 8 lies in the check box column and 60 in the boss key column, the two places where a left
    // press would act.
    for (int x : {8, 60}) {
      POINT at = RowPoint(row, x);
      ASSERT_TRUE(Click(Main->lstWindowName->Handle(), at.x, at.y, button)) << "the pointer never settled";
      ::SendMessageW(::GetForegroundWindow(), WM_CANCELMODE, 0, 0);
      EXPECT_EQ(Main->FCurrentWindow, nullptr) << "x = " << x;
      EXPECT_FALSE(Main->edtBossKey->Visible()) << "x = " << x;
      EXPECT_FALSE(static_cast<TWindow*>(row->Data)->FChecked) << "x = " << x;
    }
  }
  // A left press after them acts: the presses before it were taken and did nothing.
  POINT cell = RowPoint(row, 60);
  ASSERT_TRUE(Click(Main->lstWindowName->Handle(), cell.x, cell.y)) << "the pointer never settled";
  EXPECT_EQ(Main->FCurrentWindow, row->Data);
  EXPECT_TRUE(Main->edtBossKey->Visible());
}

TEST_F(WindowsPageTest, PressBelowTheLastRowKeepsTheCurrentRow) {
  TFixtureWindow target("KV target");
  CreateMainWindow();
  TListItem* row = RowOf(target.Handle());
  ASSERT_NE(row, nullptr);
  // 150 is in the third column, so the press makes the row current without touching the check or
  // opening the editor.
  POINT at = RowPoint(row, 150);
  ASSERT_TRUE(Click(Main->lstWindowName->Handle(), at.x, at.y)) << "the pointer never settled";
  ASSERT_EQ(Main->FCurrentItem, row);
  RECT client;
  ::GetClientRect(Main->lstWindowName->Handle(), &client);
  // This press has to miss every row, so the test needs a list short enough to leave its last 5
  // pixels empty. On a longer list it would land on another row and make that one current.
  ASSERT_TRUE(Click(Main->lstWindowName->Handle(), 150, client.bottom - 5)) << "the pointer never settled";
  EXPECT_EQ(Main->FCurrentItem, row);
  EXPECT_EQ(Main->FCurrentWindow, row->Data);
}

} // namespace
} // namespace kvtest
