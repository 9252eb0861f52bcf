/*
 * Turns a point in a window into real mouse input and waits for its effect. A click is held back
 * until it cannot pair with the press kept in LastPress, then the pointer moves, press and release
 * are sent and the press is recorded for the next click. The functions ending in Until then poll
 * the caller's condition, which should not hold beforehand.
 */
#include "Input.h"


namespace kve2e {

namespace {

// Input coordinates are scaled to 65536; rounding up lands back on the very pixel.
void SendMouse(DWORD flags, POINT screen) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
  // At width 1920, x = 100 gives 3414, which maps back to pixel 100; rounded down, 3413 would land
  // on 99. The product fits a 32-bit LONG only for x below 32768.
  input.mi.dx = (screen.x * 65536 + width - 1) / width;
  input.mi.dy = (screen.y * 65536 + height - 1) / height;
  ::SendInput(1, &input, sizeof(input));
}

POINT ScreenPoint(HWND window, POINT at) {
  ::ClientToScreen(window, &at);
  return at;
}

// The last press, which the next one must not pair with into a double click.
struct TLastPress {
  HWND Window = nullptr;
  POINT At{};
  DWORD Tick = 0;
};
TLastPress LastPress;

bool WouldPair(HWND window, POINT screen) {
  if (LastPress.Window != window)
    return false;
  // Unsigned subtraction stays right when the tick count wraps around.
  if (::GetTickCount() - LastPress.Tick > ::GetDoubleClickTime())
    return false;
  // The system's double-click area is centred on the first press, hence half its size to either
  // side.
  return std::abs(screen.x - LastPress.At.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
         std::abs(screen.y - LastPress.At.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

::testing::AssertionResult WaitForEffect(const TEffect& effect) {
  if (kvtest::PumpUntil(effect, InputEffectTimeoutMs))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no effect within " << InputEffectTimeoutMs << " ms";
}

} // namespace

POINT Middle(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

POINT MiddleOf(HWND window) {
  RECT rect{};
  ::GetClientRect(window, &rect);
  return Middle(rect);
}

bool MovePointer(HWND window, POINT at) {
  return kvtest::MoveMouse(window, at.x, at.y);
}

bool ClickAt(HWND window, POINT at, TPress press) {
  POINT screen = ScreenPoint(window, at);
  if (WouldPair(window, screen))
    kvtest::PumpUntil([&] { return !WouldPair(window, screen); }, 2 * ::GetDoubleClickTime());
  // Nothing has been sent yet, so LastPress stays as it was.
  if (!MovePointer(window, at))
    return false;
  bool left = press == TPress::Left;
  SendMouse(left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN, screen);
  SendMouse(left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP, screen);
  LastPress = TLastPress{window, screen, ::GetTickCount()};
  return true;
}

::testing::AssertionResult ClickUntil(HWND window, POINT at, const TEffect& effect, TPress press) {
  if (!ClickAt(window, at, press))
    return ::testing::AssertionFailure()
           << "the pointer never settled on " << kvtest::Describe(window) << " at " << at.x << ", "
           << at.y;
  return WaitForEffect(effect);
}

::testing::AssertionResult ClickMiddleUntil(HWND window, const TEffect& effect) {
  return ClickUntil(window, MiddleOf(window), effect);
}

::testing::AssertionResult PressUntil(const std::vector<WORD>& modifiers, WORD key,
                                      const TEffect& effect) {
  PressChord(modifiers, key);
  return WaitForEffect(effect);
}

} // namespace kve2e
