#pragma once

// What the Windows tests share: waits that end on an effect (bounded in time), real
// input that returns once it has been taken, fixture windows, steps run from inside a
// modal loop, and a watcher that answers message boxes on another thread.

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Holders.h"

namespace kvtest {

// Dispatches this thread's messages as the program's loops do (a message box's through
// the dialog manager) until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// The same for a thread that has no windows: checks until the condition holds.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// Dispatches until this thread has taken every message that was on its way: the input
// sent so far and the hot-key messages it posted. False when the time is up.
bool WaitForInputTaken(int timeoutMs = 5000);
// Dispatches until the window has drawn all it was asked to draw.
bool WaitUntilDrawn(HWND window, int timeoutMs = 5000);

// Real input. Each helper returns once this thread has taken the input; a window of
// another process takes it in its own time, and the caller waits for the effect there.
enum class TButton { Left, Right, Middle };
// A real press and release at a point of the window's client area; false when the
// pointer never settled there (nothing is pressed then).
bool Click(HWND window, int x, int y, TButton button = TButton::Left);
// Moves the pointer there and waits until it rests over that very window.
bool MoveMouse(HWND window, int x, int y);
// A left press at one client point, a move to the other and a release there.
bool Drag(HWND window, POINT from, POINT to);
// Two left presses and releases at one client point, apart from any earlier press.
bool DoubleClick(HWND window, int x, int y);
void KeyDown(WORD key);
void KeyUp(WORD key);
// Holds each modifier, taps the key, releases the modifiers. The hot-key message of a
// registered chord overtakes the modifiers' own key messages.
void PressChord(const std::vector<WORD>& modifiers, WORD key);

// Runs the steps from whatever loop of this thread dispatches once the condition holds:
// inside a modal window's loop when the condition waits for that window.
void WhenTrue(std::function<bool()> ready, std::function<void()> steps);
// Drops the steps that have not run yet.
void ForgetPendingSteps();

// Once the time is up, closes every owned window this process still shows (but the one
// given), again and again until it goes: a test whose steps went wrong then fails
// instead of hanging in a modal loop.
class TStallGuard {
public:
  explicit TStallGuard(HWND spared, int afterMs = 20000);
  ~TStallGuard();
  bool Rescued() const { return FRescued; }

private:
  void Watch(int afterMs);
  HWND FSpared;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FRescued{false};
  std::thread FThread;
};

// A plain top-level window made by the test, destroyed with it.
class TFixtureWindow {
public:
  explicit TFixtureWindow(const std::string& systemCaption, bool visible = true,
                          const wchar_t* className = L"KvTestFixture");
  ~TFixtureWindow();
  TFixtureWindow(const TFixtureWindow&) = delete;
  TFixtureWindow& operator=(const TFixtureWindow&) = delete;
  HWND Handle() const { return FHandle; }

private:
  HWND FHandle;
};

// A file held open without sharing, so that the profile functions cannot write it,
// until the holder goes or lets it go.
class TFileHeldOpen {
public:
  explicit TFileHeldOpen(const std::string& path);
  bool Held() const { return static_cast<bool>(FFile); }
  DWORD Error() const { return FError; } // why it could not be held
  void Release() { FFile.Reset(); }

private:
  platform::TKernelHandle FFile;
  DWORD FError = 0;
};

// What a message box showed.
struct TSeenBox {
  std::wstring Caption;
  std::wstring Text;
  HICON Icon = nullptr; // none for a plain box
};
TSeenBox LookAtBox(HWND box);
// The system's own icons, as a message box shows them.
HICON StopIcon();
HICON QuestionIcon();

// Watches for message boxes of this process and closes each with OK (or its only
// button), recording what each showed.
class TMessageBoxWatcher {
public:
  TMessageBoxWatcher();
  ~TMessageBoxWatcher();
  std::vector<TSeenBox> Seen();

private:
  void Watch();
  std::atomic<bool> FStop{false};
  std::mutex FLock;
  std::vector<TSeenBox> FSeen;
  std::thread FThread;
};

// A visible message box (dialog class #32770) of this process, or nullptr.
HWND FindVisibleBoxOfThisProcess();
// For a watcher's thread: hands each message box of this process to the handler as it
// shows, one at a time, until stopped.
void WatchForBoxes(const std::atomic<bool>& stop, const std::function<void(HWND box)>& onBox);
std::wstring WindowText(HWND window);
std::string Utf8(const std::wstring& text);
// Whether the upper window comes before the lower one in the Z order.
bool IsAbove(HWND upper, HWND lower);
// The window's text and class, for failure messages; "none" for no window.
std::string Describe(HWND window);

} // namespace kvtest
