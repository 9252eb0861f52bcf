// Modal loops of the main window, run with their real calls while keys and clicks are
// injected from inside them: message boxes raised there, and the main window shown
// again by its hot key, leave the modal window in front with the keyboard.

#include <map>

#include "MainWindowFixture.h"
#include "hotkeys/Unit2.h"
#include "ui/Application.h"

namespace kvtest {
namespace {

// A window of another thread in front, as another program's would be: this thread then
// has no active window, and the keyboard is elsewhere.
class TWindowOfAnotherThread {
public:
  TWindowOfAnotherThread() : FThread([this] { Run(); }) {
    PumpUntil([this] { return FWindow && ::GetForegroundWindow() == FWindow; });
  }
  ~TWindowOfAnotherThread() {
    ::PostThreadMessageW(FThreadId, WM_QUIT, 0, 0);
    FThread.join();
  }
  bool InFront() const { return FWindow && ::GetForegroundWindow() == FWindow; }

private:
  void Run() {
    FThreadId = ::GetCurrentThreadId();
    TFixtureWindow window("KV another program");
    ::SetForegroundWindow(window.Handle());
    FWindow = window.Handle();
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
      ::DispatchMessageW(&msg);
  }
  std::atomic<HWND> FWindow{nullptr};
  std::atomic<DWORD> FThreadId{0};
  std::thread FThread;
};

// --- what the tests look at ---------------------------------------------------------------

// What a message box showed while it was open, and where it belonged.
struct TBoxSeen {
  HWND Box = nullptr;
  HWND Owner = nullptr;
  std::string Text;
};

TBoxSeen Look(HWND box) {
  return TBoxSeen{box, ::GetWindow(box, GW_OWNER), Utf8(LookAtBox(box).Text)};
}

// The state the modal window should be in once a box over it is answered.
struct TAfterBox {
  bool Settled = false; // the modal window was in front with the focus back in its control
  std::string State;    // where the foreground and the focus were then
  bool OwnerEnabled = false;
};

class ModalityTest : public MainWindowFixture {
protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    Boxes.reset(); // these tests answer their boxes themselves, from inside their loops
    ASSERT_NO_FATAL_FAILURE(CreateMainWindow());
    Application.SetMainForm(Main.get()); // as the program's message loop makes it
  }

  void TearDown() override {
    Boxes = std::make_unique<TMessageBoxWatcher>();
    MainWindowFixture::TearDown();
  }

  // A form of ours that the main window owns and shows: the dialog or the picker.
  HWND OwnedForm() const {
    for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT))
      if (::GetWindow(window, GW_OWNER) == Main->Handle() && ::IsWindowVisible(window) &&
          dynamic_cast<TForm*>(TControl::FromHandle(window)))
        return window;
    return nullptr;
  }

  // Answers the next box from inside its loop, noting what it showed: with a real Enter
  // when it has the keyboard, else with its OK button's command.
  void AnswerNextBox(TBoxSeen& seen, HWND earlier = nullptr) {
    WhenTrue(
        [earlier] {
          HWND box = FindVisibleBoxOfThisProcess(); // the topmost one
          return box && box != earlier;
        },
        [&seen] {
          seen = Look(FindVisibleBoxOfThisProcess());
          Answer(seen.Box);
        });
  }

  static void Answer(HWND box) {
    if (::GetForegroundWindow() == box)
      PressEnter(); // the box's own loop takes it
    else
      ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  }

  // Waits until the window is in front with the focus in the control again.
  TAfterBox SettleAfterBox(HWND modal, HWND focus, HWND owner) {
    TAfterBox after;
    after.Settled = PumpUntil([&] {
      return !FindVisibleBoxOfThisProcess() && ::GetForegroundWindow() == modal &&
             ::GetFocus() == focus;
    });
    after.State =
        "foreground " + Describe(::GetForegroundWindow()) + ", focus " + Describe(::GetFocus());
    after.OwnerEnabled = ::IsWindowEnabled(owner) != FALSE;
    return after;
  }

  // The box belonged to the modal window and, answered, gave it back the keyboard while
  // the main window stayed disabled.
  static void ExpectAnsweredOver(HWND modal, const TBoxSeen& box, const TAfterBox& after) {
    EXPECT_EQ(box.Owner, modal) << "the box belongs to " << Describe(box.Owner);
    EXPECT_TRUE(after.Settled) << "after the box: " << after.State;
    EXPECT_FALSE(after.OwnerEnabled) << "answering the box enabled the main window";
  }

  static void PressEnter() {
    KeyDown(VK_RETURN);
    KeyUp(VK_RETURN);
  }

  // Lists a window of the test and opens the boss-key editor on its row with a real
  // click: every registered hot key then only shows the in-use message.
  void OpenBossKeyEditor() {
    Listed = std::make_unique<TFixtureWindow>("KV in use");
    Main->FillWindowList(*Main->lstWindowName);
    TListItem* row = RowOf(Listed->Handle());
    ASSERT_NE(row, nullptr) << "the fixture window is not listed";
    POINT cell = RowPoint(row, 60);
    ASSERT_TRUE(Click(Main->lstWindowName->Handle(), cell.x, cell.y))
        << "the pointer never settled";
    ASSERT_TRUE(PumpUntil([&] { return Main->edtBossKey->Focused(); }))
        << "the click did not open the editor";
  }

  std::unique_ptr<TFixtureWindow> Listed;
};

// --- a box raised inside a modal loop -------------------------------------------------

TEST_F(ModalityTest, RefusedWriteInTheDialogBelongsToItAndGivesTheFocusBack) {
  TFileHeldOpen held(Folder.Path() + "System.ini");
  ASSERT_TRUE(held.Held()) << "CreateFileA failed, error " << held.Error();
  HWND dialog = nullptr;
  TBoxSeen box;
  TAfterBox after;
  WhenTrue([&] { return (dialog = OwnedForm()) && ::GetForegroundWindow() == dialog; },
           [&] {
             auto* help = dynamic_cast<TFrmHelp*>(TControl::FromHandle(dialog));
             help->edtShow->SetFocus();
             AnswerNextBox(box);
             PressChord({VK_CONTROL}, '7');
             after = SettleAfterBox(dialog, help->edtShow->Handle(), Main->Handle());
             ::PostMessageW(dialog, WM_CLOSE, 0, 0);
           });
  Main->SpeedButton4Click();
  held.Release();

  EXPECT_EQ(box.Text, "Unable to write to " + Folder.Path() + "System.ini.");
  ExpectAnsweredOver(dialog, box, after);
  EXPECT_TRUE(::IsWindowEnabled(Main->Handle())) << "the main window stayed disabled";
}

TEST_F(ModalityTest, InUseMessageInTheDialogBelongsToItAndGivesTheKeyboardBack) {
  ASSERT_NO_FATAL_FAILURE(OpenBossKeyEditor());
  HWND dialog = nullptr;
  TBoxSeen box;
  TAfterBox after;
  std::string typed;
  WhenTrue([&] { return (dialog = OwnedForm()) && ::GetForegroundWindow() == dialog; },
           [&] {
             auto* help = dynamic_cast<TFrmHelp*>(TControl::FromHandle(dialog));
             help->edtHide->SetFocus();
             AnswerNextBox(box);
             PressChord({VK_MENU}, 'H'); // registered: the main window takes it
             after = SettleAfterBox(dialog, help->edtHide->Handle(), Main->Handle());
             PressChord({VK_CONTROL}, '7');
             PumpUntil([&] { return help->edtHide->GetText() == "Ctrl + 7"; });
             typed = help->edtHide->GetText();
             ::PostMessageW(dialog, WM_CLOSE, 0, 0);
           });
  Main->SpeedButton4Click();

  EXPECT_EQ(box.Text, "当前快捷键已使用！");
  ExpectAnsweredOver(dialog, box, after);
  EXPECT_EQ(typed, "Ctrl + 7") << "the chord after the box did not reach the dialog's edit";
}

TEST_F(ModalityTest, InUseMessageWhileAnotherProgramIsInFrontBelongsToTheDialog) {
  ASSERT_NO_FATAL_FAILURE(OpenBossKeyEditor());
  HWND dialog = nullptr;
  TBoxSeen box;
  bool dialogEnabled = false;
  bool mainEnabled = true;
  WhenTrue([&] { return (dialog = OwnedForm()) && ::GetForegroundWindow() == dialog; },
           [&] {
             TWindowOfAnotherThread other;
             EXPECT_TRUE(other.InFront()) << "the other thread's window never came to the front";
             AnswerNextBox(box);
             PressChord({VK_MENU}, 'H'); // registered: the main window takes it
             PumpUntil([&] { return box.Box && !::IsWindow(box.Box); });
             dialogEnabled = ::IsWindowEnabled(dialog) != FALSE;
             mainEnabled = ::IsWindowEnabled(Main->Handle()) != FALSE;
             ::PostMessageW(dialog, WM_CLOSE, 0, 0);
           });
  Main->SpeedButton4Click();

  ASSERT_NE(box.Box, nullptr) << "no in-use message";
  EXPECT_EQ(box.Text, "当前快捷键已使用！");
  EXPECT_EQ(box.Owner, dialog) << "the box belongs to " << Describe(box.Owner);
  EXPECT_TRUE(dialogEnabled) << "the dialog stayed disabled after the box";
  EXPECT_FALSE(mainEnabled) << "answering the box enabled the main window";
}

TEST_F(ModalityTest, BoxInThePickerBelongsToItAndEnterOnItsFocusedButtonClosesIt) {
  HWND picker = nullptr;
  HWND button = nullptr;
  TBoxSeen box;
  TAfterBox after;
  WhenTrue([&] { return (picker = OwnedForm()) && ::GetForegroundWindow() == picker; },
           [&] {
             button = ::FindWindowExW(picker, nullptr, L"Button", nullptr);
             ::SetFocus(button);
             AnswerNextBox(box);
             ShowMessage("KV inside the picker");
             after = SettleAfterBox(picker, button, Main->Handle());
             PressEnter(); // the picker's own loop takes it
           });
  Main->ShowFilePicker();

  EXPECT_EQ(box.Text, "KV inside the picker");
  ExpectAnsweredOver(picker, box, after);
  EXPECT_FALSE(Guard->Rescued()) << "Enter on the focused OK button left the picker open";
}

// A hot key handled inside an open box raises a second box: it belongs to the first,
// which stays open and modal until it is answered in its turn.
TEST_F(ModalityTest, SecondInUseMessageBelongsToTheFirstBox) {
  ASSERT_NO_FATAL_FAILURE(OpenBossKeyEditor());
  TBoxSeen first;
  TBoxSeen second;
  bool firstEnabled = false;
  bool mainEnabled = true;
  WhenTrue([] { return FindVisibleBoxOfThisProcess() != nullptr; },
           [&] {
             first = Look(FindVisibleBoxOfThisProcess());
             AnswerNextBox(second, first.Box);
             PressChord({VK_MENU}, 'R'); // handled inside the first box's loop
             PumpUntil([&] { return second.Box && !::IsWindow(second.Box); });
             firstEnabled = ::IsWindowEnabled(first.Box) != FALSE;
             mainEnabled = ::IsWindowEnabled(Main->Handle()) != FALSE;
             Answer(first.Box);
           });
  PressChord({VK_MENU}, 'H');
  ASSERT_TRUE(PumpUntil([&] { return first.Box && !::IsWindow(first.Box); }))
      << "the first box never showed or never closed";

  EXPECT_EQ(first.Owner, Main->Handle()) << "the first box belongs to " << Describe(first.Owner);
  ASSERT_NE(second.Box, nullptr) << "no second box";
  EXPECT_EQ(second.Text, "当前快捷键已使用！");
  EXPECT_EQ(second.Owner, first.Box) << "the second box belongs to " << Describe(second.Owner);
  EXPECT_TRUE(firstEnabled) << "the first box stayed disabled after the second";
  EXPECT_FALSE(mainEnabled) << "the second box enabled the main window under the first";
  EXPECT_TRUE(::IsWindowEnabled(Main->Handle())) << "the main window stayed disabled";
}

// --- the main window shown by its hot key while something modal runs over it -------------

struct TModalCase {
  const char* Name;
  std::function<void(TFrmBrimsel&)> Open;
};

const TModalCase ModalCases[] = {
    {"SettingsDialog", [](TFrmBrimsel& main) { main.SpeedButton4Click(); }},
    {"FilePicker", [](TFrmBrimsel& main) { main.ShowFilePicker(); }},
    {"MessageBox", [](TFrmBrimsel&) { ShowMessage("KV over the main window"); }},
};

void PrintTo(const TModalCase& test, std::ostream* out) {
  *out << test.Name;
}

class ModalityHotKeyTest : public ModalityTest, public ::testing::WithParamInterface<TModalCase> {
protected:
  HWND TopModalWindow() const {
    HWND box = FindVisibleBoxOfThisProcess();
    return box ? box : OwnedForm();
  }
};

TEST_P(ModalityHotKeyTest, MainWindowComesBackBehindWithoutTheKeyboard) {
  HWND main = Main->Handle();
  HWND modal = nullptr;
  HWND focus = nullptr;
  bool hidden = false;
  bool shown = false;
  bool settled = false;
  std::string state;
  bool mainEnabled = true;
  WhenTrue([&] { return (modal = TopModalWindow()) && ::GetForegroundWindow() == modal; },
           [&] {
             focus = ::GetFocus();
             PressChord({VK_MENU}, 'X');
             hidden = PumpUntil([&] { return !::IsWindowVisible(main); });
             PressChord({VK_MENU}, 'X');
             shown = PumpUntil([&] { return ::IsWindowVisible(main) != FALSE; });
             settled = PumpUntil([&] {
               return ::GetForegroundWindow() == modal && IsAbove(modal, main) &&
                      ::GetFocus() == focus;
             });
             state = "foreground " + Describe(::GetForegroundWindow()) + ", focus " +
                     Describe(::GetFocus()) + " (expected " + Describe(focus) + "), " +
                     (IsAbove(modal, main) ? "modal window above" : "main window above");
             mainEnabled = ::IsWindowEnabled(main) != FALSE;
             ::PostMessageW(modal, WM_CLOSE, 0, 0);
           });
  GetParam().Open(*Main);

  ASSERT_TRUE(hidden) << "the first Alt+X left the main window shown";
  ASSERT_TRUE(shown) << "the second Alt+X left the main window hidden";
  EXPECT_TRUE(settled) << "after Alt+X twice: " << state;
  EXPECT_FALSE(mainEnabled) << "showing the main window enabled it";
  EXPECT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == main; }))
      << "after the modal window closed: foreground " << Describe(::GetForegroundWindow());
  EXPECT_TRUE(::IsWindowEnabled(main)) << "the main window stayed disabled";
}

INSTANTIATE_TEST_SUITE_P(Over, ModalityHotKeyTest, ::testing::ValuesIn(ModalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ModalityTest, DialogClosedWhileTheMainWindowIsHiddenLeavesItWithoutTheKeyboard) {
  HWND main = Main->Handle();
  bool hidden = false;
  WhenTrue([&] { return OwnedForm() && ::GetForegroundWindow() == OwnedForm(); },
           [&] {
             HWND dialog = OwnedForm();
             PressChord({VK_MENU}, 'X');
             hidden = PumpUntil([&] { return !::IsWindowVisible(main); });
             ::PostMessageW(dialog, WM_CLOSE, 0, 0);
           });
  Main->SpeedButton4Click();
  ASSERT_TRUE(hidden) << "Alt+X left the main window shown";

  EXPECT_NE(::GetActiveWindow(), main) << "the hidden main window was activated";
  EXPECT_NE(::GetForegroundWindow(), main) << "the hidden main window is in front";
  // Shown again with nothing modal over it, it comes to the front.
  PressChord({VK_MENU}, 'X');
  EXPECT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == main; }))
      << "after the next Alt+X: foreground " << Describe(::GetForegroundWindow());
}

} // namespace
} // namespace kvtest
