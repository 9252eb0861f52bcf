// The hot-key settings dialog against real windows, real key presses and a real
// System.ini in a fresh folder per test.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "WinTestSupport.h"
#include "hotkeys/GlobalHotKeys.h"
#include "hotkeys/Unit2.h"
#include "platform/win32/Win32Platform.h"
#include "settings/uIniFileMgr.h"
#include "ui/Application.h"

namespace {

// Handed to the profile read as its default, so a key that is absent comes back as this text and
// cannot be mistaken for a stored "0" or an empty value.
const char* const Missing = "<missing>";

class TOwnerForm : public TForm {
public:
  TOwnerForm()
      : TForm(nullptr, "Owner", TBorderStyle::ToolWindow, TPosition::Designed, 100, 100, 200, 150) {
  }
};

// One hot key of the dialog: its edit and the two settings it is stored in.
struct TRow {
  const char* Name;
  // A pointer to member names the edit without needing a dialog, so one constant table serves each
  // dialog a test creates. EditOf applies it to a live one.
  std::unique_ptr<TEdit> TFrmHelp::*Edit;
  const char* ModifierSetting;
  const char* KeySetting;
};

// The order matters: TShowCase::Expected is indexed in step with this table, and TCaptureCase::Row
// is an index into it. Moving a row means moving the expected texts too.
const TRow Rows[] = {
    {"row 1", &TFrmHelp::edtHideSelf, HideSelfHotKey.ModifierSetting, HideSelfHotKey.KeySetting},
    {"row 2", &TFrmHelp::edtHide, HideHotKey.ModifierSetting, HideHotKey.KeySetting},
    {"row 3", &TFrmHelp::edtShow, ShowHotKey.ModifierSetting, ShowHotKey.KeySetting},
};

// The reference belongs to the dialog and dangles once that dialog is reset, so the tests fetch it
// again for a new dialog.
TEdit& EditOf(TFrmHelp& dialog, const TRow& row) {
  return *(dialog.*row.Edit);
}

// Binary mode keeps each CR LF as it is on disk, so the result can be compared byte for byte with
// the text a test wrote. A file that cannot be opened gives an empty string, which is why absence
// is checked with FileExists instead.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool FileExists(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Deliberately not derived from ::testing::Test: the suites below combine it with either Test or
// TestWithParam, and a second Test base would make the test class ambiguous. Each suite therefore
// forwards SetUp and TearDown by hand.
class SettingsDialogFixture {
protected:
  // The assertions return from this function only. Because it is the last call in SetUp, a failure
  // here still ends the set-up, and the framework then skips the test body but runs TearDown.
  void MakeSettings() {
    Application.Initialize();
    char temp[MAX_PATH + 1];
    DWORD length = ::GetTempPathA(sizeof temp, temp);
    ASSERT_GT(length, 0u) << "GetTempPathA failed, error " << ::GetLastError();
    // The serial separates tests that start within the same clock tick of one process, while the
    // process id separates test programs running side by side. CreateDirectoryA fails on an
    // existing folder, so a name used before would be reported rather than shared.
    static int serial = 0;
    FFolder = std::string(temp, length) + "kv-dialog-" + std::to_string(::GetCurrentProcessId()) +
              "-" + std::to_string(::GetTickCount()) + "-" + std::to_string(++serial) + "\\";
    ASSERT_TRUE(::CreateDirectoryA(FFolder.c_str(), nullptr))
        << "CreateDirectoryA(" << FFolder << ") failed, error " << ::GetLastError();
    FSettingsFile = FFolder + "System.ini";
    // Making the store must not create the file: the NoFile case expects that none exists even
    // after the dialog has been shown.
    FStore = std::make_unique<TIniFileMgr>(FProfile, FSettingsFile);
    FOwner = std::make_unique<TOwnerForm>();
    FOwner->Show();
  }

  // Steps still waiting are dropped first, so none can run against windows that are going away.
  // The file goes before the folder because RemoveDirectoryA removes only an empty one. In a test
  // that wrote nothing, the file deletion simply fails and its result is ignored.
  void RemoveSettings() {
    kvtest::ForgetPendingSteps();
    FOwner.reset();
    ::DeleteFileA(FSettingsFile.c_str());
    ::RemoveDirectoryA(FFolder.c_str());
  }

  // Replaces whatever the file held. The stream closes on return, so the text is on disk before a
  // dialog reads it.
  void WriteSettingsFile(const std::string& text) {
    std::ofstream out(FSettingsFile, std::ios::binary);
    out << text;
  }

  // Reads through the Windows profile call instead of FStore, so a value the store merely
  // remembered would not pass as written. It looks in the file's [system] section on each call,
  // which makes it usable as a condition for PumpUntil. Values are cut at 63 characters.
  std::string Stored(const char* key) {
    char buffer[64] = {};
    ::GetPrivateProfileStringA("system", key, Missing, buffer, sizeof buffer,
                               FSettingsFile.c_str());
    return buffer;
  }

  // Made as the main window makes it; the caller shows it.
  std::unique_ptr<TFrmHelp> MakeDialog() {
    auto dialog = std::make_unique<TFrmHelp>(*FOwner, *FStore);
    dialog->InitHotKeyBoxes();
    return dialog;
  }

  // Real key presses go to the foreground window, so the tests that type need this wait. The
  // failure is recorded with ADD_FAILURE because ASSERT macros return without a value and cannot
  // be used in a function that returns one; the dialog is handed back either way.
  std::unique_ptr<TFrmHelp> ShowDialog() {
    auto dialog = MakeDialog();
    dialog->Show();
    HWND window = dialog->Handle();
    if (!kvtest::PumpUntil([&] { return ::GetForegroundWindow() == window; }))
      ADD_FAILURE() << "the dialog never became the foreground window";
    return dialog;
  }

  // Puts the focus in the edit and presses the chord there with real keys.
  void PressInEdit(TEdit& edit, const std::vector<WORD>& modifiers, WORD key) {
    // Keys land in whichever control has the focus, so the press waits until the edit reports it.
    // If it never does, the assertion leaves this helper without pressing anything, but the
    // calling test carries on. An empty modifier list presses the key alone.
    edit.SetFocus();
    ASSERT_TRUE(kvtest::PumpUntil([&] { return edit.Focused(); }))
        << "the edit never took the focus";
    kvtest::PressChord(modifiers, key);
  }

  // Declared before FStore, which is built on it. Members are destroyed in reverse order, so the
  // profile is still there when the store goes.
  platform::TWin32Profile FProfile;
  std::string FFolder;
  std::string FSettingsFile;
  std::unique_ptr<TIniFileMgr> FStore;
  std::unique_ptr<TOwnerForm> FOwner;
};

// A dialog made in a test body is a local variable, so it is destroyed before TearDown resets the
// owner form it was created with.
class SettingsDialogTest : public SettingsDialogFixture, public ::testing::Test {
protected:
  void SetUp() override { MakeSettings(); }
  void TearDown() override { RemoveSettings(); }
};

// --- the window as designed ---------------------------------------------------------

TEST_F(SettingsDialogTest, OpensAtItsDesignedPlaceOwnedByItsCreator) {
  auto dialog = ShowDialog();
  HWND window = dialog->Handle();

  std::wstring caption = kvtest::WindowText(window);
  EXPECT_EQ(caption, L"\x5E2E\x52A9") << "got \"" << kvtest::Utf8(caption) << "\", expected 帮助";
  RECT client{};
  ::GetClientRect(window, &client);
  // A client rectangle starts at 0,0, so its right and bottom are the width and height. The frame
  // below is in screen coordinates, where left and top are the position.
  EXPECT_EQ(client.right, 267) << "client width: got " << client.right << ", expected 267";
  EXPECT_EQ(client.bottom, 173) << "client height: got " << client.bottom << ", expected 173";
  RECT frame{};
  ::GetWindowRect(window, &frame);
  EXPECT_EQ(frame.left, 549) << "left: got " << frame.left << ", expected 549";
  EXPECT_EQ(frame.top, 302) << "top: got " << frame.top << ", expected 302";
  HWND owner = ::GetWindow(window, GW_OWNER);
  EXPECT_EQ(owner, FOwner->Handle()) << "owner: got " << owner << ", expected " << FOwner->Handle();
  LONG style = ::GetWindowLongW(window, GWL_STYLE);
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0)
      << "style " << std::hex << style << ": a dialog has no minimise, maximise or sizing";
  EXPECT_NE(style & WS_SYSMENU, 0) << "style " << std::hex << style << ": no close box";
}

TEST_F(SettingsDialogTest, FocusIsInTheFirstEditWhenOpenedAndTabOrderFollowsTheRows) {
  auto dialog = ShowDialog();
  HWND first = dialog->edtHideSelf->Handle();
  EXPECT_TRUE(kvtest::PumpUntil([&] { return ::GetFocus() == first; }))
      << "focus: got " << ::GetFocus() << ", expected edtHideSelf " << first;
  // Keys typed now still reach the first edit: the focus stayed there.
  kvtest::PressChord({VK_CONTROL}, '7');
  // The focus check above could pass on a focus that moves away a moment later; a key that arrives
  // and is stored shows that it stayed. The character '7' has the code 55, which is the text
  // expected in the file.
  EXPECT_EQ(Stored(HideSelfHotKey.KeySetting), "55") << "the chord did not reach edtHideSelf";
  EXPECT_EQ(::GetFocus(), first) << "the focus left edtHideSelf after the dialog opened";

  // The order in which the dialog manager steps through the controls.
  const HWND order[] = {dialog->edtHideSelf->Handle(), dialog->edtHide->Handle(),
                        dialog->edtShow->Handle(), dialog->Button1->Handle(),
                        dialog->edtHideSelf->Handle()};
  // The first edit is repeated at the end of the list, so the five entries give four steps and the
  // last one checks that Tab on Button1 wraps round to the first row.
  for (size_t i = 0; i + 1 < std::size(order); ++i) {
    HWND next = ::GetNextDlgTabItem(dialog->Handle(), order[i], FALSE);
    EXPECT_EQ(next, order[i + 1]) << "after tab stop " << i << ": got " << next << ", expected "
                                  << order[i + 1];
  }
}

TEST_F(SettingsDialogTest, HintHoldsItsSixtyThreeCharactersAndWraps) {
  auto dialog = MakeDialog();
  std::wstring hint = dialog->Label4->TextW();
  EXPECT_EQ(hint.size(), 63u) << "got " << hint.size() << " characters: \"" << kvtest::Utf8(hint)
                              << "\"";
  EXPECT_EQ(hint.substr(0, 9), L"\x8FDB\x5165\x9690\x85CF\x6587\x4EF6\x65B9\x6CD5\xFF1A");
  // The heading fills positions 0 to 8 and blanks fill 9 to 37, so the text resumes at 38. That
  // makes 9 + 29 + 25 = 63 characters, and a lost or added blank shows up here as well as in the
  // length.
  EXPECT_EQ(hint.find_first_not_of(L' ', 9), 38u) << "the blanks after the heading";
  LONG style = ::GetWindowLongW(dialog->Label4->Handle(), GWL_STYLE);
  // SS_LEFT is zero and is the static style that wraps words. It can be recognised only after
  // masking out the type bits, since testing for the bit itself would always succeed.
  EXPECT_EQ(style & SS_TYPEMASK, SS_LEFT) << "style " << std::hex << style << ": no word wrap";
}

// --- what the edits show --------------------------------------------------------------

struct TShowCase {
  const char* Name;
  const char* FileText; // nullptr: no settings file
  const char* Expected[3];
};

// The modifiers are key codes: 16 is Shift, 17 Ctrl and 18 Alt. An absent setting takes its row's
// default, while a stored 0 means no hot key, so HideHelp=0 with HideWord=0 shows an empty edit
// and not Alt + H. In PairsWithoutText, 18 with 0 lacks a key and 20 with 88 has a modifier that
// is none of the three, so both show nothing. In the last case 65591 keeps only 55, which is '7',
// and -65519 keeps 0x0011, which is Ctrl.
const TShowCase ShowCases[] = {
    {"NoFile", nullptr, {"Alt + X", "Alt + H", "Alt + R"}},
    {"NoneOfTheSixInItsSection",
     "[other]\r\nHideAllHelp=17\r\nHideHelp=17\r\n[system]\r\nFile=0D0A\r\n",
     {"Alt + X", "Alt + H", "Alt + R"}},
    {"EachRowItsOwnPair",
     "[system]\r\nHideAllHelp=16\r\nHideAllWord=65\r\nHideHelp=17\r\nHideWord=57\r\n"
     "ShowHelp=18\r\nShowWord=90\r\n",
     {"Shift + A", "Ctrl + 9", "Alt + Z"}},
    {"ClearedPairStaysEmpty",
     "[system]\r\nHideHelp=0\r\nHideWord=0\r\n",
     {"Alt + X", "", "Alt + R"}},
    {"MissingModifierTakesItsDefault",
     "[system]\r\nHideAllWord=75\r\n",
     {"Alt + K", "Alt + H", "Alt + R"}},
    {"PairsWithoutText",
     "[system]\r\nHideHelp=18\r\nHideWord=0\r\nShowHelp=20\r\nShowWord=88\r\n",
     {"Alt + X", "", ""}},
    // 65554 = 18 + 65536, 65553 = 17 + 65536, -65519 = 0xFFFF0011, 65591 = 55 + 65536.
    {"OnlyTheLowSixteenBitsCount",
     "[system]\r\nHideAllHelp=65554\r\nHideAllWord=75\r\nHideHelp=65553\r\n"
     "ShowHelp=-65519\r\nShowWord=65591\r\n",
     {"Alt + K", "Ctrl + H", "Ctrl + 7"}},
};

// The test framework finds this overload through the parameter's namespace and prints the case
// name in its messages, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const TShowCase& test, std::ostream* out) {
  *out << test.Name;
}

class SettingsDialogShowTest : public SettingsDialogFixture,
                               public ::testing::TestWithParam<TShowCase> {
protected:
  void SetUp() override { MakeSettings(); }
  void TearDown() override { RemoveSettings(); }
};

TEST_P(SettingsDialogShowTest, EditsShowTheStoredHotKeysAndShowingWritesNothing) {
  const TShowCase& test = GetParam();
  if (test.FileText)
    WriteSettingsFile(test.FileText);

  auto dialog = ShowDialog();

  for (size_t i = 0; i < std::size(Rows); ++i) {
    std::string got = EditOf(*dialog, Rows[i]).GetText();
    EXPECT_EQ(got, test.Expected[i])
        << Rows[i].Name << ": got \"" << got << "\", expected \"" << test.Expected[i] << "\"";
  }
  // The whole file is compared, so a rewrite with the same values in another order or spelling
  // would fail too. Without a file to begin with, merely creating one counts as a write.
  if (test.FileText)
    EXPECT_EQ(ReadWholeFile(FSettingsFile), test.FileText) << "showing changed the file";
  else
    EXPECT_FALSE(FileExists(FSettingsFile)) << "showing created " << FSettingsFile;
}

// The generator turns Name into part of the test's name, so names in the table must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stored, SettingsDialogShowTest, ::testing::ValuesIn(ShowCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- real key presses ---------------------------------------------------------------

struct TCaptureCase {
  const char* Name;
  // Counts from 0, while the case names count from 1: "InRow3" goes with index 2.
  size_t Row;
  WORD Modifier;
  WORD Key;
  const char* Text;
  // Kept as text because it is compared with what stands in the file: Ctrl is stored as "17" and
  // '7' as "55".
  const char* StoredModifier;
  const char* StoredKey;
};

// Each modifier appears once and each row once. Alt with O is also the chord that presses Button1
// in the modal cases, so row 3 checks that an edit with the focus captures it instead.
const TCaptureCase CaptureCases[] = {
    {"CtrlWith7InRow1", 0, VK_CONTROL, '7', "Ctrl + 7", "17", "55"},
    {"ShiftWithBInRow2", 1, VK_SHIFT, 'B', "Shift + B", "16", "66"},
    {"AltWithOInRow3", 2, VK_MENU, 'O', "Alt + O", "18", "79"},
};

void PrintTo(const TCaptureCase& test, std::ostream* out) {
  *out << test.Name;
}

class SettingsDialogCaptureTest : public SettingsDialogFixture,
                                  public ::testing::TestWithParam<TCaptureCase> {
protected:
  void SetUp() override { MakeSettings(); }
  void TearDown() override { RemoveSettings(); }
};

TEST_P(SettingsDialogCaptureTest, CompletedChordIsShownAndStoredForItsRowOnly) {
  const TCaptureCase& test = GetParam();
  const TRow& row = Rows[test.Row];
  auto dialog = ShowDialog();
  TEdit& edit = EditOf(*dialog, row);

  PressInEdit(edit, {test.Modifier}, test.Key);

  // The key is waited for and the modifier then read without waiting. This relies on the dialog
  // writing the modifier first, an order that the refused-write test below also depends on.
  EXPECT_TRUE(kvtest::PumpUntil([&] { return Stored(row.KeySetting) == test.StoredKey; }))
      << row.KeySetting << ": got " << Stored(row.KeySetting) << ", expected " << test.StoredKey;
  EXPECT_EQ(Stored(row.ModifierSetting), test.StoredModifier)
      << row.ModifierSetting << ": got " << Stored(row.ModifierSetting) << ", expected "
      << test.StoredModifier;
  EXPECT_EQ(edit.GetText(), test.Text)
      << "got \"" << edit.GetText() << "\", expected \"" << test.Text << "\"";
  for (const TRow& other : Rows) {
    // Compared by address, which works because row is a reference into Rows and not a copy.
    if (&other == &row)
      continue;
    // The test starts without a file, so anything but the missing mark means this press wrote to
    // another row.
    EXPECT_EQ(Stored(other.ModifierSetting), Missing) << other.ModifierSetting << " was written";
    EXPECT_EQ(Stored(other.KeySetting), Missing) << other.KeySetting << " was written";
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, SettingsDialogCaptureTest, ::testing::ValuesIn(CaptureCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SettingsDialogTest, BackspaceEmptiesTheEditAndStoresNoHotKeyAtOnce) {
  WriteSettingsFile("[system]\r\nHideAllHelp=17\r\nHideAllWord=65\r\nHideHelp=17\r\n"
                    "HideWord=66\r\nShowHelp=17\r\nShowWord=67\r\n");
  auto dialog = ShowDialog();

  for (const TRow& row : Rows) {
    SCOPED_TRACE(row.Name);
    TEdit& edit = EditOf(*dialog, row);
    // Without this, an edit that was empty from the start would satisfy the check for empty text
    // after the Backspace.
    ASSERT_FALSE(edit.GetText().empty()) << "nothing shown before the clearing";
    PressInEdit(edit, {}, VK_BACK);
    EXPECT_TRUE(kvtest::PumpUntil([&] { return Stored(row.KeySetting) == "0"; }))
        << row.KeySetting << ": got " << Stored(row.KeySetting) << ", expected 0";
    EXPECT_EQ(Stored(row.ModifierSetting), "0")
        << row.ModifierSetting << ": got " << Stored(row.ModifierSetting) << ", expected 0";
    EXPECT_EQ(edit.GetText(), "") << "got \"" << edit.GetText() << "\", expected empty";
  }

  // Shown again, the cleared rows stay empty.
  dialog.reset();
  // The old dialog is reset first, so the two never exist together and the new one has to take its
  // texts from the file. Had clearing removed the settings instead of storing zeros, the default
  // hot keys would come back here.
  dialog = ShowDialog();
  for (const TRow& row : Rows) {
    std::string got = EditOf(*dialog, row).GetText();
    EXPECT_EQ(got, "") << row.Name << ": got \"" << got << "\", expected empty";
  }
}

TEST_F(SettingsDialogTest, RefusedWriteIsShownAndTheDialogGoesOn) {
  kvtest::TFileHeldOpen held(FSettingsFile);
  ASSERT_TRUE(held.Held()) << "CreateFileA failed, error " << held.Error();
  auto dialog = ShowDialog();
  TEdit& edit = *dialog->edtHideSelf;
  {
    // Made before the key press so that it is already watching when the box appears. It lives only
    // in this block and is gone before the later, successful press.
    kvtest::TMessageBoxWatcher watcher;
    PressInEdit(edit, {VK_CONTROL}, '7');
    ASSERT_TRUE(kvtest::PumpUntil([&] { return !watcher.Seen().empty(); }))
        << "no message box for the refused write";
    kvtest::TSeenBox box = watcher.Seen().front();
    std::string expected = "Unable to write to " + FSettingsFile + ".";
    EXPECT_EQ(kvtest::Utf8(box.Text), expected)
        << "got \"" << kvtest::Utf8(box.Text) << "\", expected \"" << expected << "\"";
    EXPECT_EQ(box.Icon, kvtest::StopIcon()) << "the failure box shows no stop icon";
  }
  // Released before the file is read below. A profile read that cannot open its file also returns
  // the default, so a file still held could pass for one without the key.
  held.Release();

  EXPECT_TRUE(::IsWindowVisible(dialog->Handle())) << "the dialog closed on the failure";
  // The edit keeps the new chord although nothing was stored: what is shown and what is in the
  // file differ after a refused write.
  EXPECT_EQ(edit.GetText(), "Ctrl + 7") << "got \"" << edit.GetText() << "\"";
  EXPECT_EQ(Stored("HideAllHelp"), Missing) << "the refused write was made after all";
  // The modifier is written first, and its failure must stop the key from being written, or the
  // file would hold half of a new pair.
  EXPECT_EQ(Stored("HideAllWord"), Missing) << "the key was written after a refused modifier";

  // Released, the same edit captures and stores again.
  PressInEdit(edit, {VK_CONTROL}, '8');
  EXPECT_TRUE(kvtest::PumpUntil([&] { return Stored("HideAllWord") == "56"; }))
      << "HideAllWord: got " << Stored("HideAllWord") << ", expected 56";
  EXPECT_EQ(Stored("HideAllHelp"), "17") << "HideAllHelp: got " << Stored("HideAllHelp");
}

// --- the modal loop -------------------------------------------------------------------

// A result that neither way of closing gives: the loop was ended by the time limit.
constexpr int NeverClosed = -1;

// A timer callback has no parameter for the caller's own data, so the dialog reaches EndTheLoop
// through this variable. It is set while ShowModalWith runs and null otherwise.
TFrmHelp* DialogToEnd = nullptr;

void CALLBACK EndTheLoop(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  // A result already set is left alone, so a close that comes just before the limit keeps its own
  // result. Any value other than mrNone ends the modal loop.
  if (DialogToEnd && DialogToEnd->ModalResult == mrNone)
    DialogToEnd->ModalResult = NeverClosed;
}

// Runs the steps from inside the dialog's modal loop; a loop that they do not end
// is ended after a bounded time with NeverClosed.
int ShowModalWith(TFrmHelp& dialog, std::function<void()> steps) {
  DialogToEnd = &dialog;
  HWND window = dialog.Handle();
  // ShowModal does not return until the dialog closes, so the steps must be queued beforehand.
  // They wait for the dialog to become the foreground window and then run from the messages its
  // own loop handles.
  kvtest::WhenTrue([window] { return ::GetForegroundWindow() == window; }, std::move(steps));
  // The limit is 20 seconds. Without a window the system chooses the timer's id, so the returned
  // value is needed to stop it afterwards.
  UINT_PTR limit = ::SetTimer(nullptr, 0, 20000, EndTheLoop);
  int result = dialog.ShowModal();
  ::KillTimer(nullptr, limit);
  // If the time limit ended the loop, the steps may not have run. They refer to local variables of
  // the calling test, so they must not be left to run after it returns.
  kvtest::ForgetPendingSteps();
  DialogToEnd = nullptr;
  return result;
}

struct TCloseCase {
  const char* Name;
  std::function<void(TFrmHelp&)> Close;
  int Expected;
};

// Puts the focus on the button and presses the keys there, for the modal loop to take.
void PressOnButton1(TFrmHelp& dialog, const std::vector<WORD>& modifiers, WORD key) {
  // The focus is awaited because the keys go to whichever control has it; pressed too early they
  // would reach an edit, which takes a chord as a hot key.
  dialog.Button1->SetFocus();
  kvtest::PumpUntil([&] { return dialog.Button1->Focused(); });
  kvtest::PressChord(modifiers, key);
}

// The close box case posts its command instead of sending it, so the step returns first and the
// modal loop takes the message in its normal course. The two results differ, so a button that
// acted as a cancel would be noticed.
const TCloseCase CloseCases[] = {
    {"Button1GivesOk", [](TFrmHelp& dialog) { kvtest::Click(dialog.Button1->Handle(), 37, 12); },
     mrOk},
    {"EnterOnFocusedButton1GivesOk",
     [](TFrmHelp& dialog) { PressOnButton1(dialog, {}, VK_RETURN); }, mrOk},
    {"AltOTheButtonsLetterGivesOk",
     [](TFrmHelp& dialog) { PressOnButton1(dialog, {VK_MENU}, 'O'); }, mrOk},
    {"CloseBoxGivesCancel",
     [](TFrmHelp& dialog) { ::PostMessageW(dialog.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); },
     mrCancel},
};

void PrintTo(const TCloseCase& test, std::ostream* out) {
  *out << test.Name;
}

class SettingsDialogModalTest : public SettingsDialogFixture,
                                public ::testing::TestWithParam<TCloseCase> {
protected:
  void SetUp() override { MakeSettings(); }
  void TearDown() override { RemoveSettings(); }
};

TEST_P(SettingsDialogModalTest, ClosingEndsTheLoopAndKeepsWhatWasStored) {
  const TCloseCase& test = GetParam();
  auto dialog = MakeDialog();
  bool ownerDisabled = false;
  bool stored = false;

  int result = ShowModalWith(*dialog, [&] {
    // Sampled inside the loop because the owner is enabled again by the time ShowModal returns.
    ownerDisabled = !::IsWindowEnabled(FOwner->Handle());
    PressInEdit(*dialog->edtHideSelf, {VK_CONTROL}, '7');
    // The value is awaited before the dialog is closed. This shows that the chord itself stored
    // it, and the checks after the loop show that closing neither undid nor changed it.
    stored = kvtest::PumpUntil([&] { return Stored("HideAllWord") == "55"; });
    test.Close(*dialog);
  });

  EXPECT_EQ(result, test.Expected) << "got " << result << ", expected " << test.Expected;
  EXPECT_TRUE(ownerDisabled) << "the owner took input while the dialog was open";
  EXPECT_TRUE(::IsWindowEnabled(FOwner->Handle())) << "the owner stayed disabled";
  // The dialog is hidden and not destroyed by closing; its object and handle remain usable until
  // the test ends.
  EXPECT_FALSE(::IsWindowVisible(dialog->Handle())) << "the dialog is still on screen";
  EXPECT_TRUE(stored) << "HideAllWord while open: got " << Stored("HideAllWord");
  EXPECT_EQ(Stored("HideAllHelp"), "17") << "HideAllHelp: got " << Stored("HideAllHelp");
  EXPECT_EQ(Stored("HideAllWord"), "55") << "HideAllWord: got " << Stored("HideAllWord");
}

INSTANTIATE_TEST_SUITE_P(Close, SettingsDialogModalTest, ::testing::ValuesIn(CloseCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The dialog has no cancel button: Escape is a key like any other. In an edit the
// capture box takes it and empties the edit; on the button it does nothing, so the
// dialog still takes the next chord and ends only by its close box.
TEST_F(SettingsDialogTest, EscapeEmptiesAnEditAndClosesNothing) {
  auto dialog = MakeDialog();
  // Starts as text that the edit would not show, so steps that never ran fail the check for an
  // empty edit below.
  std::string afterEscape = "<not pressed>";
  bool typedAfter = false;

  int result = ShowModalWith(*dialog, [&] {
    // There is no settings file, so this edit starts with its default Alt + H and can only become
    // empty through the key press.
    PressInEdit(*dialog->edtHide, {}, VK_ESCAPE);
    kvtest::PumpUntil([&] { return dialog->edtHide->GetText().empty(); });
    afterEscape = dialog->edtHide->GetText();
    dialog->Button1->SetFocus();
    kvtest::PressChord({}, VK_ESCAPE);
    // Closing by Escape and closing by the close box could give the same mrCancel, so the result
    // alone proves little. A chord that is still captured after the Escape shows that the loop was
    // running.
    PressInEdit(*dialog->edtShow, {VK_CONTROL}, '7');
    typedAfter = kvtest::PumpUntil([&] { return Stored("ShowWord") == "55"; });
    ::PostMessageW(dialog->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  });

  EXPECT_EQ(afterEscape, "") << "Escape in the edit left \"" << afterEscape << "\"";
  // Unlike Backspace, which stores a 0 for both settings, Escape changes only what is shown and
  // leaves the file without the pair.
  EXPECT_EQ(Stored("HideHelp"), Missing) << "Escape in the edit stored a modifier";
  EXPECT_EQ(Stored("HideWord"), Missing) << "Escape in the edit stored a key";
  EXPECT_TRUE(typedAfter) << "the chord after Escape on the button was not stored";
  EXPECT_EQ(result, mrCancel) << "got " << result << ", expected the close box's result";
}

} // namespace
