// The in-place boss-key editor on real rows, with real key presses.

#include "MainWindowFixture.h"

namespace kvtest {
namespace {

// Adds the steps for editing a row's boss key by mouse and keyboard. A test opens the editor over
// a row, sends a chord and then compares the entry behind the row, the cell and the recorded
// hot-key calls.
class BossKeyEditorTest : public MainWindowFixture {
protected:
  // Opens the editor over the row's boss-key cell with a real press.
  void OpenEditor(TListItem* row) {
    // Closes an editor still open over another row, so the visibility check below proves that this
    // press opened it.
    CloseEditor();
    POINT cell = RowPoint(row, 60);
    // A failed ASSERT leaves just this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(Click(Main->lstWindowName->Handle(), cell.x, cell.y)) << "the pointer never settled";
    ASSERT_TRUE(Main->edtBossKey->Visible()) << "the editor did not open";
  }
  // The row is used without a null check and its data is cast unchecked, so pass a row that was
  // found in the window list.
  TWindow* WindowOf(TListItem* row) { return static_cast<TWindow*>(row->Data); }
  // The mark is the number of calls recorded at an earlier moment, so what came before it does not
  // count.
  std::vector<TRecordingHotKeys::TCall> CallsSince(size_t mark) { return HotKeyCallsSince(mark); }
};

TEST_F(BossKeyEditorTest, BindingRegistersANewIdAndRebindingUnregistersTheOldOneFirst) {
  TFixtureWindow target("KV target");
  CreateMainWindow();
  TListItem* row = RowOf(target.Handle());
  ASSERT_NE(row, nullptr);
  OpenEditor(row);

  // Taken after the window was made and the editor opened, so calls from those steps stay out of
  // the count.
  size_t mark = HotKeys.Calls.size();
  PressChord({VK_CONTROL}, '5');
  TWindow* window = WindowOf(row);
  EXPECT_EQ(window->FHotKeyText, "Ctrl + 5");
  EXPECT_EQ(window->FModifier, CtrlKeyCode);
  EXPECT_EQ(window->FKey, '5');
  ASSERT_NE(window->FHotKeyId, 0);
  auto calls = CallsSince(mark);
  ASSERT_EQ(calls.size(), 1u) << "binding a first key unregisters nothing";
  EXPECT_TRUE(calls[0].Register);
  EXPECT_EQ(calls[0].Id, window->FHotKeyId);
  EXPECT_EQ(calls[0].Modifiers, static_cast<unsigned>(MOD_CONTROL));
  EXPECT_EQ(calls[0].Key, static_cast<unsigned>('5'));
  EXPECT_EQ(Main->edtBossKey->GetText(), "Ctrl + 5");

  // Kept because rebinding gives the entry another id, while the first call below must name the
  // old one.
  std::uint16_t oldId = window->FHotKeyId;
  mark = HotKeys.Calls.size();
  PressChord({VK_SHIFT}, 'Q');
  calls = CallsSince(mark);
  // The old key is given up before the new one is registered, and nothing else is called.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[0].Register);
  EXPECT_EQ(calls[0].Id, oldId);
  EXPECT_TRUE(calls[1].Register);
  EXPECT_EQ(window->FHotKeyText, "Shift + Q");

  // The cell is read after the editor has closed, the editor's own text before that.
  CloseEditor();
  EXPECT_EQ(row->SubItem(0), L"Shift + Q") << "the cell does not show the key";
}

TEST_F(BossKeyEditorTest, BoundKeyTogglesItsWindowFromOutsideTheEditor) {
  TFixtureWindow target("KV target");
  CreateMainWindow();
  TListItem* row = RowOf(target.Handle());
  ASSERT_NE(row, nullptr);
  OpenEditor(row);
  PressChord({VK_CONTROL}, '5');
  CloseEditor();

  // With the editor closed, the same chord acts as a global hot key and is no longer typed input.
  // It reaches the main window as a message, hence the pumping.
  PressChord({VK_CONTROL}, '5');
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(target.Handle()); }));
  PressChord({VK_CONTROL}, '5');
  EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(target.Handle()) != FALSE; }));
}

TEST_F(BossKeyEditorTest, TwoWindowsWithOneTextToggleEachByItsOwnVisibility) {
  TFixtureWindow first("KV first");
  TFixtureWindow second("KV second");
  CreateMainWindow();
  OpenEditor(RowOf(first.Handle()));
  PressChord({VK_CONTROL}, '7');
  CloseEditor();
  // Typed in the editor, a registered key only reports that it is taken; bound the
  // way the editor binds it.
  Main->AssignWindowHotKey("Ctrl + 7", CtrlKeyCode, '7', WindowOf(RowOf(second.Handle())));
  // Equal key texts share one id, so a single press has to act on both windows.
  EXPECT_EQ(WindowOf(RowOf(first.Handle()))->FHotKeyId, WindowOf(RowOf(second.Handle()))->FHotKeyId);
  ::ShowWindow(second.Handle(), SW_HIDE);

  PressChord({VK_CONTROL}, '7');
  // The second window was hidden beforehand, so the press must swap the two states and not hide or
  // show both.
  EXPECT_TRUE(PumpUntil([&] {
    return !::IsWindowVisible(first.Handle()) && ::IsWindowVisible(second.Handle());
  })) << "first visible: " << ::IsWindowVisible(first.Handle())
      << ", second visible: " << ::IsWindowVisible(second.Handle());
}

TEST_F(BossKeyEditorTest, ARegisteredKeyTypedInTheEditorOnlyReportsItIsTaken) {
  TFixtureWindow first("KV first");
  TFixtureWindow second("KV second");
  CreateMainWindow();
  OpenEditor(RowOf(first.Handle()));
  PressChord({VK_CONTROL}, '7');
  OpenEditor(RowOf(second.Handle()));
  // Set once the second editor is open, so the flag covers just the chord that is already taken.
  ExpectBoxes = true;
  PressChord({VK_CONTROL}, '7');
  ASSERT_TRUE(PumpUntil([&] { return Boxes->Seen().size() == 1; }));
  EXPECT_EQ(Utf8(Boxes->Seen()[0].Text), "当前快捷键已使用！");
  EXPECT_EQ(WindowOf(RowOf(second.Handle()))->FHotKeyText, "");
  EXPECT_TRUE(::IsWindowVisible(first.Handle())) << "the taken key acted while editing";
}

TEST_F(BossKeyEditorTest, RemovingFromAWindowWithoutKeyUnregistersNoneAndChangesNothing) {
  TFixtureWindow target("KV target");
  CreateMainWindow();
  TListItem* row = RowOf(target.Handle());
  ASSERT_NE(row, nullptr);
  OpenEditor(row);
  size_t mark = HotKeys.Calls.size();
  PressChord({}, VK_BACK);
  auto calls = CallsSince(mark);
  // One call is still made, but it carries id 0, the value of an entry without a key, so no
  // registered key is given up.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].Register);
  EXPECT_EQ(calls[0].Id, 0);
  EXPECT_EQ(WindowOf(row)->FHotKeyText, "");
  EXPECT_EQ(WindowOf(row)->FHotKeyId, 0);
}

TEST_F(BossKeyEditorTest, DeleteRemovesABinding) {
  TFixtureWindow target("KV target");
  CreateMainWindow();
  TListItem* row = RowOf(target.Handle());
  OpenEditor(row);
  PressChord({VK_CONTROL}, '5');
  // Read before the removal, which sets the entry's id back to 0.
  std::uint16_t id = WindowOf(row)->FHotKeyId;
  size_t mark = HotKeys.Calls.size();
  PressChord({}, VK_DELETE);
  auto calls = CallsSince(mark);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Id, id);
  EXPECT_EQ(WindowOf(row)->FHotKeyId, 0);
  CloseEditor();
  EXPECT_EQ(row->SubItem(0), L"");
  // The row is looked up again after the refresh, and the earlier pointer is no longer used.
  Main->BtnRefreshListClick();
  ASSERT_NE(RowOf(target.Handle()), nullptr);
  EXPECT_EQ(RowOf(target.Handle())->SubItem(0), L"") << "a refresh brought the removed key back";
}

TEST_F(BossKeyEditorTest, OpensOnTheRowsKeyAndLeavingAfterAModifierShowsItOnlyWhereAKeyIsBound) {
  TFixtureWindow bound("KV bound");
  TFixtureWindow unbound("KV unbound");
  CreateMainWindow();
  TListItem* boundRow = RowOf(bound.Handle());
  TListItem* unboundRow = RowOf(unbound.Handle());
  OpenEditor(boundRow);
  PressChord({VK_CONTROL}, '5');

  struct TCase {
    TListItem* Row;
    std::string Opened; // what the editor shows as it opens over the row
    std::wstring Cell;
  } cases[] = {{boundRow, "Ctrl + 5", L"Shift + "}, {unboundRow, "", L""}};
  // Pressing and releasing Shift alone leaves an unfinished "Shift + " in the editor. On leaving,
  // the bound row's cell takes that text, while the unbound row's cell stays empty.
  for (const TCase& c : cases) {
    OpenEditor(c.Row);
    EXPECT_EQ(Main->edtBossKey->GetText(), c.Opened);
    KeyDown(VK_SHIFT);
    KeyUp(VK_SHIFT);
    EXPECT_EQ(Main->edtBossKey->GetText(), "Shift + ");
    CloseEditor();
    EXPECT_EQ(c.Row->SubItem(0), c.Cell);
  }
  // Just the cell shows the unfinished text; the entry still holds the complete key.
  EXPECT_EQ(WindowOf(boundRow)->FHotKeyText, "Ctrl + 5") << "leaving changed the binding";
}

TEST_F(BossKeyEditorTest, AFillWhileTheEditorIsOpenClosesItAndBindsNothingToAGoneWindow) {
  TFixtureWindow kept("KV kept");
  // Held by pointer so that the window can be destroyed in mid-test, while the editor is open over
  // its row.
  auto doomed = std::make_unique<TFixtureWindow>("KV doomed");
  CreateMainWindow();
  TListItem* row = RowOf(doomed->Handle());
  ASSERT_NE(row, nullptr);
  OpenEditor(row);
  doomed.reset();

  Main->BtnRefreshListClick(); // the refresh button never takes the focus
  EXPECT_FALSE(Main->edtBossKey->Visible());
  // Both pointers led to the row and the entry being edited, which the refill takes away, so they
  // must be null before a late report arrives.
  EXPECT_EQ(Main->FCurrentWindow, nullptr);
  EXPECT_EQ(Main->FCurrentItem, nullptr);

  size_t mark = HotKeys.Calls.size();
  // Called directly because the editor is closed and can no longer report a key itself.
  Main->BossKeyAssigned("Ctrl + 5", CtrlKeyCode, '5'); // as a late report would
  EXPECT_TRUE(CallsSince(mark).empty()) << "a key was bound with no window to bind it to";
  ASSERT_NE(RowOf(kept.Handle()), nullptr);
  EXPECT_EQ(WindowOf(RowOf(kept.Handle()))->FHotKeyText, "");
}

} // namespace
} // namespace kvtest
