#pragma once

// Real mouse and keyboard input for the drivers. Nothing here waits a fixed time: a
// helper returns as soon as its input is sent, or, given an effect, as soon as the effect
// shows. An absence is shown by a later action: its effect shows only once the program
// has handled the earlier input too.
//
// Under Wine the pointer has two positions that may disagree for a while: the one Wine
// keeps, which input goes by, and the X server's, which the desktop reports back late.
// So a press waits until the pointer rests over the window meant, and every press and
// release carries its own position.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "WinTestSupport.h"

namespace kve2e {

using TEffect = std::function<bool()>;
enum class TPress { Left, Right };

// How long an effect of input may take to show.
const int InputEffectTimeoutMs = 5000;

// Moves the pointer to the point of the window (client coordinates; the frame lies
// outside the client area) and waits until it rests there over that very window.
bool MovePointer(HWND window, POINT at);
// A press and release there. A press that would pair with the one before into a double
// click first waits until it no longer can. False when the pointer never got there
// (nothing is pressed then).
bool ClickAt(HWND window, POINT at, TPress press = TPress::Left);
// The click, then a wait until the effect shows.
::testing::AssertionResult ClickUntil(HWND window, POINT at, const TEffect& effect,
                                      TPress press = TPress::Left);
::testing::AssertionResult ClickMiddleUntil(HWND window, const TEffect& effect);

// The whole chord queued at once: keys paced one by one lose their modifiers whenever
// the focus moves between them, as it does when a hot key hides or shows a window.
using kvtest::PressChord;
// The chord, then a wait until the effect shows.
::testing::AssertionResult PressUntil(const std::vector<WORD>& modifiers, WORD key,
                                      const TEffect& effect);

// The middle of a rect, and of a window's client area.
POINT Middle(const RECT& rect);
POINT MiddleOf(HWND window);

} // namespace kve2e
