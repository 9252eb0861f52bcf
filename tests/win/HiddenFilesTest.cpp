// The files page: the hidden-file list in the settings, the attribute command, the
// Delete key's question and the popup entries.

#include "MainWindowFixture.h"
#include "QuestionBoxWatcher.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/win32/Win32Shell.h"

namespace kvtest {
namespace {

using namespace std::string_literals;
using TEntries = std::vector<std::string>;

class HiddenFilesTest : public MainWindowFixture {
protected:
  TEntries Listed() const {
    TEntries entries;
    for (int i = 0; i < Main->lstFiles->Count(); ++i)
      entries.push_back(Main->lstFiles->Item(i));
    return entries;
  }

  // Injected keys go to whatever control has the focus, so the wait must succeed before a test
  // presses Delete or the menu key. A failed ASSERT leaves only this helper, and the calling test
  // runs on.
  void ShowFilesPage() {
    Main->PageControl1->SetActivePageIndex(2);
    Main->PageControl1Change();
    Main->lstFiles->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return Main->lstFiles->Focused(); }, 2000))
        << "the files list never got the focus";
  }

  // Presses Delete on the files list while the watcher answers the question; returns
  // the questions seen.
  std::vector<TSeenQuestion> PressDelete(TAnswer answer, const std::vector<WORD>& modifiers = {}) {
    // The modifiers stay held around the Delete press; an empty list means Delete alone.
    return Answering(answer, [&] { PressChord(modifiers, VK_DELETE); });
  }

  // Runs the steps while the watcher answers the questions; returns the questions seen
  // once the last step has asked one.
  std::vector<TSeenQuestion> Answering(TAnswer answer, const std::function<void()>& steps) {
    Boxes.reset(); // the plain watcher would answer OK
    std::vector<TSeenQuestion> seen;
    {
      // The inner scope destroys this watcher before the plain one is made again, so the two never
      // compete for one box.
      TQuestionBoxWatcher watcher(answer);
      steps();
      // A timeout is not reported here: seen then stays empty, and the caller's check of its size
      // fails. Callers therefore check the size before they index the result.
      PumpUntil([&] { return !watcher.Seen().empty(); }); // written down after it closed
      seen = watcher.Seen();
    }
    Boxes = std::make_unique<TMessageBoxWatcher>();
    return seen;
  }

  std::string StoredFileValue() {
    return Profile.ReadString(Folder.Path() + "System.ini", "system", "File", "<none>");
  }
};

TEST_F(HiddenFilesTest, LoadsTheStoredTextLineByLineUpToTheFirstNul) {
  // The s suffix keeps the bytes after the embedded NUL; a plain literal would end there and the
  // cut would go untested. CR LF, a lone LF and a lone CR each end a line, so "D:\y", LF, CR LF
  // gives "D:\y" and then an empty entry. "E:\w" is ended by the NUL, and "F:\gone" is dropped.
  WriteSetting("File",
               BytesToHexText("C:\\My Files\\a.txt\r\nD:\\y\n\r\nC:\\z\rE:\\w\0F:\\gone\r\n"s));
  CreateMainWindow();

  EXPECT_EQ(Listed(), (TEntries{"C:\\My Files\\a.txt", "D:\\y", "", "C:\\z", "E:\\w"}));
  EXPECT_EQ(Main->lstFiles->ItemIndex(), -1);
}

TEST_F(HiddenFilesTest, AMissingValueGivesAnEmptyList) {
  CreateMainWindow();
  EXPECT_EQ(Main->lstFiles->Count(), 0);
}

TEST_F(HiddenFilesTest, ClosingWritesTheListAsHexTextEndingInCrLf) {
  // The stored text uses a bare LF and has no line end after its last entry, so the value written
  // at closing shows both brought to CR LF.
  WriteSetting("File", BytesToHexText("C:\\a\nC:\\b c"));
  CreateMainWindow();
  Main->HideFile("D:\\new");
  // HideFile changes the list in the window only; the stored value stays as it was until Close.
  ASSERT_EQ(StoredFileValue(), BytesToHexText("C:\\a\nC:\\b c")) << "written before closing";

  Main->Close();

  std::string stored = StoredFileValue();
  // Two hex digits stand for one byte: 43 3A 5C 61 is "C:\a" and 0D 0A its line end. The space in
  // "C:\b c" is the 20 in the second row.
  EXPECT_EQ(stored, "433A5C610D0A"
                    "433A5C6220630D0A"
                    "443A5C6E65770D0A");
  EXPECT_EQ(stored.substr(stored.size() - 4), "0D0A");
}

TEST_F(HiddenFilesTest, ClosingWithAnEmptyListWritesAnEmptyValue) {
  WriteSetting("File", BytesToHexText("C:\\a\r\n"));
  CreateMainWindow();
  Main->UnhideFile("C:\\a");
  Main->Close();
  EXPECT_EQ(StoredFileValue(), "");
}

TEST_F(HiddenFilesTest, HidingAppendsAndSetsBothAttributesOnTheQuotedPath) {
  CreateMainWindow();
  // The second call with the same path is not treated as a duplicate: it adds another entry and
  // runs the command again. The path holds spaces, so without its quotes attrib would see several
  // arguments.
  Main->HideFile("C:\\My Files\\a b.txt");
  Main->HideFile("C:\\My Files\\a b.txt");

  EXPECT_EQ(Listed(), (TEntries{"C:\\My Files\\a b.txt", "C:\\My Files\\a b.txt"}));
  EXPECT_EQ(Shell.Commands,
            (TEntries{"\"C:\\WINDOWS\\system32\\attrib.exe\" +h +s \"C:\\My Files\\a b.txt\"",
                      "\"C:\\WINDOWS\\system32\\attrib.exe\" +h +s \"C:\\My Files\\a b.txt\""}));
}

// Two comparisons are at work. IsFileHidden ignores letter case, while UnhideFile removes only
// entries with exactly the same letters, so of four entries the first and the last go and
// "C:\X\Y.TXT" stays. One command runs, although two entries were removed.
TEST_F(HiddenFilesTest, UnhidingFromThePickerRemovesEveryEqualEntryButRespectsCase) {
  WriteSetting("File",
               BytesToHexText("C:\\x\\y.txt\r\nC:\\X\\Y.TXT\r\nC:\\other\r\nC:\\x\\y.txt\r\n"));
  CreateMainWindow();
  EXPECT_TRUE(Main->IsFileHidden("c:\\x\\Y.txt")) << "membership ignores letter case";
  // One letter short of a listed path: a matching beginning is not enough.
  EXPECT_FALSE(Main->IsFileHidden("C:\\x\\y.tx"));

  Main->UnhideFile("C:\\x\\y.txt");

  EXPECT_EQ(Listed(), (TEntries{"C:\\X\\Y.TXT", "C:\\other"}));
  EXPECT_EQ(Shell.Commands,
            (TEntries{"\"C:\\WINDOWS\\system32\\attrib.exe\" -h -s \"C:\\x\\y.txt\""}));
}

TEST_F(HiddenFilesTest, APathWithADoubleQuoteIsListedButNoCommandRuns) {
  CreateMainWindow();
  // The quote inside the path would end the quoted argument early and turn the rest into further
  // arguments, so the entry is kept but nothing is started.
  Main->HideFile("C:\\a\" & del /q C:\\b \"");
  EXPECT_EQ(Main->lstFiles->Count(), 1);
  // The streamed text is evaluated only when the check fails, and then the list has a first
  // element, so front() is not called on an empty one.
  EXPECT_TRUE(Shell.Commands.empty()) << Shell.Commands.front();
}

// The list holds the same path at 0 and 2, and 2 is selected. Delete takes away that one row and
// leaves its twin, unlike UnhideFile, which removes every equal entry.
TEST_F(HiddenFilesTest, DeleteAnsweredYesUnhidesOnlyTheSelectedEntry) {
  struct TCase {
    const char* Name;
    std::vector<WORD> Modifiers;
  };
  const TCase cases[] = {{"Delete alone", {}}, {"with Ctrl held", {VK_CONTROL}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Written again for each case, because the case before has removed an entry and the window has
    // to load all three.
    WriteSetting("File", BytesToHexText("C:\\My Files\\a.txt\r\nC:\\b\r\nC:\\My Files\\a.txt\r\n"));
    // The recording shell outlives the window, so commands from the case before would otherwise be
    // counted here.
    Shell.Commands.clear();
    CreateMainWindow();
    ShowFilesPage();
    Main->lstFiles->SetItemIndex(2);

    std::vector<TSeenQuestion> seen = PressDelete(TAnswer::Yes, c.Modifiers);

    ASSERT_EQ(seen.size(), 1u) << "questions asked";
    EXPECT_EQ(Utf8(seen[0].Caption), "Confirm");
    EXPECT_EQ(Utf8(seen[0].Text), "确定取消路径[C:\\My Files\\a.txt]的隐藏吗");
    EXPECT_TRUE(seen[0].HasYes && seen[0].HasNo);
    EXPECT_EQ(seen[0].Icon, QuestionIcon()) << "not the question icon";
    // Yes is the default button, so Enter alone confirms.
    EXPECT_EQ(seen[0].DefaultButton, IDYES);
    EXPECT_TRUE(seen[0].ClosedByAnswer);
    EXPECT_EQ(Listed(), (TEntries{"C:\\My Files\\a.txt", "C:\\b"}));
    EXPECT_EQ(Shell.Commands,
              (TEntries{"\"C:\\WINDOWS\\system32\\attrib.exe\" -h -s \"C:\\My Files\\a.txt\""}));
    // The loop creates another window in its next round, so this one is destroyed first and then
    // released.
    Main->DoDestroy();
    Main.reset();
  }
}

TEST_F(HiddenFilesTest, NoEscapeAndTheCloseBoxChangeNothing) {
  struct TCase {
    const char* Name;
    TAnswer Answer;
  };
  const TCase cases[] = {
      {"No", TAnswer::No}, {"Escape", TAnswer::Escape}, {"close box", TAnswer::CloseBox}};
  WriteSetting("File", BytesToHexText("C:\\a\r\nC:\\b\r\n"));
  CreateMainWindow();
  ShowFilesPage();
  // One window serves all three cases. None of the answers may change the list, so both entries
  // must still be there at the start of each round; the selection is set again each time.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Main->lstFiles->SetItemIndex(0);
    std::vector<TSeenQuestion> seen = PressDelete(c.Answer);
    ASSERT_EQ(seen.size(), 1u);
    // A system message box with only Yes and No ignores Escape, so it matters that the box was
    // ended by the answer itself and not by other means.
    EXPECT_TRUE(seen[0].ClosedByAnswer) << "the box did not close on its own";
    EXPECT_EQ(Listed(), (TEntries{"C:\\a", "C:\\b"}));
    EXPECT_TRUE(Shell.Commands.empty());
  }
}

TEST_F(HiddenFilesTest, WithNothingSelectedDeleteAndThePopupEntriesDoNothing) {
  WriteSetting("File", BytesToHexText("C:\\a\r\n"));
  CreateMainWindow();
  ShowFilesPage();
  Main->lstFiles->SetItemIndex(-1);
  const auto& entries = Main->PopupMenu1->Items();
  ASSERT_EQ(entries.size(), 2u);

  // Only the Delete pressed once an entry is selected asks its question.
  std::vector<TSeenQuestion> seen = Answering(TAnswer::No, [&] {
    PressChord({}, VK_DELETE);
    entries[0].OnClick();
    entries[1].OnClick();
    Main->lstFiles->SetItemIndex(0);
    PressChord({}, VK_DELETE);
  });

  ASSERT_EQ(seen.size(), 1u) << "questions asked";
  EXPECT_EQ(Utf8(seen[0].Text), "确定取消路径[C:\\a]的隐藏吗");
  EXPECT_EQ(Listed(), (TEntries{"C:\\a"}));
  EXPECT_TRUE(Shell.Commands.empty());
  // The first popup entry opens a file, so a click on it with nothing selected would leave a trace
  // here and not among the commands.
  EXPECT_TRUE(Shell.Opened.empty());
}

// The menu of a right press on the list, its entries' texts, and the entry chosen with
// the keyboard: the menu's own loop takes keys posted to it.
struct TMenuSeen {
  std::vector<std::wstring> Entries;
  // In screen coordinates, as GetWindowRect gives them, so they compare directly with the list's
  // own rectangle.
  RECT Bounds{};
};

// Call this before the press that opens the menu: it only arranges the steps, which run once a
// menu window exists. The index is captured by value because this function has returned by then,
// while seen is held by reference and must live until the menu has closed.
void ChooseFromTheNextMenu(int entry, TMenuSeen& seen) {
  // "#32768" is the window class the system gives its popup menus.
  WhenTrue([] { return ::FindWindowW(L"#32768", nullptr) != nullptr; },
           [entry, &seen] {
             HWND menu = ::FindWindowW(L"#32768", nullptr);
             ::GetWindowRect(menu, &seen.Bounds);
             // The menu window belongs to the system; MN_GETHMENU asks it for the menu handle,
             // through which the entries can be read.
             auto items = reinterpret_cast<HMENU>(::SendMessageW(menu, MN_GETHMENU, 0, 0));
             for (int i = 0; i < ::GetMenuItemCount(items); ++i) {
               wchar_t text[64] = {};
               ::GetMenuStringW(items, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
               seen.Entries.push_back(text);
             }
             // A menu opens with no entry marked and the first Down marks entry 0, so entry + 1
             // presses are needed: one for entry 0, two for entry 1. Return then chooses the
             // marked one.
             for (int i = 0; i <= entry; ++i)
               ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
             ::PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
           });
}

TEST_F(HiddenFilesTest, ARightPressOpensThePopupMenuAndItsEntriesAct) {
  WriteSetting("File", BytesToHexText("C:\\a\r\nC:\\b\r\n"));
  CreateMainWindow();
  ShowFilesPage();
  // Both menu entries act on the selected row, so with row 1 selected it is "C:\b" that is opened
  // and later unhidden.
  Main->lstFiles->SetItemIndex(1);
  const std::vector<std::wstring> entries = {L"\x6253\x5F00\x6587\x4EF6",  // 打开文件
                                             L"\x53D6\x6D88\x9690\x85CF"}; // 取消隐藏

  TMenuSeen first;
  ChooseFromTheNextMenu(0, first);
  // The checks that follow rely on the menu having run its course by the time Click returns.
  ASSERT_TRUE(Click(Main->lstFiles->Handle(), 40, 40, TButton::Right));
  EXPECT_EQ(first.Entries, entries);
  ASSERT_EQ(Shell.Opened.size(), 1u) << "the first entry opened nothing";
  EXPECT_EQ(Shell.Opened[0].Path, "C:\\b");

  TMenuSeen second;
  // The second entry asks a question, so its menu is opened inside Answering; the plain watcher
  // would answer OK.
  std::vector<TSeenQuestion> seen = Answering(TAnswer::Yes, [&] {
    ChooseFromTheNextMenu(1, second);
    Click(Main->lstFiles->Handle(), 40, 40, TButton::Right);
  });
  ASSERT_EQ(seen.size(), 1u) << "the second entry asked nothing";
  EXPECT_EQ(Utf8(seen[0].Text), "确定取消路径[C:\\b]的隐藏吗");
  EXPECT_EQ(Listed(), (TEntries{"C:\\a"}));
  // Still the one from the first menu: unhiding opens nothing.
  EXPECT_EQ(Shell.Opened.size(), 1u);
}

TEST_F(HiddenFilesTest, TheMenuKeyOpensThePopupMenuAtTheListsCorner) {
  WriteSetting("File", BytesToHexText("C:\\a\r\n"));
  CreateMainWindow();
  ShowFilesPage(); // with the keyboard in the list
  Main->lstFiles->SetItemIndex(0);

  TMenuSeen menu;
  ChooseFromTheNextMenu(0, menu);
  // The key carries no pointer position, so the menu is expected at the list's top left corner,
  // with two pixels allowed for borders.
  PressChord({}, VK_APPS);
  ASSERT_EQ(Shell.Opened.size(), 1u) << "no menu, or its first entry opened nothing";
  RECT list{};
  ::GetWindowRect(Main->lstFiles->Handle(), &list);
  EXPECT_NEAR(menu.Bounds.left, list.left, 2) << "the menu is not at the list's left edge";
  EXPECT_NEAR(menu.Bounds.top, list.top, 2) << "the menu is not at the list's top edge";
}

TEST_F(HiddenFilesTest, OpenFileShowsTheSelectedPathInExplorer) {
  WriteSetting("File", BytesToHexText("C:\\a\r\nC:\\My Files\\b\\\r\n"));
  CreateMainWindow();
  // OnClick is called directly, so neither the page nor the focus matters here, only the
  // selection.
  Main->lstFiles->SetItemIndex(1);

  const auto& entries = Main->PopupMenu1->Items();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Caption, "打开文件");
  entries[0].OnClick();

  ASSERT_EQ(Shell.Opened.size(), 1u);
  // The trailing backslash is handed to the shell as listed; the attribute command treats it
  // differently.
  EXPECT_EQ(Shell.Opened[0].Path, "C:\\My Files\\b\\");
  EXPECT_EQ(Shell.Opened[0].Owner, platform::FromHwnd(Main->Handle()));
  EXPECT_EQ(Listed(), (TEntries{"C:\\a", "C:\\My Files\\b\\"}));
}

TEST_F(HiddenFilesTest, UnhideEntryOfThePopupAsksLikeTheDeleteKey) {
  WriteSetting("File", BytesToHexText("C:\\a\r\nC:\\b\r\n"));
  CreateMainWindow();
  Main->lstFiles->SetItemIndex(0);
  const auto& entries = Main->PopupMenu1->Items();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].Caption, "取消隐藏");

  // The entry goes through the same question as the key, and Yes removes the selected row and runs
  // one command.
  std::vector<TSeenQuestion> seen = Answering(TAnswer::Yes, [&] { entries[1].OnClick(); });

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(Utf8(seen[0].Text), "确定取消路径[C:\\a]的隐藏吗");
  EXPECT_EQ(Listed(), (TEntries{"C:\\b"}));
  EXPECT_EQ(Shell.Commands, (TEntries{"\"C:\\WINDOWS\\system32\\attrib.exe\" -h -s \"C:\\a\""}));
}

// ---- the real attribute command ----

std::string FolderOf(const std::string& path) {
  // Keeps the trailing backslash, so a file name can be appended at once. Without a backslash
  // find_last_of gives npos, npos + 1 wraps to 0, and the result is empty.
  return path.substr(0, path.find_last_of('\\') + 1);
}

std::string Lowered(std::string text) {
  // The parameter is unsigned char because tolower is undefined for the negative values that bytes
  // above 0x7F have in a signed char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The recording stand-in as attrib.exe in the system folder, where it takes the real
// one's place until the end, and as decoys beside this program and in the current
// folder, which a search by name would try first. Each run adds a line
// "<its own path>|<its command line>" to the record.
class TAttribStandIns {
public:
  // The folder must end in a backslash, since file names are appended to it directly. The real
  // program is saved before anything is copied over it, and Installed tells whether every copy
  // succeeded.
  explicit TAttribStandIns(const std::string& scratchFolder)
      : FRecord(scratchFolder + "attrib-runs.txt"),
        FDecoyInCurrentFolder(scratchFolder + "attrib.exe") {
    char folder[MAX_PATH] = {};
    ::GetSystemDirectoryA(folder, MAX_PATH);
    FSystemCopy = std::string(folder) + "\\attrib.exe";
    FSaved = FSystemCopy + ".kv-saved";
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    FDecoyBesideProgram = FolderOf(self) + "attrib.exe";

    // The macro has to give a path from the root of drive Z:, as only the drive is put in front of
    // it.
    std::string recorder = std::string("Z:") + KV_ATTRIB_RECORDER;
    std::replace(recorder.begin(), recorder.end(), '/', '\\');
    // A run that ended early left the real one saved: it is the one to keep.
    if (::GetFileAttributesA(FSaved.c_str()) == INVALID_FILE_ATTRIBUTES)
      Installed = ::CopyFileA(FSystemCopy.c_str(), FSaved.c_str(), TRUE) != FALSE;
    else
      Installed = true;
    Installed = Installed && ::CopyFileA(recorder.c_str(), FSystemCopy.c_str(), FALSE) &&
                ::CopyFileA(recorder.c_str(), FDecoyBesideProgram.c_str(), FALSE) &&
                ::CopyFileA(recorder.c_str(), FDecoyInCurrentFolder.c_str(), FALSE);
    ::GetCurrentDirectoryA(MAX_PATH, folder);
    // Kept for the destructor, as the scratch folder becomes the current one next. The variable
    // set after that is inherited by the processes this program starts.
    FFormerCurrentFolder = folder;
    ::SetCurrentDirectoryA(scratchFolder.c_str());
    ::SetEnvironmentVariableA("KV_ATTRIB_RECORD", FRecord.c_str());
  }

  // The real program goes back before the decoys are removed. A running executable cannot be
  // overwritten or deleted, so each step is tried again for up to ten seconds.
  ~TAttribStandIns() {
    ::SetEnvironmentVariableA("KV_ATTRIB_RECORD", nullptr);
    ::SetCurrentDirectoryA(FFormerCurrentFolder.c_str());
    // A stand-in that has just written its line may not have ended yet.
    bool restored = PumpUntil(
        [&] { return ::CopyFileA(FSaved.c_str(), FSystemCopy.c_str(), FALSE) != FALSE; }, 10000);
    EXPECT_TRUE(restored) << "could not put the real " << FSystemCopy << " back, error "
                          << ::GetLastError() << "; it is saved as " << FSaved;
    // If the copy back failed, the saved file is the only real one left; it stays, and the next
    // constructor will find it and not save over it.
    if (restored)
      ::DeleteFileA(FSaved.c_str());
    PumpUntil([&] { return ::DeleteFileA(FDecoyBesideProgram.c_str()) != FALSE; }, 10000);
    PumpUntil([&] { return ::DeleteFileA(FDecoyInCurrentFolder.c_str()) != FALSE; }, 10000);
  }

  // Every run so far, whole lines only.
  std::vector<std::string> Runs() const {
    // Binary mode leaves line ends as written, so lines compare byte for byte. Before the first
    // run there is no file, and the result is empty.
    std::ifstream in(FRecord, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> runs;
    std::string all = text.str();
    // A run counts once its newline is there: "a", newline, "b" gives only "a", so a line still
    // being written is picked up by a later call.
    for (std::size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos;
         start = end + 1)
      runs.push_back(all.substr(start, end - start));
    return runs;
  }

  // Waits until the stand-ins have run the number of times.
  std::vector<std::string> WaitForRuns(std::size_t count) const {
    // After the timeout the result may be shorter than count, and it may also be longer, so
    // callers check its size.
    PumpUntil([&] { return Runs().size() >= count; }, 10000);
    return Runs();
  }

  // Must be checked before a test relies on the record; after a failed setup, an empty one proves
  // nothing.
  bool Installed = false;

private:
  std::string FRecord;
  std::string FDecoyInCurrentFolder;
  std::string FDecoyBesideProgram;
  std::string FSystemCopy;
  std::string FSaved;
  std::string FFormerCurrentFolder;
};

class RealAttribTest : public HiddenFilesTest {
protected:
  void CreateMainWindowWithTheRealShell() {
    // Set before the window is created, so that it gets the real shell; the other three parts stay
    // those of the fixture.
    System = std::make_unique<TMainPlatform>(
        TMainPlatform{Windows, HotKeys, RealShell, Tray});
    CreateMainWindow();
  }

  // The path that ran and its command line.
  static std::pair<std::string, std::string> Split(const std::string& run) {
    // A Windows path cannot contain a bar, so the first one is the divider. A run without one
    // counts wholly as path, with an empty command line.
    std::size_t bar = run.find('|');
    return {run.substr(0, bar), bar == std::string::npos ? "" : run.substr(bar + 1)};
  }

  platform::TWin32Shell RealShell;
};

TEST_F(RealAttribTest, OnlyTheSystemFoldersAttribRunsAndItGetsTheQuotedPath) {
  TAttribStandIns standIns(Folder.Path());
  ASSERT_TRUE(standIns.Installed) << "the stand-ins could not be put in place, error "
                                  << ::GetLastError();
  CreateMainWindowWithTheRealShell();

  Main->HideFile("C:\\kv attrib\\a b.txt");
  standIns.WaitForRuns(1); // the commands are not waited for: keep their order
  // The path ends in a backslash, which the expected line lacks: just before the closing quote it
  // would be read as an escape for that quote.
  Main->UnhideFile("C:\\kv attrib\\dir\\");

  std::vector<std::string> runs = standIns.WaitForRuns(2);
  ASSERT_EQ(runs.size(), 2u) << "runs of attrib.exe";
  const std::string expectedLines[] = {
      "\"C:\\windows\\system32\\attrib.exe\" +h +s \"C:\\kv attrib\\a b.txt\"",
      "\"C:\\windows\\system32\\attrib.exe\" -h -s \"C:\\kv attrib\\dir\""};
  for (std::size_t i = 0; i < runs.size(); ++i) {
    auto [program, line] = Split(runs[i]);
    // A 32-bit process started from the system folder is redirected to the 32-bit one.
    std::string ran = Lowered(program);
    EXPECT_TRUE(ran == "c:\\windows\\system32\\attrib.exe" ||
                ran == "c:\\windows\\syswow64\\attrib.exe")
        << "run " << i << " was " << program << ", not the system folder's attrib.exe";
    EXPECT_EQ(line, expectedLines[i]) << "run " << i;
  }
}

TEST_F(RealAttribTest, ALineTheCodePageCannotCarryStartsNothing) {
  ASSERT_EQ(::GetACP(), 936u) << "the test needs code page 936";
  TAttribStandIns standIns(Folder.Path());
  ASSERT_TRUE(standIns.Installed) << "the stand-ins could not be put in place";
  CreateMainWindowWithTheRealShell();

  // 0x81 needs a second byte of 0x40 or more: before "." it would reach attrib as "?".
  Main->HideFile("C:\\kv attrib\\\x81.txt");
  // An ordinary path that must start attrib, so the wait has a run to find. Had the path before it
  // started one too, the count or the command line below could show it.
  Main->HideFile("C:\\kv attrib\\after.txt");

  std::vector<std::string> runs = standIns.WaitForRuns(1);
  ASSERT_EQ(runs.size(), 1u) << "runs of attrib.exe";
  EXPECT_EQ(Split(runs[0]).second,
            "\"C:\\windows\\system32\\attrib.exe\" +h +s \"C:\\kv attrib\\after.txt\"");
  EXPECT_EQ(Listed(), (TEntries{"C:\\kv attrib\\\x81.txt", "C:\\kv attrib\\after.txt"}))
      << "the entry is listed all the same";
}

} // namespace
} // namespace kvtest
