#pragma once

// What a driver puts in place of the things the program works on: windows of its own
// (a shell window by its class, or a window to list), and recording stand-ins for the
// programs it starts from the system folder.

#include <windows.h>

#include <string>
#include <vector>

namespace kve2e {

// A visible top-level window of this driver, of the class given, destroyed with the
// object. Made after the shell's own, it is found first by its class. The driver pumps
// its messages whenever it waits.
class TStandInWindow {
public:
  TStandInWindow(const wchar_t* className, const std::wstring& caption, POINT at);
  ~TStandInWindow();
  TStandInWindow(const TStandInWindow&) = delete;
  TStandInWindow& operator=(const TStandInWindow&) = delete;
  HWND Handle() const { return FHandle; }

private:
  HWND FHandle;
};

// The recording stand-in (win_attrib_recorder.exe) in place of a program of the system
// folder (from this 32-bit driver: the one a 32-bit program finds there) until the end.
// The real program is moved aside as NAME.kv-saved, not overwritten: a running program
// keeps its file. A saved one found at the start is the real one, left by a run that
// stopped early, and is kept.
class TSystemFolderStandIn {
public:
  explicit TSystemFolderStandIn(const std::wstring& programName);
  ~TSystemFolderStandIn(); // puts the real program back
  TSystemFolderStandIn(const TSystemFolderStandIn&) = delete;
  TSystemFolderStandIn& operator=(const TSystemFolderStandIn&) = delete;
  // Empty when in place, else the cause.
  const std::string& Error() const { return FError; }

private:
  std::wstring FProgram;
  std::wstring FSaved;
  std::string FError;
};

// One start of a stand-in, as it recorded it.
struct TStart {
  std::string Program;     // its own path, in lower case
  std::string ShowState;   // the show state its starter asked for, or "default"
  std::string CommandLine; // as it got it
};

// The record that every stand-in started by the program (and its children) adds to:
// the driver names it in its own environment before it starts the program.
class TStartRecord {
public:
  explicit TStartRecord(const std::wstring& path);
  ~TStartRecord();
  TStartRecord(const TStartRecord&) = delete;
  TStartRecord& operator=(const TStartRecord&) = delete;

  // Every start so far, whole lines only.
  std::vector<TStart> Starts() const;
  // Waits until the record holds the number of starts and every process that the
  // starter (the program) started has ended, so that no late start can come; gives
  // what the record then holds.
  std::vector<TStart> WaitForStarts(size_t count, DWORD starterId) const;

private:
  std::wstring FPath;
};

// The system folder as this 32-bit driver and the program see it, in lower case, with a
// backslash at the end.
std::string SystemFolder();

} // namespace kve2e
