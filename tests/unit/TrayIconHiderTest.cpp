/*
 * Exercises TTrayIconList and TTrayIcon against TFakeTrayToolbar, an in-memory shell that holds
 * the buttons, records messages in Sent and counts process handles and memory blocks taken and
 * given back. A test shapes the window chain first, because the list looks for its toolbar when it
 * is created, then fills Buttons and reads or refreshes. Reading turns shown buttons into
 * "id=text" lines; refreshing shows the buttons of the icons it already has, reads, then matches
 * the result against those icons. Hiding and showing go through an icon, which talks to the
 * toolbar window stored in it.
 */
#include "hiding/uTrayIconHider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeTrayToolbar.h"

using platform::THandle;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace trayexchange;

namespace {

// Member order matters here: Toolbar is initialised by a call on Shell, and List refers to Shell,
// so Shell has to be declared first. Destruction runs the other way round, which ends the list
// before the shell it uses.
class TrayIconListTest : public testing::Test {
protected:
  TFakeTrayToolbar Shell;
  THandle Toolbar = Shell.BuildShell();
  std::unique_ptr<TTrayIconList> List;

  TTrayIconList& MakeList() {
    List = std::make_unique<TTrayIconList>(Shell);
    return *List;
  }
  // Creates the list on the first call and reuses it afterwards, so a second call in a test
  // exercises the merge with the icons that are already there.
  TTrayIconList& Refreshed() {
    if (!List)
      MakeList();
    List->Refresh();
    return *List;
  }
  // Reads through ReadButtons rather than Refresh, giving the raw "id=text" lines before they are
  // matched with icons. An existing list is reused, so calling this after Refreshed() does not
  // replace the icons.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    (List ? *List : MakeList()).ReadButtons(lines);
    return lines;
  }
  // Dereferences List without a check: MakeList() or Refreshed() must have run before. The same
  // holds for Captions().
  std::vector<std::int32_t> Ids() const {
    std::vector<std::int32_t> ids;
    for (int i = 0; i < List->Count(); ++i)
      ids.push_back(List->GetItem(i)->FCommandId);
    return ids;
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (int i = 0; i < List->Count(); ++i)
      captions.push_back(List->GetItem(i)->FCaption);
    return captions;
  }
  // Compares the counters with each other instead of with fixed numbers, so it holds after several
  // reads as well as after a read that stopped early.
  void ExpectEverythingReleased() const {
    EXPECT_EQ(Shell.Closed, Shell.Opened) << "a process handle was left open";
    EXPECT_EQ(Shell.Freed, Shell.Allocated) << "a block was left in the shell's process";
    EXPECT_EQ(Shell.OutOfBlock, 0) << "a transfer reached outside the block";
  }
};

// Finding the toolbar ------------------------------------------------------------------

TEST_F(TrayIconListTest, CreateFindsTheToolbarBelowThePagerAndStartsEmpty) {
  MakeList();
  EXPECT_EQ(List->Toolbar(), Toolbar);
  EXPECT_EQ(List->Count(), 0);
  EXPECT_THAT(Shell.Sent, IsEmpty()) << "creating the list asked the toolbar something";
}

struct TShellShape {
  const char* Name;
  bool Pager;
  bool ToolbarWindow;
  int Expected; // 0 toolbar, 1 pager, 2 notification window
};

class ToolbarSearchTest : public testing::TestWithParam<TShellShape> {};

// The two extra ToolbarWindow32 windows are created before the real one, so a search by class name
// that ignores the parent chain would return one of them and fail here.
TEST_P(ToolbarSearchTest, FindsTheDeepestWindowTheChainHas) {
  const TShellShape& shape = GetParam();
  TFakeTrayToolbar shell;
  shell.AddWindow("ToolbarWindow32"); // a top-level one of the class is no tray toolbar
  const THandle taskbar = shell.AddWindow("Shell_TrayWnd");
  const THandle notifyArea = shell.AddWindow("TrayNotifyWnd", taskbar);
  shell.AddWindow("ToolbarWindow32", taskbar); // nor one beside the notification window
  const THandle pager = shape.Pager ? shell.AddWindow("SysPager", notifyArea) : 0;
  // The toolbar hangs below the pager if there is one, otherwise directly below the notification
  // window; both arrangements have to be found.
  const THandle toolbar = shape.ToolbarWindow
                              ? shell.AddWindow("ToolbarWindow32", shape.Pager ? pager : notifyArea)
                              : 0;
  // Same order as the numbers in TShellShape::Expected. A window that was not created has handle 0
  // here, but no shape selects such an entry, so a list that found nothing cannot pass by
  // accident.
  const THandle expected[] = {toolbar, pager, notifyArea};

  TTrayIconList list(shell);

  EXPECT_EQ(list.Toolbar(), expected[shape.Expected]);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ToolbarSearchTest,
                         testing::Values(TShellShape{"PagerAndToolbar", true, true, 0},
                                         TShellShape{"PagerWithoutToolbar", true, false, 1},
                                         TShellShape{"ToolbarWithoutPager", false, true, 0},
                                         TShellShape{"NeitherPagerNorToolbar", false, false, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Uses its own shell because the fixture's already has a complete chain with a toolbar. Setting
// shell.Toolbar to the pager makes the pager the window that answers for the buttons, so both the
// read and the later hide must go to that handle.
TEST_F(TrayIconListTest, APagerWithoutToolbarIsReadAsTheToolbar) {
  TFakeTrayToolbar shell;
  const THandle taskbar = shell.AddWindow("Shell_TrayWnd");
  const THandle pager = shell.AddWindow("SysPager", shell.AddWindow("TrayNotifyWnd", taskbar));
  shell.Toolbar = pager;
  shell.Buttons = {{5, "Clock"}};

  TTrayIconList list(shell);
  list.Refresh();

  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetItem(0)->FToolbar, pager);
  list.GetItem(0)->SetVisible(false);
  EXPECT_TRUE(shell.IsHidden(5)) << "the pager was not sent the hide";
}

// Both rounds leave a SysPager at top level, where it must not be picked up. Without a toolbar the
// read has to stop before it opens a process or sends a message, and report an empty result rather
// than fail.
TEST_F(TrayIconListTest, NoTaskbarOrNoNotificationWindowMeansNoToolbarAndNoRead) {
  for (bool withTaskbar : {false, true}) {
    SCOPED_TRACE(withTaskbar ? "taskbar without notification window" : "no taskbar");
    TFakeTrayToolbar shell;
    if (withTaskbar)
      shell.AddWindow("Shell_TrayWnd");
    shell.AddWindow("SysPager"); // found only below the notification window
    TTrayIconList list(shell);
    std::vector<std::string> lines;
    list.ReadButtons(lines);
    EXPECT_EQ(list.Toolbar(), 0u);
    EXPECT_THAT(lines, IsEmpty());
    EXPECT_EQ(shell.Opened, 0);
    EXPECT_THAT(shell.Sent, IsEmpty());
  }
}

// Reading the buttons ------------------------------------------------------------------

TEST_F(TrayIconListTest, AToolbarWithoutButtonsYieldsNoLinesAndAnEmptyList) {
  // The direct read and the refresh work on the same list, so two reads have to be balanced when
  // the release counters are compared.
  EXPECT_THAT(Lines(), IsEmpty());
  EXPECT_EQ(Refreshed().Count(), 0);
  ExpectEverythingReleased();
}

// The third value of a button is its hidden flag, false when left out. The id -7 shows that ids
// are signed: read as unsigned, the line would start with a large positive number.
TEST_F(TrayIconListTest, ShownButtonsAreListedInToolbarOrderAndHiddenOnesAreNot) {
  Shell.Buttons = {{101, "Volume"}, {102, "Secret", true}, {-7, "Network"}, {103, "Power"}};

  EXPECT_THAT(Lines(), ElementsAre("101=Volume", "-7=Network", "103=Power"));
  EXPECT_FALSE(Shell.IsHidden(101));
  EXPECT_TRUE(Shell.IsHidden(102)) << "reading changed a hidden button";
}

TEST_F(TrayIconListTest, ANewIconIsItsButtonOnThisToolbarUnchecked) {
  Shell.Buttons = {{101, "Volume"}, {-7, "Network"}};

  Refreshed();

  ASSERT_EQ(List->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TTrayIcon& icon = *List->GetItem(i);
    EXPECT_EQ(icon.FToolbar, Toolbar) << "icon " << i;
    EXPECT_FALSE(icon.FChecked) << "icon " << i;
  }
  EXPECT_THAT(Ids(), ElementsAre(101, -7));
  EXPECT_THAT(Captions(), ElementsAre("Volume", "Network"));
}

// Three buttons and still one handle and one block: the block is reused from button to button.
// Allocating per button would give three entries in AllocatedSizes.
TEST_F(TrayIconListTest, AReadUsesOneProcessHandleAndOneBlockAndReleasesBoth) {
  Shell.Buttons = {{1, "a"}, {2, "b"}, {3, "c"}};

  Lines();

  EXPECT_EQ(Shell.Opened, 1);
  EXPECT_EQ(Shell.Allocated, 1);
  EXPECT_THAT(Shell.AllocatedSizes, ElementsAre(BlockSize));
  ExpectEverythingReleased();
}

// The id ends at the first equals sign and the rest belongs to the text. The third button travels
// as "3==leading" and must come out as id 3 with "=leading"; cutting at the last sign would lose
// part of the text. "2=" is valid and gives an empty caption.
TEST_F(TrayIconListTest, TextsArriveWholeAfterTheFirstEqualsSign) {
  Shell.Buttons = {{1, "a=b=c"}, {2, ""}, {3, "=leading"}};

  Refreshed();

  EXPECT_THAT(Ids(), ElementsAre(1, 2, 3));
  EXPECT_THAT(Captions(), ElementsAre("a=b=c", "", "=leading"));
}

// The raw read keeps both lines for id 9, but a refresh matches by id, so the second one finds the
// icon made from the first and adds nothing. The caption "first" therefore stays.
TEST_F(TrayIconListTest, TwoShownButtonsWithOneIdGiveOneIconWithTheFirstText) {
  Shell.Buttons = {{9, "first"}, {4, "other"}, {9, "second"}};

  Refreshed();

  EXPECT_THAT(Ids(), ElementsAre(9, 4));
  EXPECT_THAT(Captions(), ElementsAre("first", "other"));
}

// Length is the size of the text placed on the button, Expected the size that must arrive in the
// caption; they differ once Length passes 1025.
struct TLongText {
  const char* Name;
  std::size_t Length;
  std::size_t Expected;
};

class TrayTextLengthTest : public testing::TestWithParam<TLongText> {};

// The toolbar is told how much it may write, so however long the text, it arrives cut
// at 1025 bytes and nothing lands outside the block.
TEST_P(TrayTextLengthTest, TextIsCutAt1025Bytes) {
  const TLongText& c = GetParam();
  TFakeTrayToolbar shell;
  shell.BuildShell();
  shell.Buttons = {{1, std::string(c.Length, 'x')}};
  TTrayIconList list(shell);

  list.Refresh();

  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetItem(0)->FCaption, std::string(c.Expected, 'x'));
  EXPECT_EQ(shell.OutOfBlock, 0) << "the toolbar was made to write outside the block";
}

// The lengths 1024, 1025 and 1026 lie on both sides of the limit, so a limit that is off by one
// fails in one of them. The two long ones check that the cut does not depend on how far the text
// exceeds it.
INSTANTIATE_TEST_SUITE_P(Lengths, TrayTextLengthTest,
                         testing::Values(TLongText{"Fits", 1024, 1024},
                                         TLongText{"Exactly1025", 1025, 1025},
                                         TLongText{"OneByteMore", 1026, 1025},
                                         TLongText{"AsLongAsTheBlock", 4096, 1025},
                                         TLongText{"FarLongerThanTheBlock", 10000, 1025}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TrayIconListTest, ATextThatGrowsWhileTheButtonIsReadStillStaysInsideTheBlock) {
  Shell.Buttons = {{1, "short"}, {2, "next"}};
  // The text becomes 8000 bytes long at the moment its button info is asked for, so a length
  // learned earlier would be out of date. The limit has to be part of the request itself, which is
  // why 1025 bytes arrive and not 5 or 8000.
  Shell.OnSend = [this](const TFakeTrayToolbar::TSent& sent) {
    if (sent.Message == GetButtonInfoMessage)
      Shell.Buttons[0].Text = std::string(8000, 'g');
  };

  EXPECT_THAT(Lines(), ElementsAre("1=" + std::string(1025, 'g'), "2=next"));
  EXPECT_EQ(Shell.OutOfBlock, 0) << "the grown text was written past the block";
}

// The fourth value of a button tells the fake not to write its text. As the block is shared by the
// buttons of one read, "Volume" would still be in it and come back as "2=Volume" unless the text
// area is cleared before the request.
TEST_F(TrayIconListTest, ATextTheToolbarDoesNotWriteReadsEmptyNotAsTheButtonBefore) {
  Shell.Buttons = {{1, "Volume"}, {2, "never written", false, false}};

  EXPECT_THAT(Lines(), ElementsAre("1=Volume", "2="));
}

// A 64-bit toolbar has wider pointers in its records, so the fields behind them sit at other
// offsets than in the 32-bit form. The id 70000 does not fit in 16 bits and -2 needs its sign, so
// a wrong offset or width shows in the ids; the long text checks that the 1025-byte cut holds here
// too.
TEST_F(TrayIconListTest, A64BitToolbarGivesItsIdsAndTextsThroughItsOwnLayouts) {
  Shell.WideRecords = true;
  Shell.Buttons = {{70000, "wide"}, {-2, "negative"}, {3, std::string(2000, 'w')}};

  EXPECT_THAT(Lines(), ElementsAre("70000=wide", "-2=negative", "3=" + std::string(1025, 'w')));
  EXPECT_EQ(Shell.OutOfBlock, 0);
}

// Asking for the text by id would find the first button with id 4 twice and give "4=first" for
// both, so the text has to be asked for by position. Unlike a refresh, the raw read keeps both
// lines.
TEST_F(TrayIconListTest, EachButtonReadsItsOwnTextEvenWhereAnotherHasItsId) {
  Shell.Buttons = {{4, "first"}, {4, "second"}, {5, "other"}};

  EXPECT_THAT(Lines(), ElementsAre("4=first", "4=second", "5=other"));
}

// A toolbar that knows no asking by index answers for the button whose id is the
// index, or for none; each text is then asked for by its id.
TEST_F(TrayIconListTest, AToolbarThatTakesTheIndexForAnIdStillGivesEachButtonsText) {
  Shell.KnowsByIndex = false;
  // The ids are chosen to collide with positions. Asking for index 0 brings the button with id 0,
  // "zero", although "five" stands there; index 1 brings "one"; index 2 matches no id. Taking the
  // first answer as it comes would give "5=zero".
  Shell.Buttons = {{5, "five"}, {0, "zero"}, {1, "one"}};

  EXPECT_THAT(Lines(), ElementsAre("5=five", "0=zero", "1=one"));
}

TEST_F(TrayIconListTest, AButtonThatGoesDuringTheReadIsSkippedNotReadAsIdZero) {
  Shell.Buttons = {{1, "stays"}, {2, "goes"}};
  // The second button disappears just as its record is requested, after the toolbar had already
  // been counted with two. The request then fails, and a cleared record taken as an answer would
  // produce a line for id 0.
  Shell.OnSend = [this](const TFakeTrayToolbar::TSent& sent) {
    if (sent.Message == GetButtonMessage && sent.WParam == 1)
      Shell.Buttons.pop_back();
  };

  EXPECT_THAT(Lines(), ElementsAre("1=stays"));
}

struct TVersionCase {
  unsigned Major;
  unsigned Minor;
  bool Reads;
};

class TrayVersionTest : public testing::TestWithParam<TVersionCase> {};

// A refused version must be recognised before the first message is sent, so Sent stays empty.
// Handles and blocks have to balance in both outcomes.
TEST_P(TrayVersionTest, ButtonsAreReadFromVersion51On) {
  const TVersionCase& c = GetParam();
  TFakeTrayToolbar shell;
  shell.BuildShell();
  shell.Buttons = {{1, "Volume"}};
  shell.Version = {c.Major, c.Minor};
  TTrayIconList list(shell);
  std::vector<std::string> lines;

  list.ReadButtons(lines);

  if (c.Reads)
    EXPECT_THAT(lines, ElementsAre("1=Volume"));
  else {
    EXPECT_THAT(lines, IsEmpty());
    EXPECT_THAT(shell.Sent, IsEmpty()) << "an old system's toolbar was asked something";
  }
  EXPECT_EQ(shell.Closed, shell.Opened);
  EXPECT_EQ(shell.Freed, shell.Allocated);
}

// Major and minor have to be compared as a pair. 4.90 is refused although its minor number is
// above 1, and 6.0 is accepted although its minor number is below 1; testing the two numbers
// separately would get one of these wrong.
INSTANTIATE_TEST_SUITE_P(Versions, TrayVersionTest,
                         testing::Values(TVersionCase{4, 0, false}, TVersionCase{4, 90, false},
                                         TVersionCase{5, 0, false}, TVersionCase{5, 1, true},
                                         TVersionCase{5, 2, true}, TVersionCase{6, 0, true},
                                         TVersionCase{6, 1, true}, TVersionCase{6, 2, true},
                                         TVersionCase{10, 0, true}),
                         [](const auto& info) {
                           return "V" + std::to_string(info.param.Major) + "_" +
                                  std::to_string(info.param.Minor);
                         });

TEST_F(TrayIconListTest, AProcessThatCannotBeOpenedListsNothing) {
  Shell.Buttons = {{1, "Volume"}};
  Refreshed();
  ASSERT_EQ(List->Count(), 1);
  // The first refresh has put an icon in the list, so there is something to lose. A read that
  // fails looks like a toolbar without buttons, and the refresh then removes the icons instead of
  // keeping old ones.
  Shell.FailOpen = true;

  EXPECT_THAT(Lines(), IsEmpty());
  EXPECT_EQ(Refreshed().Count(), 0) << "a refresh that read nothing kept its icons";
  ExpectEverythingReleased();
}

// The process is opened first and the block allocated next, before the button count is asked for.
// A failed allocation must therefore leave no count message in Sent and still close the one handle
// that was opened.
TEST_F(TrayIconListTest, ABlockThatCannotBeAllocatedListsNothingAndClosesTheProcess) {
  Shell.Buttons = {{1, "Volume"}};
  Shell.FailAllocate = true;

  EXPECT_THAT(Lines(), IsEmpty());
  EXPECT_EQ(Shell.Opened, 1);
  EXPECT_EQ(Shell.Allocated, 0);
  EXPECT_EQ(Shell.CountSent(ButtonCountMessage), 0);
  ExpectEverythingReleased();
}

// Refreshing ------------------------------------------------------------------------

TEST_F(TrayIconListTest, AnIconWhoseButtonIsGoneIsAskedToShowThenRemoved) {
  Shell.Buttons = {{1, "stays"}, {2, "goes"}};
  Refreshed();
  List->GetItem(1)->SetVisible(false);
  Shell.Buttons.pop_back();
  // Clearing the log makes Sent[0] the first message of the second refresh, which the positions
  // checked below depend on.
  Shell.Sent.clear();

  Refreshed();

  EXPECT_THAT(Ids(), ElementsAre(1));
  ASSERT_GE(Shell.Sent.size(), 2u);
  // The refresh first asks its icons to show, in list order. Button 1 is visible already and costs
  // a single query, Sent[0], so Sent[1] is the query for icon 2, whose button no longer exists.
  EXPECT_EQ(Shell.Sent[1].Message, IsButtonHiddenMessage);
  EXPECT_EQ(Shell.Sent[1].WParam, 2u) << "the gone icon was not asked to show before the read";
}

// Hidden buttons are left out of a read, so the refresh has to show its own hidden buttons before
// reading. Otherwise button 1 would seem to be gone and its icon would be deleted and later made
// anew; the pointer comparison detects that.
TEST_F(TrayIconListTest, AButtonThisListHidIsShownAndKeepsItsIcon) {
  Shell.Buttons = {{1, "Volume"}, {2, "Network"}};
  Refreshed();
  TTrayIcon* icon = List->GetItem(0);
  ASSERT_TRUE(icon->SetVisible(false));
  ASSERT_TRUE(Shell.IsHidden(1));

  Refreshed();

  EXPECT_FALSE(Shell.IsHidden(1));
  EXPECT_EQ(List->GetItem(0), icon);
  EXPECT_THAT(Ids(), ElementsAre(1, 2));
}

TEST_F(TrayIconListTest, AButtonAnotherProgramHidSinceTheLastRefreshIsShownAgain) {
  Shell.Buttons = {{1, "Volume"}};
  Refreshed();
  // Set directly in the fake, so the list has no knowledge of this hide. The button comes back
  // because the refresh shows whatever it has an icon for, no matter who hid it.
  Shell.Buttons[0].Hidden = true;

  Refreshed();

  EXPECT_FALSE(Shell.IsHidden(1));
  EXPECT_THAT(Ids(), ElementsAre(1));
}

// The second refresh is the real check: its show step goes through the listed icons, and button 2
// never became one, so it must stay hidden.
TEST_F(TrayIconListTest, ButtonsHiddenAtTheFirstFillAreNotListedAndStayHidden) {
  Shell.Buttons = {{1, "Volume"}, {2, "hidden by the shell", true}};

  Refreshed();
  Refreshed();

  EXPECT_THAT(Ids(), ElementsAre(1));
  EXPECT_TRUE(Shell.IsHidden(2));
}

TEST_F(TrayIconListTest, KeptIconsKeepObjectPlaceAndOldTextAndNewOnesFollowInToolbarOrder) {
  Shell.Buttons = {{1, "one"}, {2, "two"}, {5, "five"}};
  Refreshed();
  TTrayIcon* two = List->GetItem(1);
  // The list held 1, 2, 5. Button 5 is missing now, so its icon goes; 1 and 2 keep their places
  // although the toolbar has them in another order; 4 and 3 are appended as they come on the
  // toolbar, giving 1, 2, 4, 3. Changed texts are not taken over for kept icons.
  Shell.Buttons = {{4, "four"}, {2, "two renamed"}, {3, "three"}, {1, "one renamed"}};

  Refreshed();

  EXPECT_THAT(Ids(), ElementsAre(1, 2, 4, 3));
  EXPECT_THAT(Captions(), ElementsAre("one", "two", "four", "three"));
  EXPECT_EQ(List->GetItem(1), two);
}

TEST_F(TrayIconListTest, ACheckedKeptIconStaysCheckedAndItsButtonIsHiddenAgain) {
  Shell.Buttons = {{1, "Volume"}, {2, "Network"}};
  Refreshed();
  TTrayIcon* checked = List->GetItem(0);
  // The check mark and the visibility are set separately, because SetVisible does not touch
  // FChecked. The refresh shows both buttons in order to read them and afterwards hides those
  // whose icon is checked, so button 1 ends hidden and button 2 shown.
  checked->FChecked = true;
  checked->SetVisible(false);
  List->GetItem(1)->SetVisible(false); // hidden, but its row is not checked

  Refreshed();

  EXPECT_EQ(List->GetItem(0), checked);
  EXPECT_TRUE(checked->FChecked);
  EXPECT_TRUE(Shell.IsHidden(1)) << "the row stays checked but its button shows";
  EXPECT_FALSE(List->GetItem(1)->FChecked);
  EXPECT_FALSE(Shell.IsHidden(2));
}

// The shell made a new taskbar: the old windows are gone, and the new toolbar gives the
// ids to other buttons.
TEST_F(TrayIconListTest, ANewToolbarWithReusedIdsIsListedAfreshAndNothingOnItIsHidden) {
  Shell.Buttons = {{201, "Volume"}, {202, "Network"}};
  Refreshed();
  List->GetItem(0)->FChecked = true;
  ASSERT_TRUE(List->GetItem(0)->SetVisible(false));
  // Assigning to Shell replaces its windows, buttons and message log but keeps the object in
  // place, so the list's reference to it stays valid.
  Shell = TFakeTrayToolbar();
  Shell.AddWindow("Unrelated"); // so that the new chain gets other handles
  const THandle newToolbar = Shell.BuildShell();
  ASSERT_NE(newToolbar, Toolbar);
  // Id 201 belonged to the checked, hidden "Volume" and now belongs to "Other". Matching by id
  // alone would carry the check mark over and hide the wrong button, so an icon from another
  // toolbar must not be matched.
  Shell.Buttons = {{201, "Other"}, {202, "Volume"}, {203, "Power"}};

  Refreshed();

  EXPECT_THAT(Ids(), ElementsAre(201, 202, 203));
  EXPECT_THAT(Captions(), ElementsAre("Other", "Volume", "Power"));
  for (int i = 0; i < List->Count(); ++i) {
    EXPECT_FALSE(List->GetItem(i)->FChecked) << "row " << i;
    EXPECT_EQ(List->GetItem(i)->FToolbar, newToolbar) << "row " << i;
  }
  // The hide message also serves to show a button, with LParam 0. Such messages are harmless here;
  // a nonzero LParam is what must not occur.
  for (const TFakeTrayToolbar::TSent& sent : Shell.Sent)
    EXPECT_FALSE(sent.Message == HideButtonMessage && sent.LParam != 0)
        << "a hide was sent for id " << sent.WParam;
  EXPECT_FALSE(Shell.IsHidden(201));
}

TEST_F(TrayIconListTest, ARefreshWithoutToolbarShowsEveryIconThenRemovesIt) {
  Shell.Buttons = {{1, "Volume"}, {2, "Network"}};
  Refreshed();
  List->GetItem(0)->SetVisible(false);
  List->GetItem(1)->SetVisible(false);
  std::vector<TFakeTrayToolbar::TButton> buttons = Shell.Buttons;
  // The icons still carry this handle in FToolbar. Keeping it as the answering window lets the
  // show requests reach the old buttons although the search finds no toolbar any more.
  THandle oldToolbar = Shell.Toolbar;
  Shell = TFakeTrayToolbar(); // no taskbar any more; the old toolbar still answers
  Shell.Buttons = buttons;
  Shell.Toolbar = oldToolbar;

  Refreshed();

  EXPECT_EQ(List->Count(), 0);
  EXPECT_EQ(List->Toolbar(), 0u);
  EXPECT_FALSE(Shell.IsHidden(1));
  EXPECT_FALSE(Shell.IsHidden(2));
}

// The list as a whole ---------------------------------------------------------------

TEST_F(TrayIconListTest, AddIconTakesTheListsToolbarAndAppliesTheVisibility) {
  Shell.Buttons = {{1, "Volume"}, {2, "Network"}};
  // No refresh here, so the list starts empty and the two icons come from AddIcon alone. Its last
  // argument means visible, and it takes effect at once: button 1 is hidden as soon as the call
  // returns.
  MakeList();

  TTrayIcon* hidden = List->AddIcon(1, "shown text", false);
  TTrayIcon* shown = List->AddIcon(2, "", true);

  EXPECT_EQ(hidden->FToolbar, Toolbar);
  EXPECT_EQ(hidden->FCommandId, 1);
  EXPECT_EQ(hidden->FCaption, "shown text");
  EXPECT_FALSE(hidden->FChecked);
  EXPECT_TRUE(Shell.IsHidden(1));
  EXPECT_FALSE(Shell.IsHidden(2));
  EXPECT_EQ(List->GetItem(1), shown);
}

// AddIcon does not look for an existing id, so the list can hold two icons for id 3; the search
// goes from the front and returns the earlier one.
TEST_F(TrayIconListTest, FindByCommandGivesTheFirstIconOfTheIdOrNone) {
  MakeList();
  TTrayIcon* first = List->AddIcon(3, "a", true);
  List->AddIcon(3, "b", true);

  EXPECT_EQ(List->FindByCommand(3), first);
  EXPECT_EQ(List->FindByCommand(4), nullptr);
}

TEST_F(TrayIconListTest, GetItemOutsideTheListRaisesTheListError) {
  MakeList();
  List->AddIcon(1, "", true);
  // With one icon in the list, 1 is the first index past the end and -1 the first before it; both
  // have to raise the error rather than return null.
  EXPECT_THROW(List->GetItem(1), EListError);
  EXPECT_THROW(List->GetItem(-1), EListError);
}

TEST_F(TrayIconListTest, ShowAllShowsEveryListedButton) {
  Shell.Buttons = {{1, "a"}, {2, "b"}, {3, "c"}};
  Refreshed();
  List->GetItem(0)->SetVisible(false);
  List->GetItem(2)->SetVisible(false);

  List->ShowAll();

  EXPECT_FALSE(Shell.IsHidden(1));
  EXPECT_FALSE(Shell.IsHidden(3));
}

// The destructor sends no message, so a caller that wants the buttons back has to call ShowAll()
// before it destroys the list.
TEST_F(TrayIconListTest, DestroyingTheListLeavesHiddenButtonsHidden) {
  Shell.Buttons = {{1, "a"}, {2, "b"}};
  Refreshed();
  List->GetItem(1)->SetVisible(false);
  Shell.Sent.clear();

  List.reset();

  EXPECT_TRUE(Shell.IsHidden(2));
  EXPECT_THAT(Shell.Sent, IsEmpty());
}

// One button ---------------------------------------------------------------------------

class TrayIconTest : public testing::Test {
protected:
  // The declaration order is needed: Toolbar comes from Shell, and Icon is constructed from both.
  TFakeTrayToolbar Shell;
  THandle Toolbar = Shell.BuildShell();
  TTrayIcon Icon{Shell, Toolbar};

  void SetUp() override {
    Shell.Buttons = {{7, "Volume"}};
    Icon.FCommandId = 7;
  }
};

// The icon asks for the state first and sends the hide message when it differs from the wanted
// one. Here it matches, so the query is the whole exchange and the result is still true.
TEST_F(TrayIconTest, AButtonInTheWantedStateCostsOneQuery) {
  for (bool hidden : {true, false}) {
    SCOPED_TRACE(hidden ? "HideButton on a hidden button" : "ShowButton on a shown one");
    Shell.Buttons[0].Hidden = hidden;
    Shell.Sent.clear();
    EXPECT_TRUE(hidden ? Icon.HideButton() : Icon.ShowButton());
    ASSERT_EQ(Shell.Sent.size(), 1u);
    EXPECT_EQ(Shell.Sent[0].Message, IsButtonHiddenMessage);
    EXPECT_EQ(Shell.Sent[0].WParam, 7u);
    EXPECT_EQ(Shell.Sent[0].Window, Toolbar);
    EXPECT_EQ(Shell.IsHidden(7), hidden);
  }
}

// The expected exchange is query, hide message, query. The last one confirms the change and
// supplies the return value; showing uses the same message with LParam 0.
TEST_F(TrayIconTest, AChangeCostsOneHideAndTwoQueries) {
  for (bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hide" : "show");
    Shell.Buttons[0].Hidden = !hide;
    Shell.Sent.clear();
    EXPECT_TRUE(Icon.SetVisible(!hide));
    EXPECT_EQ(Shell.IsHidden(7), hide);
    ASSERT_EQ(Shell.Sent.size(), 3u);
    EXPECT_EQ(Shell.Sent[1].Message, HideButtonMessage);
    EXPECT_EQ(Shell.Sent[1].WParam, 7u);
    EXPECT_EQ(Shell.Sent[1].LParam, hide ? 1 : 0);
    EXPECT_EQ(Shell.Sent[2].Message, IsButtonHiddenMessage);
  }
}

// The toolbar accepts the message but leaves the button as it was. The second query reveals this,
// so the result is false, and three messages in total show that there is no retry.
TEST_F(TrayIconTest, AToolbarThatDoesNotObeyEndsTheOperation) {
  Shell.Obeys = false;
  for (bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hide" : "show");
    Shell.Buttons[0].Hidden = !hide;
    Shell.Sent.clear();
    EXPECT_FALSE(Icon.SetVisible(!hide));
    EXPECT_EQ(Shell.Sent.size(), 3u);
  }
}

TEST_F(TrayIconTest, AToolbarWindowThatIsGoneEndsTheOperation) {
  // An answer of 0 to the state query reads as "not hidden", so HideButton goes on to send its
  // message, gets 0 from the second query as well and returns false. It must not loop until the
  // state changes.
  Icon.FToolbar = Toolbar + 1000; // names no window: every answer is 0

  EXPECT_FALSE(Icon.HideButton());
  EXPECT_EQ(Shell.Sent.size(), 3u);
  EXPECT_FALSE(Shell.IsHidden(7));
}

} // namespace
