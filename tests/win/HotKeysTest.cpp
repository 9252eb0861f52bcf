// Global hot keys: real registrations, keys injected as a user presses them.

#include "MainWindowFixture.h"
#include "hotkeys/Unit2.h"

namespace kvtest {
namespace {

// These tests register real system hot keys and inject the chords that trigger them. The settings
// written before CreateMainWindow decide which chords are registered, and ListChecked ticks the
// rows whose windows the hide key acts on. A press takes effect only when its message is handled,
// so results are waited for with PumpUntil. HotKeys also records the register and unregister
// calls, and the later tests compare their exact order, at the start and after the settings
// dialog.
class HotKeysTest : public MainWindowFixture {
protected:
  // Lists the fixture window and checks its row (the rows decide what is hidden).
  TListItem* ListChecked(TFixtureWindow& window) {
    // Without a row for the window the result is null, so callers assert on it before they go on.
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
  // The unchecked window is looked at only after the checked one has gone, when the key has taken
  // effect.
  EXPECT_TRUE(Visible(unchecked));
  PressChord({VK_MENU}, 'R');
  EXPECT_TRUE(PumpUntil([&] { return Visible(checked); })) << "Alt+R did not restore it";

  PressChord({VK_MENU}, 'X');
  EXPECT_TRUE(PumpUntil([&] { return !MainVisible(); })) << "Alt+X did not hide the main window";
  PressChord({VK_MENU}, 'X');
  EXPECT_TRUE(PumpUntil([&] { return MainVisible(); })) << "Alt+X did not show it again";
}

TEST_F(HotKeysTest, ClearedSelfKeyHasNoIdWhileTheOthersWork) {
  // The Help value holds the modifier's key code and the Word value the key's; zero in both means
  // no key.
  WriteSetting("HideAllHelp", "0");
  WriteSetting("HideAllWord", "0");
  TFixtureWindow checked("KV checked");
  CreateMainWindow();
  ASSERT_NE(ListChecked(checked), nullptr);

  EXPECT_EQ(Main->FHideSelfHotKeyId, 0);
  EXPECT_EQ(Main->Label2->Caption(), "无快捷键来显示/还原自己");
  // Alt+X is pressed before Alt+H on purpose of order: once the checked window has gone, a working
  // Alt+X would already have hidden the main window.
  PressChord({VK_MENU}, 'X');
  PressChord({VK_MENU}, 'H');
  ASSERT_TRUE(PumpUntil([&] { return !Visible(checked); })) << "Alt+H did not hide the window";
  EXPECT_TRUE(MainVisible()) << "a cleared key still hid the main window";
}

TEST_F(HotKeysTest, TwoGlobalKeysWithOneTextShareAnIdAndTheFirstTakesThePress) {
  // Both actions get 17 and 75, the codes of Ctrl and K, so their texts are equal.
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
  // Nothing visible should follow the second Ctrl+K, so there is nothing to wait for. Alt+X serves
  // as the marker: when it has hidden the main window, the press before it has been handled too.
  PressChord({VK_MENU}, 'X');
  ASSERT_TRUE(PumpUntil([&] { return !MainVisible(); })) << "Alt+X did not hide the main window";
  EXPECT_FALSE(Visible(checked)) << "the restore key took a press of the shared id";
}

TEST_F(HotKeysTest, BossKeyWithAGlobalKeysTextPerformsTheGlobalAction) {
  TFixtureWindow bound("KV bound");
  TFixtureWindow checked("KV checked");
  CreateMainWindow();
  ASSERT_NE(ListChecked(checked), nullptr);
  // The row's Data points to the window record that a boss key is assigned to.
  auto* boundWindow = static_cast<TWindow*>(RowOf(bound.Handle())->Data);

  Main->AssignWindowHotKey("Alt + H", AltKeyCode, 'H', boundWindow);
  // Equal text gives the equal id, so the press cannot be told apart from the global key's, and
  // the global action wins.
  EXPECT_EQ(boundWindow->FHotKeyId, Main->FHideHotKeyId);
  PressChord({VK_MENU}, 'H');
  EXPECT_TRUE(PumpUntil([&] { return !Visible(checked); }));
  EXPECT_TRUE(Visible(bound)) << "the boss key toggled its own window instead";
}

TEST_F(HotKeysTest, StoredCodesCountByTheirLow16Bits) {
  // 88 + 65536 is 65624, whose low 16 bits are 88, the code of X. Likewise 18 + 3 * 65536 leaves
  // 18, the code of Alt.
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
  // A click at this place in the row opens the key editor, which the check on edtBossKey confirms.
  POINT cell = RowPoint(row, 60);
  ASSERT_TRUE(Click(Main->lstWindowName->Handle(), cell.x, cell.y)) << "the pointer never settled";
  ASSERT_TRUE(Main->edtBossKey->Visible());

  ExpectBoxes = true;
  for (WORD key : {'H', 'X'}) {
    PressChord({VK_MENU}, key);
    // The count is one after H and two after X, so each message is seen before the next key is
    // pressed.
    ASSERT_TRUE(PumpUntil([&] { return Boxes->Seen().size() == (key == 'H' ? 1u : 2u); }))
        << "no in-use message for Alt+" << static_cast<char>(key);
  }
  for (const TSeenBox& seen : Boxes->Seen())
    EXPECT_EQ(Utf8(seen.Text), "当前快捷键已使用！");
  EXPECT_TRUE(Visible(checked));
  EXPECT_TRUE(MainVisible());
  // The presses must not end up as a boss key for the row either.
  EXPECT_EQ(static_cast<TWindow*>(row->Data)->FHotKeyText, "");
}

using TCall = TRecordingHotKeys::TCall;

TCall Registered(int id, unsigned modifiers, unsigned key) {
  return {true, id, modifiers, key};
}
// An unregister call carries only the id, so modifiers and key are zero.
TCall Unregistered(int id) {
  return {false, id, 0, 0};
}

TEST_F(HotKeysTest, StartRegistersTheThreeStoredKeysInTheirOrder) {
  WriteSetting("HideHelp", "17");
  WriteSetting("HideWord", "75");
  CreateMainWindow();

  // Each id field is replaced: unregistered first, also while it is still 0.
  EXPECT_EQ(HotKeys.Calls,
            (std::vector<TCall>{Unregistered(0), Registered(Main->FHideSelfHotKeyId, MOD_ALT, 'X'),
                                Unregistered(0), Registered(Main->FHideHotKeyId, MOD_CONTROL, 'K'),
                                Unregistered(0), Registered(Main->FShowHotKeyId, MOD_ALT, 'R')}));
  EXPECT_NE(Main->FHideSelfHotKeyId, 0);
  EXPECT_NE(Main->FHideSelfHotKeyId, Main->FHideHotKeyId);
  EXPECT_NE(Main->FHideHotKeyId, Main->FShowHotKeyId);
}

// A global key registered again: its modifier flags and key; no key for none.
struct TKey {
  unsigned Modifiers;
  // Zero marks a cleared key: the test then expects an id of 0 and no register call.
  unsigned Key;
};

// What is changed in the dialog, how it is closed, and the three keys registered after.
struct TDialogCase {
  // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* Name;
  std::function<void(TFrmHelp&)> Change;
  std::function<void(TFrmHelp&)> Close;
  // In the order self, hide, show, the same as that of the registrations.
  TKey Keys[3];
  TKey Freed; // the chord given up, which other programs may take again
};

// GoogleTest finds this by its name and signature and prints the case's name; otherwise it would
// dump the struct's bytes.
void PrintTo(const TDialogCase& test, std::ostream* out) {
  *out << test.Name;
}

void Type(TEdit& edit, const std::vector<WORD>& modifiers, WORD key) {
  edit.SetFocus();
  // The chord goes to the focused control, so it is not pressed before the edit has the focus.
  PumpUntil([&] { return edit.Focused(); });
  PressChord(modifiers, key);
}

// One case changes a key and closes with OK; the other clears a key and uses the close box. Both
// must lead to a new registration, and Alt+R stays held in both.
const TDialogCase DialogCases[] = {
    {"Ctrl7InRow1ClosedWithOk",
     [](TFrmHelp& dialog) { Type(*dialog.edtHideSelf, {VK_CONTROL}, '7'); },
     [](TFrmHelp& dialog) { Click(dialog.Button1->Handle(), 37, 12); },
     {{MOD_CONTROL, '7'}, {MOD_ALT, 'H'}, {MOD_ALT, 'R'}},
     {MOD_ALT, 'X'}},
    {"Row2ClearedClosedWithTheCloseBox",
     [](TFrmHelp& dialog) { Type(*dialog.edtHide, {}, VK_BACK); },
     [](TFrmHelp& dialog) { ::PostMessageW(dialog.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); },
     {{MOD_ALT, 'X'}, {0, 0}, {MOD_ALT, 'R'}},
     {MOD_ALT, 'H'}},
};

class SettingsButtonTest : public HotKeysTest, public ::testing::WithParamInterface<TDialogCase> {};

// Whatever the dialog's result, the three keys are registered again from the store once
// it has closed, and not while it is open.
TEST_P(SettingsButtonTest, RegistersTheThreeKeysAgainOnceTheDialogHasClosedAndFreesTheOldChord) {
  CreateMainWindow();
  // Copied now, because registering again overwrites these fields and the old ids are needed for
  // the expected unregister calls.
  const std::uint16_t before[] = {Main->FHideSelfHotKeyId, Main->FHideHotKeyId,
                                  Main->FShowHotKeyId};
  const std::size_t mark = HotKeys.Calls.size();
  std::size_t callsWhileOpen = 0;
  bool ranInside = false;
  // Arranged before the click, since SpeedButton4Click does not return until the dialog has
  // closed.
  WhenTrue(
      [&] {
        auto* dialog = dynamic_cast<TFrmHelp*>(TControl::FromHandle(::GetForegroundWindow()));
        return dialog != nullptr;
      },
      [&] {
        auto& dialog = dynamic_cast<TFrmHelp&>(*TControl::FromHandle(::GetForegroundWindow()));
        GetParam().Change(dialog);
        // Counted after the change and before the closing, so calls made too early show up here.
        callsWhileOpen = HotKeys.Calls.size() - mark;
        ranInside = true;
        GetParam().Close(dialog);
      });

  Main->SpeedButton4Click();

  // If the steps never ran, callsWhileOpen would still be 0 and the next check would pass for
  // nothing.
  ASSERT_TRUE(ranInside) << "the dialog never came to the front";
  EXPECT_EQ(callsWhileOpen, 0u) << "keys were registered while the dialog was open";
  const std::uint16_t after[] = {Main->FHideSelfHotKeyId, Main->FHideHotKeyId, Main->FShowHotKeyId};
  std::vector<TCall> expected;
  for (int i = 0; i < 3; ++i) {
    const TKey& key = GetParam().Keys[i];
    // The old id is released for each key, also for one that is cleared. With row 2 cleared this
    // gives five calls: two for the first key, one for the second and two for the third.
    expected.push_back(Unregistered(before[i]));
    if (key.Key != 0)
      expected.push_back(Registered(after[i], key.Modifiers, key.Key));
    else
      EXPECT_EQ(after[i], 0) << "key " << i << " was cleared but has an id";
  }
  EXPECT_EQ(HotKeyCallsSince(mark), expected);

  // Another window may take the chord given up, not one still held.
  TFixtureWindow other("KV other");
  const TKey& freed = GetParam().Freed;
  // The system refuses a chord that is already registered, so success shows that the old one was
  // really released.
  EXPECT_TRUE(::RegisterHotKey(other.Handle(), 1, freed.Modifiers, freed.Key))
      << "the chord given up is still taken";
  EXPECT_FALSE(::RegisterHotKey(other.Handle(), 2, MOD_ALT, 'R')) << "a held chord was taken";
  ::UnregisterHotKey(other.Handle(), 1);
  ::UnregisterHotKey(other.Handle(), 2);
}

// The lambda names each instance after its case, so a failing one can be told from the test's
// name.
INSTANTIATE_TEST_SUITE_P(Closed, SettingsButtonTest, ::testing::ValuesIn(DialogCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace kvtest
