#pragma once

// The processes a driver starts: the program under test, run from a fresh folder of its
// own, and fixture processes that show windows for it to work on. Neither outlives its
// owner: whatever has not ended by then is terminated.

#include <windows.h>

#include <string>
#include <vector>

namespace kve2e {

// Owns a process handle; terminates the process if it still runs at the end.
class TChildProcess {
public:
  TChildProcess() = default;
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // Starts the program with the arguments; the error names the cause when it fails.
  bool Start(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder,
             std::string& error);
  HANDLE Handle() const { return FProcess; }
  DWORD Id() const { return FId; }
  bool Running() const;
  // Pumps this thread's messages while waiting: the program may be sending to our windows.
  bool WaitForEnd(int timeoutMs) const;
  DWORD ExitCode() const;
  void Terminate();

private:
  HANDLE FProcess = nullptr;
  DWORD FId = 0;
};

// Kestrovane.exe copied into a temporary folder of its own, so that no System.ini lies
// beside it unless a test writes one.
class TKestrovaneProcess {
public:
  TKestrovaneProcess();
  ~TKestrovaneProcess();
  TKestrovaneProcess(const TKestrovaneProcess&) = delete;
  TKestrovaneProcess& operator=(const TKestrovaneProcess&) = delete;

  const std::wstring& Folder() const { return FFolder; }
  // Runs the copy from a new folder of that name inside the temporary one instead,
  // under the program name given; call before Start. False when the folder cannot be
  // made.
  bool UseFolderNamed(const std::wstring& name,
                      const std::wstring& programName = L"Kestrovane.exe");
  // Starts the copy and waits for its main window "Tarnvell" to show. Once the program
  // has ended it may be started again, from the same folder.
  bool Start(std::string& error);
  HWND MainWindow() const { return FMainWindow; }
  TChildProcess& Process() { return FProcess; }
  // As the close box does: WM_CLOSE to the main window, then wait for the process to end.
  bool CloseAndWait(int timeoutMs);

private:
  std::wstring FTemporaryFolder; // removed with everything in it
  std::wstring FFolder;
  std::wstring FProgram;
  TChildProcess FProcess;
  HWND FMainWindow = nullptr;
};

// e2e_fixture.exe showing one top-level window per caption.
class TFixtureProcess {
public:
  explicit TFixtureProcess(const std::vector<std::wstring>& captions);
  ~TFixtureProcess();
  TFixtureProcess(const TFixtureProcess&) = delete;
  TFixtureProcess& operator=(const TFixtureProcess&) = delete;

  // Starts the fixture and waits until every window shows.
  bool Start(std::string& error);
  HWND Window(const std::wstring& caption) const;

private:
  std::vector<std::wstring> FCaptions;
  std::wstring FQuitEventName;
  HANDLE FQuitEvent;
  TChildProcess FProcess;
};

// win_tray_fixture.exe: a stand-in taskbar "Shell_TrayWnd" with a real tray toolbar
// holding the buttons of TrayFixtureButtons.h; it ends with the driver.
class TTrayFixtureProcess {
public:
  // Starts the fixture and waits until its toolbar exists.
  bool Start(std::string& error);
  HWND Toolbar() const;
  bool IsHidden(int commandId) const;

private:
  TChildProcess FProcess;
};

// A message box that the process shows; nullptr when it shows none.
HWND ShownMessageBox(DWORD processId);
// The box's text, without its caption.
std::wstring MessageBoxText(HWND box);
// "[caption] text" of a message box that the process shows, empty when it shows none.
std::wstring ShownMessageBoxText(DWORD processId);

std::string Utf8(const std::wstring& text);

} // namespace kve2e
