// The toolkit's controls against real windows and real input.

#include <gtest/gtest.h>

#include "WinTestSupport.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/ListView.h"
#include "ui/StdControls.h"

namespace {

class TTestForm : public TForm {
public:
  TTestForm() : TForm(nullptr, "Toolkit test", TBorderStyle::ToolWindow, TPosition::Designed, 100, 100, 300, 240) {}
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

  kvtest::Click(list.Handle(), boxX, boxY);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return first->Checked(); })) << "first click did not check the row";
  kvtest::Click(list.Handle(), boxX, boxY);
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

  kvtest::Click(button.Handle(), 20, 10);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return clicks == 1; })) << "clicks: " << clicks;
  EXPECT_EQ(::GetFocus(), edit.Handle()) << "the speed button took the focus";
}

} // namespace
