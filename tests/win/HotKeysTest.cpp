// Global hot keys: real registrations, keys injected as a user presses them.

#include "MainWindowFixture.h"

namespace kvtest {
namespace {

class HotKeysTest : public MainWindowFixture {
protected:
  // Lists the fixture window and checks its row (the rows decide what is hidden).
  TListItem* ListChecked(TFixtureWindow& window) {
    TListItem* row = RowOf(window.Handle());
    if (row)
      row->SetChecked(true);
    return row;
  }
  static bool Visible(const TFixtureWindow& window) {
    return ::IsWindowVisible(window.Handle()) != FALSE;
  }
};

TEST_F(HotKeysTest, DefaultKeysShowHideSelfAndHideRestoreCheckedWindows) {
  TFixtureWindow checked("KV checked");
  TFixtureWindow unchecked("KV unchecked");
  CreateMainWindow();
  ASSERT_NE(ListChecked(checked), nullptr);
  EXPECT_EQ(Main->Label2->Caption(), "Alt + X :显示/还原自己");

  PressChord({VK_MENU}, 'H');
  EXPECT_TRUE(PumpUntil([&] { return !Visible(checked); })) << "Alt+H left the checked window";
  EXPECT_TRUE(Visible(unchecked));
  PressChord({VK_MENU}, 'R');
  EXPECT_TRUE(PumpUntil([&] { return Visible(checked); })) << "Alt+R did not restore it";

  PressChord({VK_MENU}, 'X');
  EXPECT_TRUE(PumpUntil([&] { return !MainVisible(); })) << "Alt+X did not hide the main window";
  PressChord({VK_MENU}, 'X');
  EXPECT_TRUE(PumpUntil([&] { return MainVisible(); })) << "Alt+X did not show it again";
}

TEST_F(HotKeysTest, ClearedSelfKeyHasNoIdWhileTheOthersWork) {
  WriteSetting("HideAllHelp", "0");
  WriteSetting("HideAllWord", "0");
  TFixtureWindow checked("KV checked");
  CreateMainWindow();
  ASSERT_NE(ListChecked(checked), nullptr);

  EXPECT_EQ(Main->FHideSelfHotKeyId, 0);
  EXPECT_EQ(Main->Label2->Caption(), "无快捷键来显示/还原自己");
  PressChord({VK_MENU}, 'X');
  PressChord({VK_MENU}, 'H');
  ASSERT_TRUE(PumpUntil([&] { return !Visible(checked); })) << "Alt+H did not hide the window";
  EXPECT_TRUE(MainVisible()) << "a cleared key still hid the main window";
}

TEST_F(HotKeysTest, TwoGlobalKeysWithOneTextShareAnIdAndTheFirstTakesThePress) {
  for (const char* key : {"HideHelp", "ShowHelp"})
    WriteSetting(key, "17");
  for (const char* key : {"HideWord", "ShowWord"})
    WriteSetting(key, "75");
  TFixtureWindow checked("KV checked");
  CreateMainWindow();
  ASSERT_NE(ListChecked(checked), nullptr);

  EXPECT_NE(Main->FHideHotKeyId, 0);
  EXPECT_EQ(Main->FHideHotKeyId, Main->FShowHotKeyId);
  PressChord({VK_CONTROL}, 'K');
  EXPECT_TRUE(PumpUntil([&] { return !Visible(checked); }));
  PressChord({VK_CONTROL}, 'K');
  PressChord({VK_MENU}, 'X');
  ASSERT_TRUE(PumpUntil([&] { return !MainVisible(); })) << "Alt+X did not hide the main window";
  EXPECT_FALSE(Visible(checked)) << "the restore key took a press of the shared id";
}

TEST_F(HotKeysTest, BossKeyWithAGlobalKeysTextPerformsTheGlobalAction) {
  TFixtureWindow bound("KV bound");
  TFixtureWindow checked("KV checked");
  CreateMainWindow();
  ASSERT_NE(ListChecked(checked), nullptr);
  auto* boundWindow = static_cast<TWindow*>(RowOf(bound.Handle())->Data);

  Main->AssignWindowHotKey("Alt + H", AltKeyCode, 'H', boundWindow);
  EXPECT_EQ(boundWindow->FHotKeyId, Main->FHideHotKeyId);
  PressChord({VK_MENU}, 'H');
  EXPECT_TRUE(PumpUntil([&] { return !Visible(checked); }));
  EXPECT_TRUE(Visible(bound)) << "the boss key toggled its own window instead";
}

TEST_F(HotKeysTest, StoredCodesCountByTheirLow16Bits) {
  WriteSetting("HideAllWord", std::to_string(88 + 65536));
  WriteSetting("HideAllHelp", std::to_string(18 + 3 * 65536));
  CreateMainWindow();
  EXPECT_EQ(Main->Label2->Caption(), "Alt + X :显示/还原自己");
  PressChord({VK_MENU}, 'X');
  EXPECT_TRUE(PumpUntil([&] { return !MainVisible(); }));
}

TEST_F(HotKeysTest, WhileTheEditorIsOpenEveryKeyOnlyReportsItIsInUse) {
  TFixtureWindow checked("KV checked");
  CreateMainWindow();
  TListItem* row = ListChecked(checked);
  ASSERT_NE(row, nullptr);
  POINT cell = RowPoint(row, 60);
  ASSERT_TRUE(Click(Main->lstWindowName->Handle(), cell.x, cell.y)) << "the pointer never settled";
  ASSERT_TRUE(Main->edtBossKey->Visible());

  ExpectBoxes = true;
  for (WORD key : {'H', 'X'}) {
    PressChord({VK_MENU}, key);
    ASSERT_TRUE(PumpUntil([&] { return Boxes->Seen().size() == (key == 'H' ? 1u : 2u); }))
        << "no in-use message for Alt+" << static_cast<char>(key);
  }
  for (const TSeenBox& seen : Boxes->Seen())
    EXPECT_EQ(Utf8(seen.Text), "当前快捷键已使用！");
  EXPECT_TRUE(Visible(checked));
  EXPECT_TRUE(MainVisible());
  EXPECT_EQ(static_cast<TWindow*>(row->Data)->FHotKeyText, "");
}

} // namespace
} // namespace kvtest
