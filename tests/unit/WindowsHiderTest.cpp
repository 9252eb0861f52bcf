/*
 * Checks a window list against a fake desktop: which windows get listed, in what order and under
 * which captions, and which show commands go out when entries are hidden, restored or toggled by a
 * hot-key id. The usual path is to open windows on the fake, refresh the list, change the desktop,
 * refresh again and compare handles and captions in list order. The tests of hiding and boss keys
 * compare the recorded show commands instead, since their order matters as much as the final
 * state. Hooks that run during the walk change the desktop while a refresh is under way.
 */
#include "hiding/uWindowsHider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeDesktop.h"

using platform::THandle;
using platform::TShowCommand;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Members are built in declaration order, so the desktop exists before the list made from it, and
// Main is open before a test body opens its own windows.
class WindowListTest : public testing::Test {
protected:
  TFakeDesktop Desktop;
  TWindowList List{Desktop};
  // Open places a window below those already there, so Main stays on top unless a test uses
  // OpenOnTop. Its handle goes into each refresh as the one window to leave out.
  THandle Main = Desktop.Open("Kestrovane");

  void Refresh() { List.RefreshWindows(Main); }

  // Copies the captions in list order, so one ElementsAre checks content, order and count
  // together.
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (int i = 0; i < List.Count(); ++i)
      captions.push_back(List.GetItem(i)->FCaption);
    return captions;
  }

  // Handles tell entries apart even where captions are equal or have changed.
  std::vector<THandle> Handles() const {
    std::vector<THandle> handles;
    for (int i = 0; i < List.Count(); ++i)
      handles.push_back(List.GetItem(i)->FHandle);
    return handles;
  }
};

// First fill ---------------------------------------------------------------------------

TEST_F(WindowListTest, FirstFillListsVisibleCaptionedWindowsInZOrderSkippingTheRest) {
  // Lies above Main in the z-order, so the fill must cover the windows above the main window as
  // well as those below it.
  const THandle editor = Desktop.OpenOnTop("Editor");
  Desktop.Open("Hidden tool", false);
  Desktop.Open("");
  const THandle browser = Desktop.Open("Browser");

  Refresh();

  EXPECT_THAT(Handles(), ElementsAre(editor, browser));
  EXPECT_THAT(Captions(), ElementsAre("Editor", "Browser"));
}

TEST_F(WindowListTest, NewEntriesStartWithoutBossKeyAndUnchecked) {
  Desktop.Open("Editor");

  Refresh();

  ASSERT_EQ(List.Count(), 1);
  const TWindow& window = *List.GetItem(0);
  EXPECT_EQ(window.FHotKeyText, "");
  // Id 0 means that no boss key is bound. Toggling with id 0 has to leave such entries alone, as a
  // later test checks.
  EXPECT_EQ(window.FHotKeyId, 0);
  EXPECT_EQ(window.FKey, 0);
  EXPECT_EQ(window.FModifier, 0);
  EXPECT_FALSE(window.FChecked);
}

TEST_F(WindowListTest, OtherWindowsOfThisProgramAreListed) {
  // Only the main window itself is left out, not its siblings such as a dialog.
  const THandle dialog = Desktop.Open("Kestrovane");

  Refresh();

  // The dialog has the same caption as Main, so leaving out by caption would lose it. The handles
  // have to be compared.
  EXPECT_THAT(Handles(), ElementsAre(dialog));
}

// Later refreshes ----------------------------------------------------------------------

TEST_F(WindowListTest, RefreshDropsDestroyedWindowsAndAppendsNewOnesBehindTheSortedOrder) {
  const THandle zebra = Desktop.Open("Zebra");
  const THandle gone = Desktop.Open("Gone");
  const THandle apple = Desktop.Open("Apple");
  Refresh();
  // Turns Zebra, Gone, Apple into Apple, Gone, Zebra. Once Gone is dropped, Apple and Zebra must
  // keep this order.
  List.Sort([](const TWindow& a, const TWindow& b) { return a.FCaption.compare(b.FCaption); });

  Desktop.Destroy(gone);
  // Opened at the top of the z-order on purpose: entries already listed keep their places, so the
  // new one must still come last.
  const THandle newcomer = Desktop.OpenOnTop("Newcomer");
  Refresh();

  EXPECT_THAT(Handles(), ElementsAre(apple, zebra, newcomer));
  EXPECT_EQ(List.FindByHandle(gone), nullptr);
}

TEST_F(WindowListTest, RefreshRereadsCaptionsOfListedWindowsVisibleOrHidden) {
  const THandle shown = Desktop.Open("Report - draft");
  const THandle hidden = Desktop.Open("Mail (3)");
  Refresh();

  Desktop.SetCaption(shown, "Report - final");
  Desktop.SetCaption(hidden, "Mail (4)");
  // Hidden after it was listed, so its caption must still be read again, from 3 to 4 in the
  // brackets.
  Desktop.SetVisible(hidden, false);
  Refresh();

  EXPECT_THAT(Handles(), ElementsAre(shown, hidden));
  EXPECT_THAT(Captions(), ElementsAre("Report - final", "Mail (4)"));
}

TEST_F(WindowListTest, AWindowHiddenByThisListStaysListed) {
  const THandle player = Desktop.Open("Player");
  Refresh();

  // If the refresh dropped the entry now, the list would have nothing left to restore the window
  // by.
  List.GetItem(0)->HideWindow();
  Refresh();

  EXPECT_THAT(Handles(), ElementsAre(player));
}

// An empty caption keeps a new window out of the list but does not remove one that is already in
// it.
TEST_F(WindowListTest, AnEmptiedCaptionKeepsTheLastOneAndTheEntry) {
  const THandle window = Desktop.Open("Loading...");
  Refresh();

  Desktop.SetCaption(window, "");
  Refresh();

  EXPECT_THAT(Handles(), ElementsAre(window));
  EXPECT_THAT(Captions(), ElementsAre("Loading..."));
}

TEST_F(WindowListTest, AHiddenWindowNeverListedIsNotAppendedUntilItIsShown) {
  Desktop.Open("Editor");
  Refresh();

  const THandle tool = Desktop.Open("Tool", false);
  Refresh();
  EXPECT_EQ(List.FindByHandle(tool), nullptr);

  // Being skipped by earlier refreshes does not bar a window: visibility is judged afresh for
  // handles not yet listed.
  Desktop.SetVisible(tool, true);
  Refresh();
  EXPECT_NE(List.FindByHandle(tool), nullptr);
}

TEST_F(WindowListTest, RepeatedRefreshesNeverListAHandleTwice) {
  const THandle a = Desktop.Open("A");
  const THandle b = Desktop.Open("B");
  Refresh();

  // First the z-order becomes B, A, then B is hidden. Neither change may move an entry or add a
  // second one for the same handle.
  Desktop.MoveToBottom(a);
  Refresh();
  Desktop.SetVisible(b, false);
  Refresh();

  EXPECT_THAT(Handles(), ElementsAre(a, b));
}

TEST_F(WindowListTest, AListEmptiedByPruneTakesOnlyVisibleNewWindows) {
  const THandle old = Desktop.Open("Old");
  Refresh();

  // Leaves no old entry, so the refresh starts from an empty list although it is not the first.
  // The hidden window must be skipped here too.
  Desktop.Destroy(old);
  Desktop.Open("Hidden", false);
  const THandle fresh = Desktop.Open("Fresh");
  Refresh();

  EXPECT_THAT(Handles(), ElementsAre(fresh));
}

TEST_F(WindowListTest, RefreshUpdatesTheEntryThatFindByHandleFinds) {
  const THandle window = Desktop.Open("New title");
  // AddWindow accepts a handle twice. Both entries survive the refresh because the window exists,
  // but just the first gets the new title, and no third entry is added.
  List.AddWindow(window, "first", "");
  List.AddWindow(window, "second", "");

  Refresh();

  EXPECT_THAT(Captions(), ElementsAre("New title", "second"));
}

// Captions as read -----------------------------------------------------------------------

std::string CaptionOfLength(std::size_t length) {
  std::string caption;
  // The letters repeat after 26 places, so a text cut at the wrong end or shifted by a byte
  // differs from the expected one.
  for (std::size_t i = 0; i < length; ++i)
    caption += static_cast<char>('a' + i % 26);
  return caption;
}

TEST(WindowListCaptionTest, CaptionsAreCutToAtMost254Bytes) {
  // Lengths on both sides of the limit: 253 and 254 stay whole, 255 loses one byte and 300 loses
  // 46.
  for (const std::size_t length : {253u, 254u, 255u, 300u, 1000u}) {
    SCOPED_TRACE(length);
    const std::string caption = CaptionOfLength(length);
    // substr stops at the end of a shorter text, so this serves the lengths below the limit too.
    const std::string stored = caption.substr(0, 254);
    TFakeDesktop desktop;
    TWindowList list(desktop);
    const THandle window = desktop.Open(caption);

    // There is no main window here, so 0 is passed as the handle to leave out and the one open
    // window must be listed.
    list.RefreshWindows(0);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0)->FCaption, stored);

    // The re-read of a listed window goes through the same limit.
    list.GetItem(0)->FCaption = "stale";
    // With the stale text in place, a refresh that read nothing again would fail the check below.
    list.RefreshWindows(0);
    EXPECT_EQ(list.FindByHandle(window)->FCaption, stored);
  }
}

TEST_F(WindowListTest, ACaptionEndsAtItsFirstZeroByte) {
  // The explicit length of 10 is 5 letters, the zero byte and 4 more letters. Without it the
  // string would already end at the zero and the test would prove nothing.
  Desktop.Open(std::string("Title\0junk", 10));

  Refresh();

  EXPECT_THAT(Captions(), ElementsAre("Title"));
}

TEST_F(WindowListTest, CaptionsKeepBytesAboveAscii) {
  // Bytes from 0x80 up are negative where char is signed. They must come through unchanged,
  // neither dropped nor taken for the end of the text.
  const std::string gbk = "\xC4\xE3\xBA\xC3 - \xBC\xC7\xCA\xC2\xB1\xBE";
  Desktop.Open(gbk);

  Refresh();

  EXPECT_THAT(Captions(), ElementsAre(gbk));
}

// A desktop that changes during the walk -------------------------------------------------

TEST_F(WindowListTest, TheWalkEndsOnACycleInTheChain) {
  const THandle a = Desktop.Open("A");
  const THandle b = Desktop.Open("B");
  Desktop.LinkNext(b, Main); // Main is on top: B leads back to the start

  // The chain now runs Main, A, B, Main and so on without an end, so a walk that waits for a null
  // handle would never return.
  Refresh();

  EXPECT_THAT(Handles(), ElementsAre(a, b));
}

TEST_F(WindowListTest, TheWalkEndsWhenEveryStepOpensAnotherWindowBelow) {
  const THandle a = Desktop.Open("A");
  const THandle b = Desktop.Open("B");
  // Each step adds a window at the bottom, so the chain grows as fast as it is walked and no
  // handle repeats. Noticing repeats does not end this walk; it needs a limit.
  Desktop.OnGetWindow = [this](THandle) { Desktop.Open("Spawned"); };

  Refresh();

  ASSERT_GE(List.Count(), 2);
  EXPECT_EQ(List.GetItem(0)->FHandle, a);
  EXPECT_EQ(List.GetItem(1)->FHandle, b);
  // Just the upper bound is fixed, not the exact number of spawned windows that get listed.
  EXPECT_LE(List.Count(), 65536);
}

TEST_F(WindowListTest, TheWalkEndsWhenPassedWindowsKeepComingBackBelowIt) {
  // The top window keeps moving to just below the one the walk stands on, so the chain
  // never runs out; the walk stops at the repeat and the next refresh finds the rest.
  const THandle a = Desktop.Open("A");
  const THandle b = Desktop.Open("B");
  const THandle c = Desktop.Open("C");
  Desktop.OnGetWindow = [this](THandle window) {
    // Exists covers a step asked for a handle that is no open window, and the second test keeps a
    // window from being moved below itself.
    if (Desktop.Exists(window) && Desktop.Top() != window)
      Desktop.MoveBelow(Desktop.Top(), window);
  };
  // Standing on A, the walk sees Main moved from the top to below A, which gives A, Main, B, C.
  // The next step yields Main again and the walk ends with A alone.
  Refresh();
  EXPECT_THAT(Handles(), ElementsAre(a));

  Desktop.OnGetWindow = nullptr;
  Refresh();

  // A keeps its place while B and C are appended, so an early end of the walk costs one refresh
  // and no entry.
  EXPECT_THAT(Handles(), ElementsAre(a, b, c));
}

TEST_F(WindowListTest, AWindowMissedWhileTheDesktopChangedIsFoundByTheNextRefresh) {
  const THandle a = Desktop.Open("A");
  const THandle closing = Desktop.Open("Closing");
  const THandle b = Desktop.Open("B");
  // The window the walk stands on is destroyed before the walk asks for the next one.
  Desktop.OnGetWindow = [&](THandle window) {
    if (window == closing)
      Desktop.Destroy(closing);
  };
  // Closing has been read by the time it is destroyed, so it is listed, but it no longer leads on
  // to B.
  Refresh();
  EXPECT_THAT(Handles(), ElementsAre(a, closing));

  Desktop.OnGetWindow = nullptr;
  // With the desktop at rest, the refresh drops the destroyed window and picks up B.
  Refresh();

  EXPECT_THAT(Handles(), ElementsAre(a, b));
}

// Hiding and restoring -------------------------------------------------------------------

TEST_F(WindowListTest, HideMinimisesThenHidesAndRestoreRestores) {
  const THandle window = Desktop.Open("Editor");
  TWindow entry(Desktop, window, "Editor", "");

  entry.HideWindow();
  EXPECT_FALSE(entry.GetVisible());
  entry.RestoreWindow();
  EXPECT_TRUE(entry.GetVisible());

  // Hiding sends two commands, with the minimise first, while restoring sends one.
  EXPECT_THAT(Desktop.Shown, ElementsAre(TFakeDesktop::TShown{window, TShowCommand::Minimize},
                                         TFakeDesktop::TShown{window, TShowCommand::Hide},
                                         TFakeDesktop::TShown{window, TShowCommand::Restore}));
}

TEST_F(WindowListTest, SetVisibleSendsItsCommandWhateverTheCurrentState) {
  const THandle window = Desktop.Open("Editor", false);
  TWindow entry(Desktop, window, "Editor", "");

  entry.SetVisible(false); // already hidden
  entry.SetVisible(true);
  entry.SetVisible(true); // already shown: still restored, as a maximised one needs

  // Three calls give four commands: the hide sends its two even though the window was hidden from
  // the start, and each show sends one restore.
  EXPECT_THAT(Desktop.Shown, ElementsAre(TFakeDesktop::TShown{window, TShowCommand::Minimize},
                                         TFakeDesktop::TShown{window, TShowCommand::Hide},
                                         TFakeDesktop::TShown{window, TShowCommand::Restore},
                                         TFakeDesktop::TShown{window, TShowCommand::Restore}));
}

TEST_F(WindowListTest, HideAndRestoreSwallowFailures) {
  const THandle window = Desktop.Open("Editor");
  TWindow entry(Desktop, window, "Editor", "");
  // Makes the fake's show commands fail. The entry has to keep the failure from its caller.
  Desktop.FailShow = true;

  EXPECT_NO_THROW(entry.HideWindow());
  EXPECT_NO_THROW(entry.RestoreWindow());
  EXPECT_NO_THROW(entry.SetVisible(false));
}

// The four windows are opened below Main in declaration order, which is also the order in which
// the tests expect the show commands.
class BossKeyTest : public WindowListTest {
protected:
  // Bound to 7: one visible, one hidden. Bound to 9: one visible. Unbound: one visible.
  THandle ShownSeven = Desktop.Open("Seven, shown");
  THandle HiddenSeven = Desktop.Open("Seven, hidden");
  THandle Nine = Desktop.Open("Nine");
  THandle Unbound = Desktop.Open("Unbound");

  // The refresh comes first because the ids are set on listed entries, and a window hidden before
  // it would not be listed at all. The record of commands is cleared last, so a test sees just its
  // own.
  void SetUp() override {
    Refresh();
    List.FindByHandle(ShownSeven)->FHotKeyId = 7;
    List.FindByHandle(HiddenSeven)->FHotKeyId = 7;
    List.FindByHandle(Nine)->FHotKeyId = 9;
    List.FindByHandle(HiddenSeven)->HideWindow();
    Desktop.Shown.clear();
  }
};

TEST_F(BossKeyTest, ToggleFlipsEveryWindowBoundToTheIdByItsOwnVisibility) {
  List.ToggleByHotKey(7);

  // Windows that share an id are not brought to one common state: the visible one is hidden and
  // the hidden one is restored. Nine and Unbound get no command.
  EXPECT_THAT(Desktop.Shown, ElementsAre(TFakeDesktop::TShown{ShownSeven, TShowCommand::Minimize},
                                         TFakeDesktop::TShown{ShownSeven, TShowCommand::Hide},
                                         TFakeDesktop::TShown{HiddenSeven, TShowCommand::Restore}));
  EXPECT_FALSE(Desktop.IsVisible(ShownSeven));
  EXPECT_TRUE(Desktop.IsVisible(HiddenSeven));
}

TEST_F(BossKeyTest, ToggleTwiceBringsBothBack) {
  List.ToggleByHotKey(7);
  List.ToggleByHotKey(7);

  EXPECT_TRUE(Desktop.IsVisible(ShownSeven));
  EXPECT_FALSE(Desktop.IsVisible(HiddenSeven));
}

TEST_F(BossKeyTest, ToggleWithAnIdNoWindowHoldsChangesNothing) {
  List.ToggleByHotKey(8);

  EXPECT_THAT(Desktop.Shown, IsEmpty());
}

TEST_F(BossKeyTest, ToggleWithIdZeroLeavesTheWindowsWithoutBossKeyAlone) {
  // Unbound holds id 0, so comparing ids alone would match it and hide it.
  List.ToggleByHotKey(0);

  EXPECT_THAT(Desktop.Shown, IsEmpty());
}

TEST_F(BossKeyTest, ShowAllRestoresOnlyTheWindowsNotVisible) {
  // Set on the desktop directly and not through an entry, so it leaves no command in the record.
  Desktop.SetVisible(Unbound, false); // hidden by its own program

  List.ShowAll();

  EXPECT_THAT(Desktop.Shown, ElementsAre(TFakeDesktop::TShown{HiddenSeven, TShowCommand::Restore},
                                         TFakeDesktop::TShown{Unbound, TShowCommand::Restore}));
}

// The list itself ------------------------------------------------------------------------

TEST_F(WindowListTest, GetItemOutsideTheListRaisesTheIndexError) {
  List.AddWindow(1, "one", "");
  List.AddWindow(2, "two", "");

  EXPECT_EQ(List.GetItem(1)->FHandle, 2u);
  // Just below the range, the first index past the two entries, and one far outside.
  for (const int index : {-1, 2, 100}) {
    SCOPED_TRACE(index);
    // Caught by hand because the text of the error, with the index in it, is checked as well as
    // its type.
    try {
      List.GetItem(index);
      ADD_FAILURE() << "no index error";
    } catch (const EListError& error) {
      EXPECT_STREQ(error.what(),
                   ("List index out of bounds (" + std::to_string(index) + ")").c_str());
    }
  }
  // Deleting at the first index past the end must fail in the same way and remove nothing.
  EXPECT_THROW(List.Delete(2), EListError);
  EXPECT_EQ(List.Count(), 2);
}

TEST_F(WindowListTest, FindByHandleFindsTheFirstEntryOrNone) {
  List.AddWindow(5, "first", "");
  List.AddWindow(6, "other", "");
  List.AddWindow(5, "second", "");

  ASSERT_NE(List.FindByHandle(5), nullptr);
  // With one handle listed twice, the entry added first wins.
  EXPECT_EQ(List.FindByHandle(5)->FCaption, "first");
  EXPECT_EQ(List.FindByHandle(7), nullptr);
}

TEST_F(WindowListTest, AddWindowKeepsTheBossKeyTextGiven) {
  // The returned pointer is the list's own entry, not a copy. The text is just stored: the id
  // stays 0, so no key is bound by adding.
  TWindow* window = List.AddWindow(5, "Editor", "Alt + E");

  EXPECT_EQ(window, List.GetItem(0));
  EXPECT_EQ(window->FHotKeyText, "Alt + E");
  EXPECT_EQ(window->FHotKeyId, 0);
}

} // namespace
