#include "WinTestSupport.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <map>

#include "ui/Application.h"

namespace kvtest {

namespace {

bool IsDialogClass(HWND window) {
  wchar_t className[16] = {};
  ::GetClassNameW(window, className, 16);
  return wcscmp(className, L"#32770") == 0;
}

// A message box's own loop runs its messages through the dialog manager (Enter, Escape);
// the program's loops are the toolkit's.
void Dispatch(MSG& msg) {
  HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (root && IsDialogClass(root) && ::IsDialogMessageW(root, &msg))
    return;
  DispatchLoopMessage(msg);
}

using TClock = std::chrono::steady_clock;

} // namespace

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
  auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      Dispatch(msg);
    if (condition())
      return true;
    if (TClock::now() >= deadline)
      return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (TClock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool WaitUntilDrawn(HWND window, int timeoutMs) {
  return PumpUntil([&] { return !::GetUpdateRect(window, nullptr, FALSE); }, timeoutMs);
}

// --- the sentinel behind the input --------------------------------------------------

namespace {

const UINT TakenMessage = WM_APP + 0x4B56;

// A window of this thread that only notes the sentinels it is given. Posted messages
// come out of the queue in their order, and before the input: a sentinel posted after
// input was sent comes after the hot-key messages that input posted, and once the input
// queue is empty too, the input itself has been taken.
struct TSentinel {
  HWND Window = nullptr;
  long Posted = 0;
  long Taken = 0;
};

TSentinel& ThisThreadsSentinel();

LRESULT CALLBACK SentinelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TakenMessage) {
    ThisThreadsSentinel().Taken = static_cast<long>(wParam);
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

TSentinel& ThisThreadsSentinel() {
  static const wchar_t* const className = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = SentinelProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KvTestSentinel";
    ::RegisterClassW(&wc);
    return L"KvTestSentinel";
  }();
  thread_local TSentinel sentinel{::CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                                    nullptr, ::GetModuleHandleW(nullptr), nullptr)};
  return sentinel;
}

bool InputPending() {
  return HIWORD(::GetQueueStatus(QS_INPUT)) != 0;
}

} // namespace

bool WaitForInputTaken(int timeoutMs) {
  TSentinel& sentinel = ThisThreadsSentinel();
  const long mine = ++sentinel.Posted;
  ::PostMessageW(sentinel.Window, TakenMessage, static_cast<WPARAM>(mine), 0);
  return PumpUntil([&] { return sentinel.Taken >= mine && !InputPending(); }, timeoutMs);
}

// --- input -----------------------------------------------------------------------------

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

// The last press, for the system's double-click rule: a press of the same button on the
// same window near the same point within the double-click time is a double click.
struct TLastPress {
  HWND Window = nullptr;
  TButton Button = TButton::Left;
  POINT At{};
  DWORD Time = 0;
};
TLastPress LastPress;

void WaitUntilNoDoubleClick(HWND window, POINT at, TButton button) {
  const TLastPress& last = LastPress;
  bool nearby = std::abs(at.x - last.At.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) &&
                std::abs(at.y - last.At.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK);
  if (last.Window != window || last.Button != button || !nearby)
    return;
  PumpUntil([&] { return ::GetTickCount() - last.Time > ::GetDoubleClickTime() + 50; },
            static_cast<int>(::GetDoubleClickTime()) + 1000);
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
  POINT target = ScreenPoint(window, x, y);
  WaitUntilNoDoubleClick(window, target, button);
  if (!MoveMouse(window, x, y))
    return false;
  DWORD down = button == TButton::Left    ? MOUSEEVENTF_LEFTDOWN
               : button == TButton::Right ? MOUSEEVENTF_RIGHTDOWN
                                          : MOUSEEVENTF_MIDDLEDOWN;
  DWORD up = button == TButton::Left    ? MOUSEEVENTF_LEFTUP
             : button == TButton::Right ? MOUSEEVENTF_RIGHTUP
                                        : MOUSEEVENTF_MIDDLEUP;
  SendMouse(down | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, target);
  SendMouse(up | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, target);
  LastPress = TLastPress{window, button, target, ::GetTickCount()};
  WaitForInputTaken();
  return true;
}

// Queued at once: a sizing border or a header divider runs a loop of its own that reads
// them all before it returns.
bool Drag(HWND window, POINT from, POINT to) {
  if (!MoveMouse(window, from.x, from.y))
    return false;
  SendMouse(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
            ScreenPoint(window, from.x, from.y));
  for (int step = 1; step <= 5; ++step)
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
              ScreenPoint(window, from.x + (to.x - from.x) * step / 5,
                          from.y + (to.y - from.y) * step / 5));
  SendMouse(MOUSEEVENTF_LEFTUP | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
            ScreenPoint(window, to.x, to.y));
  LastPress = TLastPress{};
  WaitForInputTaken();
  return true;
}

bool DoubleClick(HWND window, int x, int y) {
  POINT target = ScreenPoint(window, x, y);
  WaitUntilNoDoubleClick(window, target, TButton::Left); // not the end of a triple click
  if (!MoveMouse(window, x, y))
    return false;
  for (int press = 0; press < 2; ++press) {
    SendMouse(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, target);
    SendMouse(MOUSEEVENTF_LEFTUP | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, target);
  }
  LastPress = TLastPress{window, TButton::Left, target, ::GetTickCount()};
  WaitForInputTaken();
  return true;
}

void KeyDown(WORD key) {
  SendKey(key, false);
  WaitForInputTaken();
}

void KeyUp(WORD key) {
  SendKey(key, true);
  WaitForInputTaken();
}

// Sent at once: a pause between the keys lets Wine take the modifiers' state back from the
// X server, which knows nothing of keys sent this way, whenever the focus moves.
void PressChord(const std::vector<WORD>& modifiers, WORD key) {
  for (WORD modifier : modifiers)
    SendKey(modifier, false);
  SendKey(key, false);
  SendKey(key, true);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
    SendKey(*it, true);
  WaitForInputTaken();
}

// --- steps inside a loop -----------------------------------------------------------------

namespace {

struct TPendingStep {
  std::function<bool()> Ready;
  std::function<void()> Steps;
};

std::map<UINT_PTR, TPendingStep> PendingSteps;

void CALLBACK RunStepWhenReady(HWND, UINT, UINT_PTR timer, DWORD) {
  auto found = PendingSteps.find(timer);
  if (found == PendingSteps.end() || !found->second.Ready())
    return;
  ::KillTimer(nullptr, timer);
  TPendingStep step = std::move(found->second);
  PendingSteps.erase(found);
  step.Steps();
}

} // namespace

void WhenTrue(std::function<bool()> ready, std::function<void()> steps) {
  UINT_PTR timer = ::SetTimer(nullptr, 0, 20, RunStepWhenReady);
  PendingSteps[timer] = TPendingStep{std::move(ready), std::move(steps)};
}

void ForgetPendingSteps() {
  for (auto& [timer, step] : PendingSteps)
    ::KillTimer(nullptr, timer);
  PendingSteps.clear();
}

// --- a bound on modal loops --------------------------------------------------------------

TStallGuard::TStallGuard(HWND spared, int afterMs)
    : FSpared(spared), FThread([this, afterMs] { Watch(afterMs); }) {}

TStallGuard::~TStallGuard() {
  FStop = true;
  FThread.join();
}

void TStallGuard::Watch(int afterMs) {
  auto stopped = [this] { return FStop.load(); };
  if (WaitUntil(stopped, afterMs))
    return;
  do {
    for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT)) {
      DWORD process = 0;
      ::GetWindowThreadProcessId(window, &process);
      if (process == ::GetCurrentProcessId() && window != FSpared && ::IsWindowVisible(window) &&
          ::GetWindow(window, GW_OWNER)) {
        FRescued = true;
        ::PostMessageW(window, WM_CLOSE, 0, 0);
      }
    }
  } while (!WaitUntil(stopped, 200));
}

// --- fixture windows ---------------------------------------------------------------------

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
}

TFixtureWindow::~TFixtureWindow() {
  if (::IsWindow(FHandle))
    ::DestroyWindow(FHandle);
}

TFileHeldOpen::TFileHeldOpen(const std::string& path) {
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    FError = ::GetLastError();
  else
    FFile.Reset(file);
}

// --- message boxes -------------------------------------------------------------------------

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

// The box's text is its static control without an icon; its icon, if it shows one, the
// one a static of the icon kind holds.
TSeenBox LookAtBox(HWND box) {
  TSeenBox seen;
  seen.Caption = WindowText(box);
  for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[64] = {};
    ::GetClassNameW(child, className, 64);
    if (_wcsicmp(className, L"Static") != 0)
      continue;
    if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      DWORD_PTR icon = 0;
      ::SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 2000, &icon);
      if (icon)
        seen.Icon = reinterpret_cast<HICON>(icon);
    } else if (!WindowText(child).empty()) {
      seen.Text = WindowText(child);
    }
  }
  return seen;
}

HICON StopIcon() {
  return ::LoadIconW(nullptr, IDI_HAND);
}

HICON QuestionIcon() {
  return ::LoadIconW(nullptr, IDI_QUESTION);
}

namespace {

struct TBoxSearch {
  DWORD Process;
  HWND Found = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TBoxSearch*>(data);
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process == search->Process && IsDialogClass(window) && ::IsWindowVisible(window)) {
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

TMessageBoxWatcher::TMessageBoxWatcher() : FThread([this] { Watch(); }) {}

TMessageBoxWatcher::~TMessageBoxWatcher() {
  FStop = true;
  FThread.join();
}

std::vector<TSeenBox> TMessageBoxWatcher::Seen() {
  std::lock_guard<std::mutex> lock(FLock);
  return FSeen;
}

void WatchForBoxes(const std::atomic<bool>& stop, const std::function<void(HWND box)>& onBox) {
  for (;;) {
    HWND found = nullptr;
    WaitUntil([&] { return stop || (found = FindVisibleBoxOfThisProcess()) != nullptr; }, INT_MAX);
    if (!found)
      return; // stopped
    onBox(found);
  }
}

void TMessageBoxWatcher::Watch() {
  WatchForBoxes(FStop, [this](HWND box) {
    TSeenBox seen = LookAtBox(box);
    {
      std::lock_guard<std::mutex> lock(FLock);
      FSeen.push_back(seen);
    }
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    WaitUntil([&] { return !::IsWindow(box) || !::IsWindowVisible(box); });
  });
}

} // namespace kvtest
