/*
 * Passes pointer moves and clicks on to the shared test helpers and works out the middle of a
 * client area.
 */
#include "Pointer.h"

#include "WinTestSupport.h"

namespace kve2e {

bool MovePointer(HWND window, int x, int y) { return kvtest::MoveMouse(window, x, y); }

bool ClickAt(HWND window, int x, int y) { return kvtest::Click(window, x, y); }

bool ClickMiddleOf(HWND window) {
  RECT rect;
  ::GetClientRect(window, &rect);
  return ClickAt(window, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

} // namespace kve2e
