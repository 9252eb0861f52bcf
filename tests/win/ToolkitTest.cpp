// The toolkit's controls against real windows and real input.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "DrawnPixels.h"
#include "WinTestSupport.h"
#include "hotkeys/EditHotKeyBox.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/ListView.h"
#include "ui/StdControls.h"
#include "ui/Text.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using kvtest::TDrawnPixels;

// Where a row shows its check box and where its text, with the columns 40 and 200 wide.
RECT BoxArea(TListItem* row) {
  return kvtest::RowBand(row->DisplayRect(), 0, 38);
}
// Begins at 44, a little inside the second column, which starts at 40. The check box and the
// column edge therefore cannot count as ink of the text.
RECT TextArea(TListItem* row) {
  return kvtest::RowBand(row->DisplayRect(), 44, 200);
}

class TTestForm : public TForm {
public:
  TTestForm() : TForm(nullptr, "Toolkit test", TBorderStyle::ToolWindow, TPosition::Designed, 100, 100, 300, 240) {}
};

// A form placed in the middle of the screen, as the main window is.
class TCentredForm : public TForm {
public:
  // The position passed here is 0,0, so a form found in the middle of the screen can only have got
  // there through ScreenCenter.
  TCentredForm()
      : TForm(nullptr, "Centred", TBorderStyle::ToolWindow, TPosition::ScreenCenter, 0, 0, 223, 359) {}
};

// A form of either frame, for what its caption shows.
class TFramedForm : public TForm {
public:
  explicit TFramedForm(TBorderStyle border)
      : TForm(nullptr, "Framed", border, TPosition::Designed, 120, 120, 200, 100) {}
};

class ToolkitTest : public ::testing::Test {
protected:
  void SetUp() override {
    Application.Initialize();
    Form = std::make_unique<TTestForm>();
    Form->Show();
    // Clicks and keys in these tests are real input, which another window in front would receive
    // instead.
    ASSERT_TRUE(kvtest::PumpUntil([&] { return ::GetForegroundWindow() == Form->Handle(); }))
        << "the test form never became the foreground window";
  }
  // Controls made in a test body are destroyed when the body ends, before the fixture releases the
  // form that is their parent.
  std::unique_ptr<TTestForm> Form;
};

TEST_F(ToolkitTest, ListViewRowCheckFollowsARealClickOnItsBox) {
  TListView list(*Form, 0, 0, 300, 200, {{"选择", 40}, {"名称", 200}});
  std::vector<bool> seenInHandler;
  TListItem* first = list.Add();
  list.Add()->AddSubItem(L"second");
  first->AddSubItem(L"first");
  // GetItemAt may find no row under the pointer. That case is recorded as unchecked, so it cannot
  // crash the handler.
  list.OnMouseDown = [&](TMouseButton, WPARAM, int x, int y) {
    TListItem* row = list.GetItemAt(x, y);
    seenInHandler.push_back(row && row->Checked());
  };
  ASSERT_TRUE(kvtest::WaitUntilDrawn(list.Handle()));
  RECT row = first->DisplayRect();
  // Eight pixels from the row's left edge lies within the 40 pixel check column, and the middle of
  // the row's height avoids its neighbours.
  int boxX = row.left + 8, boxY = (row.top + row.bottom) / 2;

  ASSERT_TRUE(kvtest::Click(list.Handle(), boxX, boxY)) << "the pointer never settled";
  // The first change is awaited before the second click, so a list that ignored both clicks cannot
  // pass by ending up unchecked as it began.
  ASSERT_TRUE(kvtest::PumpUntil([&] { return first->Checked(); })) << "first click did not check the row";
  ASSERT_TRUE(kvtest::Click(list.Handle(), boxX, boxY)) << "the pointer never settled";
  ASSERT_TRUE(kvtest::PumpUntil([&] { return !first->Checked(); })) << "second click did not uncheck the row";

  // The handler runs after the view has applied the press.
  EXPECT_EQ(seenInHandler, (std::vector<bool>{true, false}));
  EXPECT_FALSE(list.Item(1)->Checked());
}

// Rows built while drawing is suspended stay off screen, while other controls draw on,
// and show with their checks once drawing resumes.
TEST_F(ToolkitTest, ListViewShowsRowsAddedWithDrawingSuspendedOnceItResumes) {
  TListView list(*Form, 0, 0, 300, 110, {{"选择", 40}, {"名称", 200}});
  // A second list that keeps drawing serves as a clock: once its row is on the screen, the
  // suspended list has had the same chance to paint.
  TListView witness(*Form, 0, 120, 300, 110, {{"选择", 40}, {"名称", 200}});
  ASSERT_TRUE(kvtest::WaitUntilDrawn(list.Handle()) && kvtest::WaitUntilDrawn(witness.Handle()));
  std::vector<TListItem*> rows;
  {
    TDrawingSuspended suspended(list);
    for (int i = 0; i < 4; ++i) {
      // Row 1 alone is added as checked; the box comparison further down relies on this.
      rows.push_back(list.Add(i == 1));
      rows.back()->AddSubItem(L"Row " + std::to_wstring(i));
    }
    TListItem* witnessRow = witness.Add(true);
    witnessRow->AddSubItem(L"Witness");
    // Without this wait, the check that the suspended list is blank could pass merely because
    // nothing had been painted yet.
    ASSERT_TRUE(kvtest::PumpUntil([&] {
      return TDrawnPixels(witness.Handle()).HasInk(TextArea(witnessRow));
    })) << "the list that draws never showed its row";
    EXPECT_FALSE(TDrawnPixels(list.Handle()).HasInk(TextArea(rows[0])))
        << "a row showed while drawing was suspended";
  }
  // A new picture is taken on each try, and all four rows must show in the same one.
  ASSERT_TRUE(kvtest::PumpUntil([&] {
    TDrawnPixels drawn(list.Handle());
    for (TListItem* row : rows)
      if (!drawn.HasInk(TextArea(row)))
        return false;
    return true;
  })) << "the rows did not show once drawing resumed";
  TDrawnPixels drawn(list.Handle());
  // Rows 1 and 2 differ by their check, rows 2 and 3 only by their position. The second comparison
  // shows that position alone changes no pixels, so a difference in the first comes from the check
  // mark.
  EXPECT_FALSE(drawn.Alike(BoxArea(rows[1]), BoxArea(rows[2])))
      << "the checked row's box looks like an empty one";
  EXPECT_TRUE(drawn.Alike(BoxArea(rows[2]), BoxArea(rows[3]))) << "two empty boxes look different";
  EXPECT_EQ((std::vector<bool>{rows[0]->Checked(), rows[1]->Checked(), rows[2]->Checked(),
                               rows[3]->Checked()}),
            (std::vector<bool>{false, true, false, false}));
}

// Suspensions nest: only the last resume draws; a control that was hidden stays hidden.
TEST_F(ToolkitTest, DrawingResumesAtTheLastResumeAndLeavesAHiddenControlHidden) {
  TListView list(*Form, 0, 0, 300, 110, {{"选择", 40}, {"名称", 200}});
  TListView witness(*Form, 0, 115, 300, 90, {{"选择", 40}, {"名称", 200}});
  ASSERT_TRUE(kvtest::WaitUntilDrawn(list.Handle()) && kvtest::WaitUntilDrawn(witness.Handle()));
  // Suspended twice, so the count goes from 2 to 1 at the first resume, where the list must stay
  // blank, and to 0 at the second, where the row must appear.
  list.SuspendDrawing();
  list.SuspendDrawing();
  TListItem* row = list.Add();
  row->AddSubItem(L"Row");
  list.ResumeDrawing();
  TListItem* witnessRow = witness.Add();
  witnessRow->AddSubItem(L"Witness");
  ASSERT_TRUE(kvtest::PumpUntil(
      [&] { return TDrawnPixels(witness.Handle()).HasInk(TextArea(witnessRow)); }));
  // Checked after the witness has drawn a row added later than the inner resume, so a list that
  // had started drawing again would have had time to show it.
  EXPECT_FALSE(TDrawnPixels(list.Handle()).HasInk(TextArea(row)))
      << "the inner resume drew the list";
  list.ResumeDrawing();
  EXPECT_TRUE(kvtest::PumpUntil([&] { return TDrawnPixels(list.Handle()).HasInk(TextArea(row)); }))
      << "the outer resume did not draw the list";

  // The edit shows the text set while suspended; turning drawing back on would set a
  // hidden label's visibility flag.
  TEdit shown(*Form, 10, 212, 100, 21);
  TLabel hidden(*Form, "hidden", 120, 212, 100, 14);
  hidden.SetVisible(false);
  // Lies inside the 100 by 21 edit and clear of its border, which would otherwise count as ink in
  // an empty edit.
  RECT text{4, 4, 60, 17};
  // The blank state is confirmed first, so ink found after the suspension must come from the text
  // set during it.
  ASSERT_TRUE(kvtest::PumpUntil([&] { return !TDrawnPixels(shown.Handle()).HasInk(text); }))
      << "the empty edit never showed blank";
  {
    TDrawingSuspended suspendShown(shown);
    TDrawingSuspended suspendHidden(hidden);
    shown.SetText("WWWW");
    hidden.SetCaption("still hidden");
  }
  EXPECT_TRUE(kvtest::PumpUntil([&] { return TDrawnPixels(shown.Handle()).HasInk(text); }))
      << "the edit's new text did not show";
  EXPECT_FALSE(hidden.Visible()) << "resuming showed a hidden control";
}

// Every control is found by its window, and only while that window exists.
TEST_F(ToolkitTest, ControlsAreFoundByTheirWindowOnlyWhileItExists) {
  auto panel = std::make_unique<TPanel>(*Form, 0, 0, 200, 100);
  TLabel label(*panel, "label", 4, 4, 80, 14);
  TCheckBox box(*panel, "box", 4, 24, 80, 17);
  // Held by pointer so that it can be freed in the middle of the test, while the form and the
  // other controls live on.
  auto list =
      std::make_unique<TListView>(*Form, 0, 110, 200, 100, std::vector<TListColumn>{{"选择", 40}});
  // The list view creates this header window itself, so no toolkit object stands for it. The
  // lookup must give null and not the list that contains it.
  HWND header = reinterpret_cast<HWND>(::SendMessageW(list->Handle(), LVM_GETHEADER, 0, 0));
  EXPECT_EQ(TControl::FromHandle(Form->Handle()), Form.get());
  EXPECT_EQ(TControl::FromHandle(panel->Handle()), panel.get());
  EXPECT_EQ(TControl::FromHandle(label.Handle()), &label);
  EXPECT_EQ(TControl::FromHandle(box.Handle()), &box);
  EXPECT_EQ(TControl::FromHandle(list->Handle()), list.get());
  EXPECT_EQ(TControl::FromHandle(header), nullptr) << "the list view's own header";
  EXPECT_EQ(TControl::FromHandle(::GetDesktopWindow()), nullptr);
  EXPECT_EQ(TControl::FromHandle(nullptr), nullptr);

  // Kept because the list's own handle is out of reach after the reset.
  HWND listWindow = list->Handle();
  list.reset();
  EXPECT_EQ(TControl::FromHandle(listWindow), nullptr) << "a freed control was still found";

  // Children go with their parent's window while their objects live on.
  HWND labelWindow = label.Handle(), boxWindow = box.Handle();
  ::DestroyWindow(panel->Handle());
  EXPECT_EQ(TControl::FromHandle(labelWindow), nullptr);
  EXPECT_EQ(TControl::FromHandle(boxWindow), nullptr);
  EXPECT_EQ(label.Handle(), nullptr);
  EXPECT_EQ(box.Handle(), nullptr);
}

// A failure in a standard control's handler is shown, and the control goes on working.
TEST_F(ToolkitTest, FailureInAStandardControlsHandlerIsShownAndTheControlWorksOn) {
  Application.SetTitle("Kestrovane");
  TEdit edit(*Form, 10, 10, 120, 21);
  std::vector<std::uint16_t> keys;
  // The key is recorded before the throw, so 'F' is in the list even though its handler failed,
  // and 'G' after it shows that the handler is still called.
  edit.OnKeyDown = [&](std::uint16_t& key) {
    keys.push_back(key);
    if (key == 'F')
      throw std::runtime_error("key failed");
  };
  kvtest::TMessageBoxWatcher boxes;
  ::SendMessageW(edit.Handle(), WM_KEYDOWN, 'F', 0);
  ::SendMessageW(edit.Handle(), WM_KEYDOWN, 'G', 0);
  ::SendMessageW(edit.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"still an edit"));
  ASSERT_TRUE(kvtest::PumpUntil([&] { return boxes.Seen().size() == 1; }))
      << "boxes seen: " << boxes.Seen().size();
  EXPECT_EQ(boxes.Seen()[0].Text, L"key failed.");
  EXPECT_EQ(boxes.Seen()[0].Icon, kvtest::StopIcon()) << "not the stop icon";
  EXPECT_EQ(keys, (std::vector<std::uint16_t>{'F', 'G'}));
  // The key messages are sent directly to the window and do not pass through a loop that would
  // turn them into characters, so no letter is added to the text.
  EXPECT_EQ(edit.TextW(), L"still an edit");
}

TEST_F(ToolkitTest, SpeedButtonClicksOnAReleaseOverItAndLeavesTheFocusWhereItWas) {
  TEdit edit(*Form, 10, 10, 100, 21);
  TSpeedButton button(*Form, 150, 10, 40, 20);
  int clicks = 0;
  button.OnClick = [&] { ++clicks; };
  // The edit gets the focus first, so that a speed button taking it on a press would be noticed at
  // the end.
  edit.SetFocus();
  ASSERT_TRUE(kvtest::PumpUntil([&] { return edit.Focused(); }));

  // Pressed on the button and released below it: a press taken back.
  ASSERT_TRUE(kvtest::Drag(button.Handle(), POINT{20, 10}, POINT{20, 60}))
      << "the pointer never settled";
  ASSERT_TRUE(kvtest::Click(button.Handle(), 20, 10)) << "the pointer never settled";
  // The drag comes before the click, so a click wrongly counted for its release would already be
  // in the total and make it 2. Waiting for more than 0 lets such a surplus through to the exact
  // check.
  ASSERT_TRUE(kvtest::PumpUntil([&] { return clicks > 0; }));
  EXPECT_EQ(clicks, 1) << "the release beside the button clicked it too";
  EXPECT_EQ(::GetFocus(), edit.Handle()) << "the speed button took the focus";
}

TEST_F(ToolkitTest, EditWithACaptureBoxShowsTheHotKeyOfRealPresses) {
  TEdit edit(*Form, 10, 10, 120, 21);
  TEditHotKeyBox box(edit, ShowMessage);
  std::vector<std::string> reported;
  box.FOnAssigned = [&](const std::string& text, std::uint16_t, std::uint16_t) {
    reported.push_back(text);
  };
  edit.SetFocus();
  ASSERT_TRUE(kvtest::PumpUntil([&] { return edit.Focused(); }));

  // Pressed and released one by one, not as a chord, so the edit can be examined while Alt is
  // still down. The text must be complete with the X and not wait for Alt to be released.
  kvtest::KeyDown(VK_MENU);
  kvtest::KeyDown('X');
  kvtest::KeyUp('X');
  ASSERT_TRUE(kvtest::PumpUntil([&] { return edit.GetText() == "Alt + X"; }))
      << "the edit shows \"" << edit.GetText() << "\"";
  kvtest::KeyUp(VK_MENU); // returns once the edit has had every key
  EXPECT_EQ(edit.GetText(), "Alt + X") << "a character reached the edit";
  // One entry means that letting go of the keys did not report the hot key a second time.
  EXPECT_EQ(reported, std::vector<std::string>{"Alt + X"});
  // The modifier is kept in the edit's Tag as a key code, apart from the text it shows.
  EXPECT_EQ(edit.Tag, AltKeyCode);
}

// A failure nobody catches is shown in the stop box captioned with the title, with a
// full stop added when the message's last character sorts after one.
TEST_F(ToolkitTest, UncaughtFailureBoxAddsAFullStopAfterHigherLastCharacters) {
  // The comparison is by character code: comma is 2C, dash 2D, full stop 2E and slash 2F in
  // hexadecimal. A comma or a dash therefore gets no full stop although neither ends a sentence,
  // while a slash just above it does. An empty message has no last character and stays empty.
  struct TCase {
    std::string Message; // system code page
    std::wstring Shown;
  } cases[] = {
      {"Unable to write to C:\\x\\System.ini", L"Unable to write to C:\\x\\System.ini."},
      {"Already ends.", L"Already ends."},
      {"ends with a comma,", L"ends with a comma,"},
      {"ends with a dash-", L"ends with a dash-"},
      {"ends with a slash/", L"ends with a slash/."},
      {WideToSystem(L"\x5931\x8D25"), L"\x5931\x8D25."},
      {"", L""},
  };
  Application.SetTitle("Kestrovane");
  TCheckBox trigger(*Form, "trigger", 10, 40, 100, 17);
  std::string failure;
  // Takes failure by reference, so changing that string before each click changes what is thrown
  // without a new handler.
  trigger.OnClick = [&] { throw std::runtime_error(failure); };
  kvtest::TMessageBoxWatcher boxes;
  for (const TCase& c : cases) {
    failure = c.Message;
    ::SendMessageW(trigger.Handle(), BM_CLICK, 0, 0);
  }
  ASSERT_TRUE(kvtest::PumpUntil([&] { return boxes.Seen().size() == std::size(cases); }))
      << "boxes seen: " << boxes.Seen().size();
  // The clicks are sent one after another, so the boxes come in the order of the cases and can be
  // matched by index.
  std::vector<kvtest::TSeenBox> seen = boxes.Seen();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(seen[i].Text, cases[i].Shown) << "message " << i;
    EXPECT_EQ(seen[i].Caption, L"Kestrovane") << "message " << i;
    EXPECT_EQ(seen[i].Icon, kvtest::StopIcon()) << "message " << i << ": not the stop icon";
  }
  EXPECT_TRUE(::IsWindow(Form->Handle())) << "the failure ended the form";
}

// This program carries the program's icon, as Kestrovane.exe does. Wine draws the
// window's icon in the caption, else its class's: a dialog frame must have neither.
TEST_F(ToolkitTest, OnlyAFormWithoutADialogFrameShowsTheProgramIcon) {
  struct TCase {
    const char* Name;
    TBorderStyle Border;
    bool ShowsIcon;
  } cases[] = {{"tool window", TBorderStyle::ToolWindow, true},
               {"sizeable", TBorderStyle::Sizeable, true},
               {"dialog", TBorderStyle::Dialog, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFramedForm form(c.Border);
    HWND window = form.Handle();
    // A window has a small and a big icon that are set separately, so both are asked for. An
    // answer of 0 means the window has none of that kind.
    for (WPARAM kind : {ICON_SMALL, ICON_BIG}) {
      LRESULT icon = ::SendMessageW(window, WM_GETICON, kind, 0);
      EXPECT_EQ(icon != 0, c.ShowsIcon) << "WM_GETICON " << kind << ": got " << icon;
    }
    // Required for all three frames, including those that show the icon: it has to come from the
    // window itself, because an icon on the class would appear in a dialog's caption as well.
    EXPECT_EQ(::GetClassLongPtrW(window, GCLP_HICON), 0u) << "the class brings an icon";
    EXPECT_EQ(::GetClassLongPtrW(window, GCLP_HICONSM), 0u) << "the class brings an icon";
  }
}

TEST_F(ToolkitTest, AScreenCentredFormOpensInTheMiddleOfTheScreenOnlyOnItsFirstShow) {
  TCentredForm form;
  form.Show();
  RECT frame{};
  ::GetWindowRect(form.Handle(), &frame);
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  ASSERT_NE(screenWidth, screenHeight) << "on a square screen a swapped axis would not show";
  // Left plus right is twice the centre, so it equals the screen width when the form is centred.
  // On a screen 1920 wide, a frame 223 wide starts at 848 and ends at 1071, which adds up to 1919;
  // the tolerance of 1 allows for this rounding.
  EXPECT_NEAR(frame.left + frame.right, screenWidth, 1) << "not centred across";
  EXPECT_NEAR(frame.top + frame.bottom, screenHeight, 1) << "not centred from top to bottom";

  // Moved, hidden and shown again, it stays where it was put.
  ::SetWindowPos(form.Handle(), nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Hidden and shown again so that the centring would run once more if it belonged to each show;
  // the form must keep the 10,20 it was moved to.
  form.Hide();
  form.Show();
  ::GetWindowRect(form.Handle(), &frame);
  EXPECT_EQ(frame.left, 10);
  EXPECT_EQ(frame.top, 20);
}

} // namespace
