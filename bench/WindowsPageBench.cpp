// bench_windows_page.exe [COUNT...] (default 100 1000 3000)
// For each count, a fixture process shows that many captioned windows. With the main
// window on screen and its windows page active, one run times side by side:
//   walk     the bare Z-order walk of the desktop: GetWindowTextA, IsWindowVisible
//   insert   one plain list-view insertion per listed row, drawing suspended
//   refresh  the page's refresh button, up to the list painted again
// and prints the median of several rounds of each, with the goal's two ratios.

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

const int Rounds = 7;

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

std::wstring ExeFolder() {
  wchar_t path[MAX_PATH];
  DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// The fixture process with its windows, ended when this goes.
class TWindowFixture {
public:
  explicit TWindowFixture(int count) {
    std::wstring tag = std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(count);
    std::wstring readyName = L"KvBenchReady-" + tag, quitName = L"KvBenchQuit-" + tag;
    FReady = ::CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    FQuit = ::CreateEventW(nullptr, TRUE, FALSE, quitName.c_str());
    std::wstring command = L"\"" + ExeFolder() + L"bench_window_fixture.exe\" " +
                           std::to_wstring(count) + L" " + readyName + L" " + quitName;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &FProcess))
      return;
    ::CloseHandle(FProcess.hThread);
    HANDLE waits[2] = {FReady, FProcess.hProcess};
    FStarted = ::WaitForMultipleObjects(2, waits, FALSE, 600000) == WAIT_OBJECT_0;
  }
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
  for (HWND h = ::GetWindow(mainWindow, GW_HWNDFIRST); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    char caption[255];
    int length = ::GetWindowTextA(h, caption, sizeof(caption));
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

  // Seconds for one insertion per row with drawing suspended.
  double TimeInsertion(const std::vector<std::wstring>& texts) {
    double start = Now();
    ::SendMessageW(FList, WM_SETREDRAW, FALSE, 0);
    for (size_t i = 0; i < texts.size(); ++i) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(i);
      item.pszText = const_cast<wchar_t*>(texts[i].c_str());
      ::SendMessageW(FList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    ::SendMessageW(FList, WM_SETREDRAW, TRUE, 0);
    double seconds = Now() - start;
    ::SendMessageW(FList, LVM_DELETEALLITEMS, 0, 0);
    Pump();
    return seconds;
  }

private:
  HWND FHost;
  HWND FList;
};

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                     wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<size_t>(std::max(length, 0)));
  return wide;
}

struct TFigures {
  int Windows;
  size_t Rows;
  double Walk, Insert, Refresh; // seconds, medians
};

bool Measure(TMainPlatform& system, int count, TFigures& figures) {
  TWindowFixture fixture(count);
  if (!fixture.Started()) {
    std::fprintf(stderr, "the fixture with %d windows did not start\n", count);
    return false;
  }
  auto main = std::make_unique<TFrmBrimsel>(system);
  FrmBrimsel = main.get();
  main->Show();
  for (int i = 0; i < 200 && ::GetForegroundWindow() != main->Handle(); ++i) {
    Pump();
    ::Sleep(10);
  }
  RECT bounds;
  ::GetWindowRect(main->Handle(), &bounds);
  TPlainListView plain(bounds.right + 4, bounds.top, main->lstWindowName->Width(),
                       main->lstWindowName->Height());
  Pump();

  std::vector<double> walks, inserts, refreshes;
  size_t rows = 0;
  for (int round = 0; round < Rounds; ++round) {
    double start = Now();
    std::vector<std::string> captions = BareWalk(main->Handle());
    walks.push_back(Now() - start);
    rows = captions.size();

    std::vector<std::wstring> texts;
    for (const std::string& caption : captions)
      texts.push_back(Wide(caption));
    inserts.push_back(plain.TimeInsertion(texts));

    Pump();
    start = Now();
    main->BtnRefreshListClick();
    ::RedrawWindow(main->lstWindowName->Handle(), nullptr, nullptr,
                   RDW_UPDATENOW | RDW_ALLCHILDREN);
    refreshes.push_back(Now() - start);
    Pump();
  }
  if (static_cast<size_t>(main->lstWindowName->Count()) != rows)
    std::fprintf(stderr, "the page lists %d rows, the walk found %u windows\n",
                 main->lstWindowName->Count(), static_cast<unsigned>(rows));
  main->DoDestroy();
  FrmBrimsel = nullptr;
  main.reset();
  figures = {count, rows, Median(walks), Median(inserts), Median(refreshes)};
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
  TIniFileMgr store(profile, std::string(temp) + "kv-bench-System.ini");
  IniFileMgr = &store;
  Application.Initialize();
  TMainPlatform system{windows, hotKeys, shell, tray};

  std::vector<TFigures> all;
  for (int count : counts) {
    TFigures figures;
    if (!Measure(system, count, figures))
      return 1;
    all.push_back(figures);
  }
  IniFileMgr = nullptr;

  std::printf("medians of %d rounds, milliseconds\n", Rounds);
  std::printf("%8s %6s %9s %9s %10s %14s %12s\n", "windows", "rows", "walk", "insert", "refresh",
              "refresh/base", "us per row");
  for (const TFigures& f : all) {
    double base = f.Walk + f.Insert;
    std::printf("%8d %6u %9.1f %9.1f %10.1f %14.2f %12.1f\n", f.Windows,
                static_cast<unsigned>(f.Rows), f.Walk * 1e3, f.Insert * 1e3, f.Refresh * 1e3,
                f.Refresh / base, f.Refresh * 1e6 / static_cast<double>(f.Rows));
  }
  if (all.size() > 1) {
    const TFigures& first = all.front();
    const TFigures& last = all.back();
    double perRowFirst = first.Refresh / static_cast<double>(first.Rows);
    double perRowLast = last.Refresh / static_cast<double>(last.Rows);
    std::printf("cost per row at %d windows / at %d windows: %.2f\n", last.Windows, first.Windows,
                perRowLast / perRowFirst);
  }
  return 0;
}
