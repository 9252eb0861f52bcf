#include "WinTestSupport.h"

#include <chrono>

namespace kvtest {

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (condition())
      return true;
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

namespace {

// Input coordinates are scaled to 65536; rounding up lands back on the very pixel.
void SendMouse(DWORD flags, POINT screen = {}) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = (screen.x * 65536 + width - 1) / width;
    input.mi.dy = (screen.y * 65536 + height - 1) / height;
  }
  ::SendInput(1, &input, sizeof(input));
}

void SendKey(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  ::SendInput(1, &input, sizeof(input));
}

const DWORD SettleMs = 150;
const DWORD ResendMs = 300;
DWORD LastClick = 0;

// Two presses within the double-click time would arrive as a double click.
void WaitPastDoubleClickTime() {
  DWORD since = ::GetTickCount() - LastClick;
  if (LastClick != 0 && since <= ::GetDoubleClickTime() + 150)
    PumpFor(static_cast<int>(::GetDoubleClickTime() - since) + 200);
}

POINT ScreenPoint(HWND window, int x, int y) {
  POINT at{x, y};
  ::ClientToScreen(window, &at);
  return at;
}

} // namespace

// Under Wine the pointer has two positions that may disagree for a while: Wine's, which
// input goes by, and the X server's, reported back late (moving Wine's pointer back) and
// read by GetCursorPos once the pointer rests. So a move waits until the pointer has
// rested over the window meant, and every press and release carries its own position.
bool MoveMouse(HWND window, int x, int y) {
  POINT target = ScreenPoint(window, x, y);
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, target);
  DWORD settledSince = 0;
  DWORD lastMove = ::GetTickCount();
  return PumpUntil(
      [&] {
        POINT at{};
        ::GetCursorPos(&at);
        DWORD now = ::GetTickCount();
        if (at.x == target.x && at.y == target.y && ::WindowFromPoint(at) == window) {
          if (settledSince == 0)
            settledSince = now;
          return now - settledSince >= SettleMs;
        }
        settledSince = 0;
        if (now - lastMove >= ResendMs) {
          // A move to where Wine already thinks the pointer is does not move the X
          // pointer; by way of the pixel beside it, it does.
          SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, POINT{target.x + 1, target.y});
          SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, target);
          lastMove = now;
        }
        return false;
      },
      3000);
}

bool Click(HWND window, int x, int y, TButton button) {
  WaitPastDoubleClickTime();
  if (!MoveMouse(window, x, y))
    return false;
  DWORD down = button == TButton::Left    ? MOUSEEVENTF_LEFTDOWN
               : button == TButton::Right ? MOUSEEVENTF_RIGHTDOWN
                                          : MOUSEEVENTF_MIDDLEDOWN;
  DWORD up = button == TButton::Left    ? MOUSEEVENTF_LEFTUP
             : button == TButton::Right ? MOUSEEVENTF_RIGHTUP
                                        : MOUSEEVENTF_MIDDLEUP;
  POINT target = ScreenPoint(window, x, y);
  SendMouse(down | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, target);
  SendMouse(up | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, target);
  LastClick = ::GetTickCount();
  PumpFor(100);
  return true;
}

void KeyDown(WORD key) { SendKey(key, false); }
void KeyUp(WORD key) { SendKey(key, true); }

void PressChord(const std::vector<WORD>& modifiers, WORD key) {
  for (WORD modifier : modifiers)
    KeyDown(modifier);
  KeyDown(key);
  KeyUp(key);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
    KeyUp(*it);
  PumpFor(100);
}

namespace {

LRESULT CALLBACK FixtureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

TFixtureWindow::TFixtureWindow(const std::string& systemCaption, bool visible,
                               const wchar_t* className) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = FixtureProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = className;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  ::RegisterClassW(&wc);
  FHandle = ::CreateWindowExA(0, std::string(className, className + wcslen(className)).c_str(),
                              systemCaption.c_str(), WS_OVERLAPPEDWINDOW, 600, 100, 300, 200,
                              nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (visible)
    ::ShowWindow(FHandle, SW_SHOWNOACTIVATE);
  PumpFor(20);
}

TFixtureWindow::~TFixtureWindow() {
  if (::IsWindow(FHandle))
    ::DestroyWindow(FHandle);
}

std::wstring WindowText(HWND window) {
  wchar_t buffer[2048] = {};
  ::GetWindowTextW(window, buffer, 2048);
  return buffer;
}

std::string Utf8(const std::wstring& text) {
  if (text.empty())
    return {};
  int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
  return out;
}

bool IsAbove(HWND upper, HWND lower) {
  for (HWND window = ::GetWindow(upper, GW_HWNDNEXT); window;
       window = ::GetWindow(window, GW_HWNDNEXT))
    if (window == lower)
      return true;
  return false;
}

std::string Describe(HWND window) {
  if (!window)
    return "none";
  wchar_t className[64] = {};
  ::GetClassNameW(window, className, 64);
  std::string text = Utf8(WindowText(window));
  text.append(" (").append(Utf8(className)).append(")");
  return text;
}

TMessageBoxWatcher::TMessageBoxWatcher() : FThread([this] { Watch(); }) {}

TMessageBoxWatcher::~TMessageBoxWatcher() {
  FStop = true;
  FThread.join();
}

std::vector<TSeenBox> TMessageBoxWatcher::Seen() {
  std::lock_guard<std::mutex> lock(FLock);
  return FSeen;
}

namespace {

struct TBoxSearch {
  DWORD Process;
  HWND Found = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TBoxSearch*>(data);
  wchar_t className[64] = {};
  ::GetClassNameW(window, className, 64);
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process == search->Process && wcscmp(className, L"#32770") == 0 &&
      ::IsWindowVisible(window)) {
    search->Found = window;
    return FALSE;
  }
  return TRUE;
}

} // namespace

HWND FindVisibleBoxOfThisProcess() {
  TBoxSearch search{::GetCurrentProcessId()};
  ::EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

void TMessageBoxWatcher::Watch() {
  while (!FStop) {
    if (HWND found = FindVisibleBoxOfThisProcess()) {
      TSeenBox seen;
      seen.Caption = WindowText(found);
      // The text is the static control without an icon; the icon is a static with SS_ICON.
      for (HWND child = ::GetWindow(found, GW_CHILD); child;
           child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[64] = {};
        ::GetClassNameW(child, className, 64);
        if (wcscmp(className, L"Static") != 0 && wcscmp(className, L"STATIC") != 0)
          continue;
        LONG style = ::GetWindowLongW(child, GWL_STYLE);
        if ((style & SS_TYPEMASK) == SS_ICON)
          seen.StopIcon = true; // any icon; the tests only show stop icons or none
        else if (!WindowText(child).empty())
          seen.Text = WindowText(child);
      }
      {
        std::lock_guard<std::mutex> lock(FLock);
        FSeen.push_back(seen);
      }
      ::PostMessageW(found, WM_COMMAND, IDOK, 0);
      for (int i = 0; i < 200 && ::IsWindow(found) && ::IsWindowVisible(found); ++i)
        ::Sleep(10);
    }
    ::Sleep(20);
  }
}

} // namespace kvtest
