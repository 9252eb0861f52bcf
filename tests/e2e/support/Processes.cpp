#include "Processes.h"

#include <commctrl.h>

#include <filesystem>

#include "Paths.h"
#include "RemoteControls.h"
#include "WinTestSupport.h"

namespace kve2e {

namespace {

// The first program after a cold Wine server takes seconds to come up.
const int StartTimeoutMs = 30000;
const int FixtureEndTimeoutMs = 5000;

// The process id separates drivers running at the same time, the tick count a later driver that is
// given the same id, and the counter names made within one tick.
std::wstring UniqueName(const wchar_t* stem) {
  static int counter = 0;
  return stem + std::to_wstring(::GetCurrentProcessId()) + L"-" +
         std::to_wstring(::GetTickCount()) + L"-" + std::to_wstring(++counter);
}

std::wstring MakeTemporaryFolder() {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  // GetTempPath's result ends in a backslash, so the name follows directly.
  std::wstring folder = std::wstring(temp) + UniqueName(L"kv-e2e-");
  ::CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

// Call it straight after the function that failed, as another API call may replace the thread's
// last error.
std::string LastError(const char* what) {
  return std::string(what) + " failed, error " + std::to_string(::GetLastError());
}

HWND FindShownWindow(DWORD processId, const std::wstring& caption) {
  for (HWND window : TopLevelWindowsOf(processId))
    if (::IsWindowVisible(window) && kvtest::WindowText(window) == caption)
      return window;
  return nullptr;
}

} // namespace

std::string Utf8(const std::wstring& text) {
  return kvtest::Utf8(text);
}

// --- any child process -----------------------------------------------------------------

TChildProcess::~TChildProcess() {
  // Terminate works through the handle, so closing comes second.
  Terminate();
  if (FProcess)
    ::CloseHandle(FProcess);
}

bool TChildProcess::Start(const std::wstring& program, const std::wstring& arguments,
                          const std::wstring& folder, std::string& error) {
  // CreateProcessW may write to the command line, so it gets a string of its own; the quotes keep
  // a path with spaces together as one argument.
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
    error = LastError("CreateProcess") + " for " + Utf8(program);
    return false;
  }
  ::CloseHandle(info.hThread);
  if (FProcess) // an earlier run of this object, ended
    ::CloseHandle(FProcess);
  // Replaced after the new process exists, so a failed start leaves the earlier handle and its
  // exit code in place.
  FProcess = info.hProcess;
  FId = info.dwProcessId;
  return true;
}

bool TChildProcess::Running() const {
  // The handle becomes signalled when the process ends, so a zero wait that times out means it
  // still runs. The exit code could not tell this, as STILL_ACTIVE is also a possible exit code.
  return FProcess && ::WaitForSingleObject(FProcess, 0) == WAIT_TIMEOUT;
}

bool TChildProcess::WaitForEnd(int timeoutMs) const {
  return kvtest::PumpUntil([this] { return !Running(); }, timeoutMs);
}

DWORD TChildProcess::ExitCode() const {
  // Also the answer when no process has been started.
  DWORD code = STILL_ACTIVE;
  if (FProcess)
    ::GetExitCodeProcess(FProcess, &code);
  return code;
}

// Leaves the exit code of an ended process alone. Otherwise the process ends with code 1, and the
// wait of up to 5 seconds is there because TerminateProcess returns before the process is gone.
void TChildProcess::Terminate() {
  if (!Running())
    return;
  ::TerminateProcess(FProcess, 1);
  ::WaitForSingleObject(FProcess, 5000);
}

// --- the program under test --------------------------------------------------------------

TKestrovaneProcess::TKestrovaneProcess()
    : FTemporaryFolder(MakeTemporaryFolder()), FFolder(FTemporaryFolder) {
  FProgram = FFolder + L"\\Kestrovane.exe";
}

TKestrovaneProcess::~TKestrovaneProcess() {
  // Windows does not delete the file of a running program, and the member's own destructor would
  // run after the removal below. The error code overload keeps a failed removal from throwing out
  // of the destructor.
  FProcess.Terminate();
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(FTemporaryFolder), ignored);
}

// A folder that already exists counts as a failure too; FFolder and FProgram then keep their
// earlier values.
bool TKestrovaneProcess::UseFolderNamed(const std::wstring& name, const std::wstring& programName) {
  std::wstring folder = FTemporaryFolder + L"\\" + name;
  if (!::CreateDirectoryW(folder.c_str(), nullptr))
    return false;
  FFolder = folder;
  FProgram = FFolder + L"\\" + programName;
  return true;
}

bool TKestrovaneProcess::Start(std::string& error) {
  std::wstring built = WinePath(ProgramLinuxPath());
  // FALSE allows overwriting, which a second start from the same folder needs.
  if (!::CopyFileW(built.c_str(), FProgram.c_str(), FALSE)) {
    error = LastError("copying Kestrovane.exe") + " from " + ProgramLinuxPath();
    return false;
  }
  if (!FProcess.Start(FProgram, L"", FFolder, error))
    return false;
  bool shown = kvtest::PumpUntil(
      [this] {
        // Set anew on each poll, so a second start does not keep the old window. The wait also
        // stops when the process has ended, so an early exit is reported without waiting out the
        // timeout.
        FMainWindow = FindShownWindow(FProcess.Id(), L"Tarnvell");
        return FMainWindow != nullptr || !FProcess.Running();
      },
      StartTimeoutMs);
  // The window decides, not shown, which is also true when the program ended without one.
  if (FMainWindow)
    return true;
  error = !shown ? "no visible window \"Tarnvell\" within " + std::to_string(StartTimeoutMs) + " ms"
                 : "the program ended with exit code " + std::to_string(FProcess.ExitCode()) +
                       " before showing \"Tarnvell\"";
  return false;
}

// WM_CLOSE is posted and not sent, so this thread does not block while the program handles it and
// the timeout bounds the wait.
bool TKestrovaneProcess::CloseAndWait(int timeoutMs) {
  if (!FProcess.Running())
    return true;
  ::PostMessageW(FMainWindow, WM_CLOSE, 0, 0);
  return FProcess.WaitForEnd(timeoutMs);
}

// --- fixture windows -------------------------------------------------------------------------

TFixtureProcess::TFixtureProcess(const std::vector<std::wstring>& captions)
    : FCaptions(captions), FQuitEventName(UniqueName(L"KvE2eFixtureQuit-")),
      FQuitEvent(::CreateEventW(nullptr, TRUE, FALSE, FQuitEventName.c_str())) {}

// The event's name was among the fixture's arguments. Whatever still runs after the wait is
// terminated by the destructor of FProcess, which runs after this body.
TFixtureProcess::~TFixtureProcess() {
  if (FQuitEvent) {
    ::SetEvent(FQuitEvent);
    FProcess.WaitForEnd(FixtureEndTimeoutMs);
    ::CloseHandle(FQuitEvent);
  }
}

bool TFixtureProcess::Start(std::string& error) {
  // The arguments are this driver's process id, the event's name and the quoted captions, as in:
  // 1234 KvE2eFixtureQuit-1234-5000-1 "One" "Two".
  std::wstring arguments = std::to_wstring(::GetCurrentProcessId()) + L" " + FQuitEventName;
  for (const std::wstring& caption : FCaptions)
    arguments += L" \"" + caption + L"\"";
  if (!FProcess.Start(WinePath(FixtureLinuxPath()), arguments, L"", error))
    return false;
  bool shown = kvtest::PumpUntil(
      [this] {
        for (const std::wstring& caption : FCaptions)
          if (!Window(caption))
            return false;
        return true;
      },
      StartTimeoutMs);
  if (!shown)
    error = "the fixture windows did not all show within " + std::to_string(StartTimeoutMs) +
            " ms (fixture running: " + (FProcess.Running() ? "yes" : "no") + ")";
  return shown;
}

// Visibility is not asked for, so a window that has been hidden is still found.
HWND TFixtureProcess::Window(const std::wstring& caption) const {
  for (HWND window : TopLevelWindowsOf(FProcess.Id()))
    if (kvtest::WindowText(window) == caption)
      return window;
  return nullptr;
}

// --- the stand-in taskbar ------------------------------------------------------------------

bool TTrayFixtureProcess::Start(std::string& error) {
  if (!FProcess.Start(WinePath(TrayFixtureLinuxPath()), std::to_wstring(::GetCurrentProcessId()),
                      L"", error))
    return false;
  bool shown = kvtest::PumpUntil([this] { return Toolbar() != nullptr; }, StartTimeoutMs);
  if (!shown)
    error =
        "no tray toolbar of the stand-in taskbar within " + std::to_string(StartTimeoutMs) + " ms";
  return shown;
}

HWND TTrayFixtureProcess::Toolbar() const {
  for (HWND taskbar : TopLevelWindowsOf(FProcess.Id(), L"Shell_TrayWnd"))
    for (HWND toolbar : DescendantsOfClass(taskbar, TOOLBARCLASSNAMEW))
      return toolbar;
  return nullptr;
}

bool TTrayFixtureProcess::IsHidden(int commandId) const {
  return SendBounded(Toolbar(), TB_ISBUTTONHIDDEN, static_cast<WPARAM>(commandId)) != 0;
}

// --- message boxes -----------------------------------------------------------------------------

HWND ShownMessageBox(DWORD processId) {
  // #32770 is the system's dialog class, so another visible dialog of that class matches as well.
  for (HWND box : TopLevelWindowsOf(processId, L"#32770"))
    if (::IsWindowVisible(box))
      return box;
  return nullptr;
}

std::wstring MessageBoxText(HWND box) {
  std::wstring text;
  for (HWND label : DescendantsOfClass(box, L"Static"))
    text += ControlText(label);
  return text;
}

std::wstring ShownMessageBoxText(DWORD processId) {
  HWND box = ShownMessageBox(processId);
  return box ? L"[" + kvtest::WindowText(box) + L"] " + MessageBoxText(box) : L"";
}

} // namespace kve2e
