#pragma once

// Real mouse input for the drivers. Under Wine the pointer has two positions that may
// disagree for a while: the one Wine keeps, which input goes by, and the X server's,
// which the desktop reports back late (moving Wine's pointer back to where an earlier
// move put it) and which GetCursorPos reads once the pointer has rested. So a press
// waits until the pointer has rested over the window meant, and every press and release
// carries its own position.

#include <windows.h>

namespace kve2e {

// Moves the pointer to the point of the window's client area and waits until it stays
// there, over that very window; false when it never settles there.
bool MovePointer(HWND window, int x, int y);
// A left press and release there; presses never come close enough in time to make a
// double click. False when the pointer never got there (nothing is pressed then).
bool ClickAt(HWND window, int x, int y);
bool ClickMiddleOf(HWND window);

} // namespace kve2e
