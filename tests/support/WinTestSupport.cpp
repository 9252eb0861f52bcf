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

void SendMouse(DWORD flags, int screenX = 0, int screenY = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    input.mi.dx = (screenX * 65536 + 32768) / ::GetSystemMetrics(SM_CXSCREEN);
    input.mi.dy = (screenY * 65536 + 32768) / ::GetSystemMetrics(SM_CYSCREEN);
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

} // namespace

void MoveMouse(HWND window, int x, int y) {
  // Absolute input coordinates are scaled to 65536 and back and may land a pixel off;
  // the cursor is placed exactly.
  POINT at{x, y};
  ::ClientToScreen(window, &at);
  ::SetCursorPos(at.x, at.y);
  PumpUntil([&] {
    POINT now;
    ::GetCursorPos(&now);
    return now.x == at.x && now.y == at.y;
  }, 1000);
  PumpFor(30);
}

void Click(HWND window, int x, int y, TButton button) {
  // Two presses within the double-click time would arrive as a double click.
  static DWORD lastClick = 0;
  DWORD since = ::GetTickCount() - lastClick;
  if (lastClick != 0 && since <= ::GetDoubleClickTime() + 150)
    PumpFor(static_cast<int>(::GetDoubleClickTime() - since) + 200);
  MoveMouse(window, x, y);
  DWORD down = button == TButton::Left    ? MOUSEEVENTF_LEFTDOWN
               : button == TButton::Right ? MOUSEEVENTF_RIGHTDOWN
                                          : MOUSEEVENTF_MIDDLEDOWN;
  DWORD up = button == TButton::Left    ? MOUSEEVENTF_LEFTUP
             : button == TButton::Right ? MOUSEEVENTF_RIGHTUP
                                        : MOUSEEVENTF_MIDDLEUP;
  SendMouse(down);
  SendMouse(up);
  lastClick = ::GetTickCount();
  PumpFor(100);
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

void TMessageBoxWatcher::Watch() {
  while (!FStop) {
    TBoxSearch search{::GetCurrentProcessId()};
    ::EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
    if (search.Found) {
      TSeenBox seen;
      seen.Caption = WindowText(search.Found);
      // The text is the static control without an icon; the icon is a static with SS_ICON.
      for (HWND child = ::GetWindow(search.Found, GW_CHILD); child;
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
      ::PostMessageW(search.Found, WM_COMMAND, IDOK, 0);
      for (int i = 0; i < 200 && ::IsWindow(search.Found) && ::IsWindowVisible(search.Found); ++i)
        ::Sleep(10);
    }
    ::Sleep(20);
  }
}

} // namespace kvtest
