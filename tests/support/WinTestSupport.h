#pragma once

// What the Windows tests share: pumping messages with a bounded wait, real input,
// fixture windows, and a watcher that answers message boxes on another thread.

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvtest {

// Dispatches this thread's messages until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// Dispatches this thread's messages for a while (for effects that have no sign).
void PumpFor(int ms);

enum class TButton { Left, Right, Middle };
// A real press and release at a point of the window's client area; false when the
// pointer never settled there (nothing is pressed then).
bool Click(HWND window, int x, int y, TButton button = TButton::Left);
// Moves the pointer there and waits until it rests over that very window.
bool MoveMouse(HWND window, int x, int y);
void KeyDown(WORD key);
void KeyUp(WORD key);
// Holds each modifier, taps the key, releases the modifiers.
void PressChord(const std::vector<WORD>& modifiers, WORD key);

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

struct TSeenBox {
  std::wstring Caption;
  std::wstring Text;
  bool StopIcon = false;
};

// Watches for message boxes of this process and closes each with OK (or its only
// button), recording caption and text.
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
std::wstring WindowText(HWND window);
std::string Utf8(const std::wstring& text);
// Whether the upper window comes before the lower one in the Z order.
bool IsAbove(HWND upper, HWND lower);
// The window's text and class, for failure messages; "none" for no window.
std::string Describe(HWND window);

} // namespace kvtest
