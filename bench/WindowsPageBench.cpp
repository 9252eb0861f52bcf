// bench_windows_page.exe [COUNT...] (default 100 1000 3000)
// For each count, a fixture process shows that many captioned windows. With the main
// window on screen and its windows page active, each round times side by side:
//   walk     the bare Z-order walk of the desktop: GetWindowTextA, IsWindowVisible
//   insert   one plain list-view insertion per listed row, drawing suspended, in a
//            list view of the page's styles that the toolkit does not touch
//   refresh  the page's refresh button
//   drawn    the one drawing of each list that follows (plain list, page)
// It prints medians over the rounds; the ratios are medians of each round's ratio.
// Also the main window's creation, which fills the page for the first time.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32ShellToolbar.h"
#include "settings/uIniFileMgr.h"
#include "ui/Application.h"

namespace {

const int Rounds = 9;

// Seconds on the performance counter. Its frequency does not change while the system runs, so it
// is read once, at the first call.
double Now() {
  static const double perSecond = [] {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart);
  }();
  LARGE_INTEGER counter;
  ::QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / perSecond;
}

// Sorts its own copy, so the caller's order stays. Needs at least one value; with 9 rounds it
// takes index 4, the fifth smallest, and with an even number the upper of the middle two.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// Keeps the trailing separator, so a file name can be appended directly.
std::wstring ExeFolder() {
  wchar_t path[MAX_PATH];
  DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// The fixture process with its windows, ended when this goes.
class TWindowFixture {
public:
  // Creates the events before the process, because the fixture opens them by name and gives up if
  // they do not exist. The process id and the count in the tag keep the names of parallel runs and
  // of successive counts apart. Both events are manual-reset and start unsignalled.
  explicit TWindowFixture(int count) {
    std::wstring tag = std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(count);
    std::wstring readyName = L"KvBenchReady-" + tag, quitName = L"KvBenchQuit-" + tag;
    FReady = ::CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    FQuit = ::CreateEventW(nullptr, TRUE, FALSE, quitName.c_str());
    std::wstring command = L"\"" + ExeFolder() + L"bench_window_fixture.exe\" " +
                           std::to_wstring(count) + L" " + readyName + L" " + quitName;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // CreateProcessW may write into its command line, so it gets the string's own mutable buffer.
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &FProcess))
      return;
    ::CloseHandle(FProcess.hThread);
    HANDLE waits[2] = {FReady, FProcess.hProcess};
    // Waiting on the process too ends the wait at once if the fixture exits early. Just the ready
    // event, at index 0, counts as started; an early exit or ten minutes without an answer leaves
    // this false.
    FStarted = ::WaitForMultipleObjects(2, waits, FALSE, 600000) == WAIT_OBJECT_0;
  }
  // Waits up to a minute for the fixture to go, so that its windows do not normally linger on the
  // desktop into the next count. The process handle is null if the process could not be created,
  // and then there is nothing to wait for.
  ~TWindowFixture() {
    ::SetEvent(FQuit);
    if (FProcess.hProcess) {
      ::WaitForSingleObject(FProcess.hProcess, 60000);
      ::CloseHandle(FProcess.hProcess);
    }
    ::CloseHandle(FReady);
    ::CloseHandle(FQuit);
  }
  bool Started() const { return FStarted; }

private:
  HANDLE FReady, FQuit;
  PROCESS_INFORMATION FProcess{};
  bool FStarted = false;
};

// The windows the page would list, as the bare walk finds them.
std::vector<std::string> BareWalk(HWND mainWindow) {
  std::vector<std::string> captions;
  // Starts from the topmost sibling of the main window, not from the main window itself, so
  // windows above it are found as well.
  for (HWND h = ::GetWindow(mainWindow, GW_HWNDFIRST); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    char caption[255];
    int length = ::GetWindowTextA(h, caption, sizeof(caption));
    // Asked before the caption's length is tested, so the walk pays for both calls on each window,
    // listed or not.
    bool visible = ::IsWindowVisible(h) != FALSE;
    if (length > 0 && visible && h != mainWindow)
      captions.emplace_back(caption, static_cast<size_t>(length));
  }
  return captions;
}

// A list view of the page's styles and columns, untouched by the toolkit.
class TPlainListView {
public:
  TPlainListView(int left, int top, int width, int height) {
    // The list needs a parent; this bare popup serves as one, and destroying it in the destructor
    // takes the child list along.
    FHost = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, left, top,
                              width, height, nullptr, nullptr, nullptr, nullptr);
    FList =
        ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0,
                          0, width, height, FHost, nullptr, nullptr, nullptr);
    ::SendMessageW(FList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                   LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    const int widths[] = {40, 50, 350};
    for (int i = 0; i < 3; ++i) {
      LVCOLUMNW column{};
      column.mask = LVCF_WIDTH;
      column.cx = widths[i];
      ::SendMessageW(FList, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
  }
  ~TPlainListView() { ::DestroyWindow(FHost); }

  // Seconds for one insertion per row with drawing suspended, and for the drawing after.
  void TimeInsertion(const std::vector<std::wstring>& texts, double& insert, double& drawn) {
    // The clock covers switching the drawing off and on again as well as the insertions, but not
    // the painting, which is timed separately below.
    double start = Now();
    ::SendMessageW(FList, WM_SETREDRAW, FALSE, 0);
    for (size_t i = 0; i < texts.size(); ++i) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(i);
      // LVITEMW wants a mutable pointer even though an insertion just reads the text, hence the
      // cast.
      item.pszText = const_cast<wchar_t*>(texts[i].c_str());
      ::SendMessageW(FList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    ::SendMessageW(FList, WM_SETREDRAW, TRUE, 0);
    insert = Now() - start;
    // The rows are emptied only after this, so the drawing is timed with the list full; emptying
    // them lets the next round insert into an empty list again.
    drawn = TimeDrawing(FList);
    ::SendMessageW(FList, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(FList, LVM_DELETEALLITEMS, 0, 0);
    ::SendMessageW(FList, WM_SETREDRAW, TRUE, 0);
    Pump();
  }

  // Without RDW_INVALIDATE this paints just what is already invalid. It therefore has to come
  // straight after the change being measured: a Pump in between would do the painting first and
  // leave nothing to time.
  static double TimeDrawing(HWND list) {
    double start = Now();
    ::RedrawWindow(list, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return Now() - start;
  }

private:
  HWND FHost;
  HWND FList;
};

// One wide character per byte is room enough, as no character takes more UTF-16 units than it had
// bytes. The string is then cut to the length really written, which is 0 for empty text or a
// failed conversion.
std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                     wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<size_t>(std::max(length, 0)));
  return wide;
}

struct TRound {
  double Walk, Insert, PlainDrawn, Refresh, PageDrawn; // seconds
};

struct TFigures {
  int Windows;
  size_t Rows;
  double Start;             // the main window's creation, seconds
  TRound Median;            // each figure's median over the rounds
  double Ratio, RatioDrawn; // medians of the rounds' refresh / (walk + insert)
  double PerRow;            // median of (refresh + page drawn) per row, seconds
};

// Applies the given function to each round and takes the median of the results. A ratio is thus
// formed within its round first: refresh 2, 6, 3 against a base of 1, 2, 3 gives 2, 3, 1 and a
// median of 2, where dividing the medians, 3 by 2, would give 1.5.
template <class TValue> double MedianOf(const std::vector<TRound>& rounds, TValue value) {
  std::vector<double> values;
  for (const TRound& round : rounds)
    values.push_back(value(round));
  return Median(values);
}

// Runs all rounds for one count with a fixture and a main window of their own. Returns false, with
// the figures untouched, if the fixture did not start. The fixture is declared first, so its
// windows stand until the form is gone.
bool Measure(TMainPlatform& system, TIniFileMgr& settings, int count, TFigures& figures) {
  TWindowFixture fixture(count);
  if (!fixture.Started()) {
    std::fprintf(stderr, "the fixture with %d windows did not start\n", count);
    return false;
  }
  double start = Now();
  auto main = std::make_unique<TFrmBrimsel>(system, settings);
  double created = Now() - start;
  // The global points at the form from before it is shown and is cleared before the form is
  // deleted below, so it does not outlive it.
  FrmBrimsel = main.get();
  main->Show();
  // Gives the window up to 200 turns of 10 ms, about two seconds, to reach the foreground; the
  // measurement goes on even if it does not.
  for (int i = 0; i < 200 && ::GetForegroundWindow() != main->Handle(); ++i) {
    Pump();
    ::Sleep(10);
  }
  RECT bounds;
  ::GetWindowRect(main->Handle(), &bounds);
  // Stands 4 pixels to the right of the main window, so neither covers the other, and has the size
  // of the page's list, so that both draw a like area.
  TPlainListView plain(bounds.right + 4, bounds.top, main->lstWindowName->Width(),
                       main->lstWindowName->Height());
  Pump();

  std::vector<TRound> rounds;
  size_t rows = 0;
  for (int i = 0; i < Rounds; ++i) {
    TRound round{};
    start = Now();
    std::vector<std::string> captions = BareWalk(main->Handle());
    round.Walk = Now() - start;
    rows = captions.size();

    // The conversion to wide text happens between the timings, so it counts neither as walk nor as
    // insertion.
    std::vector<std::wstring> texts;
    for (const std::string& caption : captions)
      texts.push_back(Wide(caption));
    plain.TimeInsertion(texts, round.Insert, round.PlainDrawn);

    // Clears messages left by the plain list, which would otherwise wait into the refresh.
    Pump();
    start = Now();
    main->BtnRefreshListClick();
    round.Refresh = Now() - start;
    // Taken before the next Pump, which would paint the list untimed.
    round.PageDrawn = TPlainListView::TimeDrawing(main->lstWindowName->Handle());
    Pump();
    rounds.push_back(round);
  }
  // A difference is reported but does not stop the run; windows may have come or gone since the
  // last walk.
  if (static_cast<size_t>(main->lstWindowName->Count()) != rows)
    std::fprintf(stderr, "the page lists %d rows, the walk found %u windows\n",
                 main->lstWindowName->Count(), static_cast<unsigned>(rows));
  main->DoDestroy();
  FrmBrimsel = nullptr;
  main.reset();

  // At least 1, so that an empty desktop does not divide by zero.
  auto rowCount = static_cast<double>(std::max<size_t>(rows, 1));
  figures.Windows = count;
  figures.Rows = rows;
  figures.Start = created;
  figures.Median = {MedianOf(rounds, [](const TRound& r) { return r.Walk; }),
                    MedianOf(rounds, [](const TRound& r) { return r.Insert; }),
                    MedianOf(rounds, [](const TRound& r) { return r.PlainDrawn; }),
                    MedianOf(rounds, [](const TRound& r) { return r.Refresh; }),
                    MedianOf(rounds, [](const TRound& r) { return r.PageDrawn; })};
  // With a walk of 2 ms, insertions of 3 ms and a refresh of 10 ms, the round's ratio is 2.
  figures.Ratio = MedianOf(rounds, [](const TRound& r) { return r.Refresh / (r.Walk + r.Insert); });
  figures.RatioDrawn = MedianOf(rounds, [](const TRound& r) {
    return (r.Refresh + r.PageDrawn) / (r.Walk + r.Insert + r.PlainDrawn);
  });
  figures.PerRow =
      MedianOf(rounds, [&](const TRound& r) { return (r.Refresh + r.PageDrawn) / rowCount; });
  return true;
}

} // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i)
    counts.push_back(std::atoi(argv[i]));
  if (counts.empty())
    counts = {100, 1000, 3000};

  platform::TWin32Profile profile;
  platform::TWin32WindowManager windows;
  platform::TWin32HotKeys hotKeys;
  platform::TWin32Shell shell;
  platform::TWin32ShellToolbar tray;
  char temp[MAX_PATH];
  ::GetTempPathA(MAX_PATH, temp);
  // GetTempPathA ends its path with a backslash, so the name follows directly.
  TIniFileMgr store(profile, std::string(temp) + "kv-bench-System.ini");
  Application.Initialize();
  TMainPlatform system{windows, hotKeys, shell, tray};

  std::vector<TFigures> all;
  for (int count : counts) {
    // Filled by Measure only when it succeeds; a failure ends the program with 1 before any table
    // is printed.
    TFigures figures;
    if (!Measure(system, store, count, figures))
      return 1;
    all.push_back(figures);
  }

  std::printf("medians of %d rounds, milliseconds\n", Rounds);
  std::printf("  ratio: refresh / (walk + insert); with draw: each side with its list's drawing\n");
  std::printf("%7s %5s %7s %7s %7s %7s %7s %7s %6s %9s %7s\n", "windows", "rows", "start", "walk",
              "insert", "drawn", "refresh", "drawn", "ratio", "with draw", "us/row");
  for (const TFigures& f : all)
    std::printf("%7d %5u %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %6.2f %9.2f %7.1f\n", f.Windows,
                static_cast<unsigned>(f.Rows), f.Start * 1e3, f.Median.Walk * 1e3,
                f.Median.Insert * 1e3, f.Median.PlainDrawn * 1e3, f.Median.Refresh * 1e3,
                f.Median.PageDrawn * 1e3, f.Ratio, f.RatioDrawn, f.PerRow * 1e6);
  // Compares the last count given with the first: 6 us per row against 5 prints 1.20, and a figure
  // near 1 means the cost grows in step with the rows.
  if (all.size() > 1)
    std::printf("refresh and drawing per row, %d windows against %d: %.2f\n", all.back().Windows,
                all.front().Windows, all.back().PerRow / all.front().PerRow);
  return 0;
}
