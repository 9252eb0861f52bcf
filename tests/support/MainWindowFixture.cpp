/*
 * Builds a main window over a temporary settings folder for each test and takes it down again.
 * SetUp prepares what the window needs but not the window, so a test can call WriteSetting first
 * and CreateMainWindow after it. TearDown also turns a rescued modal window or an unexpected
 * message box into a failure.
 */
#include "MainWindowFixture.h"

#include "ui/Application.h"

namespace kvtest {

TTempFolder::TTempFolder() {
  char base[MAX_PATH];
  ::GetTempPathA(MAX_PATH, base);
  // The process id keeps parallel runs apart and the counter keeps folders within one run apart.
  static int serial = 0;
  FPath = std::string(base) + "kv-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
          std::to_string(++serial) + "\\";
  ::CreateDirectoryA(FPath.c_str(), nullptr);
}

TTempFolder::~TTempFolder() {
  WIN32_FIND_DATAA found;
  HANDLE first = ::FindFirstFileA((FPath + "*").c_str(), &found);
  if (first != INVALID_HANDLE_VALUE) {
    platform::TFindHandle search(first);
    do {
      // Subfolders are not deleted, and one left inside would keep the folder from being removed.
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        ::DeleteFileA((FPath + found.cFileName).c_str());
    } while (::FindNextFileA(search.Get(), &found));
  }
  ::RemoveDirectoryA(FPath.c_str());
}

void MainWindowFixture::SetUp() {
  Application.Initialize();
  Application.SetTitle("Kestrovane"); // as the program's start sets it
  Boxes = std::make_unique<TMessageBoxWatcher>();
  System = std::make_unique<TMainPlatform>(TMainPlatform{Windows, HotKeys, Shell, Tray});
  Store = std::make_unique<TIniFileMgr>(Profile, Folder.Path() + "System.ini");
}

// The order matters: the guard is questioned before it goes, the main window goes before the store
// it was made over, and the box watcher goes last so that boxes raised during destruction are
// still seen.
void MainWindowFixture::TearDown() {
  ForgetPendingSteps();
  if (Guard) {
    EXPECT_FALSE(Guard->Rescued()) << "a modal window stayed open until the guard closed it";
  }
  Guard.reset();
  // Main is null when the test never made a window.
  if (Main)
    Main->DoDestroy();
  Main.reset();
  Store.reset();
  std::vector<TSeenBox> seen = Boxes->Seen();
  Boxes.reset();
  if (!ExpectBoxes)
    for (const TSeenBox& box : seen)
      ADD_FAILURE() << "unexpected message box: " << Utf8(box.Text);
}

void MainWindowFixture::WriteSetting(const std::string& key, const std::string& value) {
  ASSERT_TRUE(Profile.WriteString(Folder.Path() + "System.ini", "system", key, value));
}

void MainWindowFixture::CreateMainWindow() {
  Main = std::make_unique<TFrmBrimsel>(*System, *Store);
  Guard = std::make_unique<TStallGuard>(Main->Handle());
  Main->Show();
  // A failed assertion leaves only this function; the calling test runs on unless it checks for
  // fatal failures.
  ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == Main->Handle(); }))
      << "the main window never came to the front";
}

TListItem* MainWindowFixture::RowOf(HWND window) const {
  for (int i = 0; i < Main->lstWindowName->Count(); ++i) {
    TListItem* row = Main->lstWindowName->Item(i);
    // Rows without data are passed over, as there is no window to compare.
    if (row->Data && static_cast<TWindow*>(row->Data)->FHandle == platform::FromHwnd(window))
      return row;
  }
  return nullptr;
}

POINT MainWindowFixture::RowPoint(TListItem* row, int x) const {
  RECT bounds = row->DisplayRect();
  return {x, (bounds.top + bounds.bottom) / 2};
}

// The mark is a size of HotKeys.Calls taken earlier and must not exceed the present one: mark 2
// with 5 calls gives the last 3.
std::vector<TRecordingHotKeys::TCall> MainWindowFixture::HotKeyCallsSince(std::size_t mark) const {
  return {HotKeys.Calls.begin() + static_cast<std::ptrdiff_t>(mark), HotKeys.Calls.end()};
}

void MainWindowFixture::CloseEditor() {
  Main->lstWindowName->SetFocus();
  // The outcome of the wait is dropped, so the editor may still be visible after a second.
  PumpUntil([&] { return !Main->edtBossKey->Visible(); }, 1000);
}

} // namespace kvtest
