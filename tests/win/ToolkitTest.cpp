// The toolkit's controls against real windows and real input.

#include <gtest/gtest.h>

#include "WinTestSupport.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/ListView.h"
#include "ui/StdControls.h"
#include "ui/Text.h"

#include <stdexcept>

namespace {

class TTestForm : public TForm {
public:
  TTestForm() : TForm(nullptr, "Toolkit test", TBorderStyle::ToolWindow, TPosition::Designed, 100, 100, 300, 240) {}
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
    ASSERT_TRUE(kvtest::PumpUntil([&] { return ::GetForegroundWindow() == Form->Handle(); }))
        << "the test form never became the foreground window";
  }
  std::unique_ptr<TTestForm> Form;
};

TEST_F(ToolkitTest, ListViewRowCheckFollowsARealClickOnItsBox) {
  TListView list(*Form, 0, 0, 300, 200, {{"选择", 40}, {"名称", 200}});
  std::vector<bool> seenInHandler;
  TListItem* first = list.Add();
  list.Add()->AddSubItem(L"second");
  first->AddSubItem(L"first");
  list.OnMouseDown = [&](TMouseButton, WPARAM, int x, int y) {
    TListItem* row = list.GetItemAt(x, y);
    seenInHandler.push_back(row && row->Checked());
  };
  kvtest::PumpFor(50);
  RECT row = first->DisplayRect();
  int boxX = row.left + 8, boxY = (row.top + row.bottom) / 2;

  ASSERT_TRUE(kvtest::Click(list.Handle(), boxX, boxY)) << "the pointer never settled";
  ASSERT_TRUE(kvtest::PumpUntil([&] { return first->Checked(); })) << "first click did not check the row";
  ASSERT_TRUE(kvtest::Click(list.Handle(), boxX, boxY)) << "the pointer never settled";
  ASSERT_TRUE(kvtest::PumpUntil([&] { return !first->Checked(); })) << "second click did not uncheck the row";

  // The handler runs after the view has applied the press.
  EXPECT_EQ(seenInHandler, (std::vector<bool>{true, false}));
  EXPECT_FALSE(list.Item(1)->Checked());
}

TEST_F(ToolkitTest, SpeedButtonClickLeavesTheFocusWhereItWas) {
  TEdit edit(*Form, 10, 10, 100, 21);
  TSpeedButton button(*Form, 150, 10, 40, 20);
  int clicks = 0;
  button.OnClick = [&] { ++clicks; };
  edit.SetFocus();
  ASSERT_TRUE(kvtest::PumpUntil([&] { return edit.Focused(); }));

  ASSERT_TRUE(kvtest::Click(button.Handle(), 20, 10)) << "the pointer never settled";
  ASSERT_TRUE(kvtest::PumpUntil([&] { return clicks == 1; })) << "clicks: " << clicks;
  EXPECT_EQ(::GetFocus(), edit.Handle()) << "the speed button took the focus";
}

TEST_F(ToolkitTest, EditWithACaptureBoxShowsTheHotKeyOfRealPresses) {
  TEdit edit(*Form, 10, 10, 120, 21);
  THotKeyBox box(edit, ShowMessage);
  std::vector<std::string> reported;
  box.FOnAssigned = [&](const std::string& text, std::uint16_t, std::uint16_t) {
    reported.push_back(text);
  };
  edit.SetFocus();
  ASSERT_TRUE(kvtest::PumpUntil([&] { return edit.Focused(); }));

  kvtest::KeyDown(VK_MENU);
  kvtest::KeyDown('X');
  kvtest::KeyUp('X');
  ASSERT_TRUE(kvtest::PumpUntil([&] { return edit.GetText() == "Alt + X"; }))
      << "the edit shows \"" << edit.GetText() << "\"";
  kvtest::KeyUp(VK_MENU);
  kvtest::PumpFor(100);
  EXPECT_EQ(edit.GetText(), "Alt + X") << "a character reached the edit";
  EXPECT_EQ(reported, std::vector<std::string>{"Alt + X"});
  EXPECT_EQ(edit.Tag, AltKeyCode);
}

// A failure nobody catches is shown in the stop box captioned with the title, with a
// full stop added when the message's last character sorts after one.
TEST_F(ToolkitTest, UncaughtFailureBoxAddsAFullStopAfterHigherLastCharacters) {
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
  trigger.OnClick = [&] { throw std::runtime_error(failure); };
  kvtest::TMessageBoxWatcher boxes;
  for (const TCase& c : cases) {
    failure = c.Message;
    ::SendMessageW(trigger.Handle(), BM_CLICK, 0, 0);
  }
  ASSERT_TRUE(kvtest::PumpUntil([&] { return boxes.Seen().size() == std::size(cases); }))
      << "boxes seen: " << boxes.Seen().size();
  std::vector<kvtest::TSeenBox> seen = boxes.Seen();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(seen[i].Text, cases[i].Shown) << "message " << i;
    EXPECT_EQ(seen[i].Caption, L"Kestrovane") << "message " << i;
    EXPECT_TRUE(seen[i].StopIcon) << "message " << i;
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
               {"dialog", TBorderStyle::Dialog, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFramedForm form(c.Border);
    HWND window = form.Handle();
    for (WPARAM kind : {ICON_SMALL, ICON_BIG}) {
      LRESULT icon = ::SendMessageW(window, WM_GETICON, kind, 0);
      EXPECT_EQ(icon != 0, c.ShowsIcon) << "WM_GETICON " << kind << ": got " << icon;
    }
    EXPECT_EQ(::GetClassLongPtrW(window, GCLP_HICON), 0u) << "the class brings an icon";
    EXPECT_EQ(::GetClassLongPtrW(window, GCLP_HICONSM), 0u) << "the class brings an icon";
  }
}

} // namespace
