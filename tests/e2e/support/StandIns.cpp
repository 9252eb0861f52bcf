/*
 * Swaps system programs for a recorder, opens plain windows for the program to find, and reads
 * back the log of what was started. The objects work by lifetime: constructors put things in place
 * and destructors undo them. A child process gets its environment when it is created, so a
 * TStartRecord has to exist before the program starts. The saved copy on disk, not a flag in
 * memory, tells whether a real program still has to be put back.
 */
#include "StandIns.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Paths.h"
#include "Processes.h"
#include "WinTestSupport.h"

namespace kve2e {

namespace {

const wchar_t* const SavedSuffix = L".kv-saved";
// A stand-in that has just recorded may still be ending, and keeps its file till then.
const int StandInEndTimeoutMs = 10000;

LRESULT CALLBACK StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(window, message, wParam, lParam);
}

std::string Lowered(std::string text) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 127 would give where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::wstring SystemFolderW() {
  wchar_t folder[MAX_PATH] = {};
  ::GetSystemDirectoryW(folder, MAX_PATH);
  return std::wstring(folder) + L"\\";
}

bool Exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Failed(const char* what, const std::wstring& path) {
  return std::string(what) + " " + Utf8(path) + " failed, error " +
         std::to_string(::GetLastError());
}

// Looks at direct children only, not at their own children. When no snapshot can be taken the
// answer is false, the same as when no child is left.
bool AnyProcessStartedBy(DWORD parent) {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE)
    return false;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is filled in first.
  entry.dwSize = sizeof(entry);
  bool found = false;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more && !found;
       more = ::Process32NextW(snapshot, &entry))
    found = entry.th32ParentProcessID == parent;
  ::CloseHandle(snapshot);
  return found;
}

} // namespace

std::string SystemFolder() {
  return Lowered(Utf8(SystemFolderW()));
}

// --- windows of the driver ---------------------------------------------------------------

TStandInWindow::TStandInWindow(const wchar_t* className, const std::wstring& caption, POINT at) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = StandInProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = className;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  ::RegisterClassW(&wc); // fails harmlessly once the class exists
  // The window is shown without being activated, so the foreground window keeps its place.
  FHandle = ::CreateWindowExW(0, className, caption.c_str(), WS_OVERLAPPEDWINDOW, at.x, at.y, 300,
                              150, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::ShowWindow(FHandle, SW_SHOWNOACTIVATE);
}

TStandInWindow::~TStandInWindow() {
  // The default procedure destroys a window on WM_CLOSE, so it may be gone before this object is.
  if (::IsWindow(FHandle))
    ::DestroyWindow(FHandle);
}

// --- programs of the system folder --------------------------------------------------------

TSystemFolderStandIn::TSystemFolderStandIn(const std::wstring& programName)
    : FProgram(SystemFolderW() + programName), FSaved(FProgram + SavedSuffix) {
  // When a saved copy exists the move is skipped, and the copy below overwrites whatever stands
  // under the program's name.
  if (!Exists(FSaved) && !::MoveFileW(FProgram.c_str(), FSaved.c_str())) {
    FError = Failed("moving aside", FProgram);
    // Going on to the copy here would overwrite the real program with no saved copy to restore.
    return;
  }
  if (!::CopyFileW(WinePath(RecorderLinuxPath()).c_str(), FProgram.c_str(), FALSE))
    FError = Failed("copying the recorder to", FProgram);
}

TSystemFolderStandIn::~TSystemFolderStandIn() {
  if (!Exists(FSaved))
    return; // nothing was moved aside
  // Windows refuses to replace the file of a program that is still running, so the move is tried
  // again until it succeeds or the time is up. This also runs when the recorder could not be
  // copied after the real program had been moved aside.
  bool restored = kvtest::PumpUntil(
      [&] {
        return ::MoveFileExW(FSaved.c_str(), FProgram.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
      },
      StandInEndTimeoutMs);
  EXPECT_TRUE(restored) << Failed("putting back", FProgram) << "; it is saved as " << Utf8(FSaved);
}

// --- the record of starts -----------------------------------------------------------------

TStartRecord::TStartRecord(const std::wstring& path) : FPath(path) {
  ::DeleteFileW(FPath.c_str());
  ::SetEnvironmentVariableW(L"KV_ATTRIB_STARTUP_RECORD", FPath.c_str());
}

TStartRecord::~TStartRecord() {
  ::SetEnvironmentVariableW(L"KV_ATTRIB_STARTUP_RECORD", nullptr);
}

// Splits each line at its first two bars only, as a command line may hold bars itself:
// "C:\A.EXE|default|a.exe x|y" gives "c:\a.exe", "default" and "a.exe x|y". A tail without a
// newline is left for a later call, and a file that does not exist gives no starts.
std::vector<TStart> TStartRecord::Starts() const {
  std::ifstream in(FPath.c_str(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  std::vector<TStart> starts;
  for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = all.substr(start, end - start);
    size_t first = line.find('|');
    size_t second = first == std::string::npos ? first : line.find('|', first + 1);
    // A malformed line still becomes an entry, so it counts towards WaitForStarts and is visible
    // in the result.
    if (second == std::string::npos)
      starts.push_back(TStart{line, "<unreadable line>", ""});
    else
      starts.push_back(TStart{Lowered(line.substr(0, first)),
                              line.substr(first + 1, second - first - 1), line.substr(second + 1)});
  }
  return starts;
}

std::vector<TStart> TStartRecord::WaitForStarts(size_t count, DWORD starterId) const {
  kvtest::PumpUntil([&] { return Starts().size() >= count && !AnyProcessStartedBy(starterId); },
                    StandInEndTimeoutMs);
  // Read afresh, because a start may be recorded between the count and the process check; after a
  // timeout this can hold fewer than asked for.
  return Starts();
}

} // namespace kve2e
