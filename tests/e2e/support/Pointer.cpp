#include "Pointer.h"

#include "WinTestSupport.h"

namespace kve2e {

namespace {

const int PointerTimeoutMs = 3000;
const DWORD SettleMs = 150;
const DWORD ResendMs = 300;

void SendMouse(DWORD flags, POINT screen = {}) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    input.mi.dx = (screen.x * 65536 + 32768) / ::GetSystemMetrics(SM_CXSCREEN);
    input.mi.dy = (screen.y * 65536 + 32768) / ::GetSystemMetrics(SM_CYSCREEN);
  }
  ::SendInput(1, &input, sizeof(input));
}

DWORD LastClick = 0;

void WaitPastDoubleClickTime() {
  DWORD since = ::GetTickCount() - LastClick;
  if (LastClick != 0 && since <= ::GetDoubleClickTime())
    kvtest::PumpFor(static_cast<int>(::GetDoubleClickTime() - since) + 50);
}

} // namespace

bool MovePointer(HWND window, int x, int y) {
  POINT target{x, y};
  ::ClientToScreen(window, &target);
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, target);
  DWORD settledSince = 0;
  DWORD lastMove = ::GetTickCount();
  return kvtest::PumpUntil(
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
          // pointer; by way of a point beside it, it does.
          SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, POINT{target.x + 1, target.y});
          SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, target);
          lastMove = now;
        }
        return false;
      },
      PointerTimeoutMs);
}

bool ClickAt(HWND window, int x, int y) {
  WaitPastDoubleClickTime();
  if (!MovePointer(window, x, y))
    return false;
  POINT target{x, y};
  ::ClientToScreen(window, &target);
  SendMouse(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, target);
  SendMouse(MOUSEEVENTF_LEFTUP | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, target);
  LastClick = ::GetTickCount();
  kvtest::PumpFor(50);
  return true;
}

bool ClickMiddleOf(HWND window) {
  RECT rect;
  ::GetClientRect(window, &rect);
  return ClickAt(window, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

} // namespace kve2e
