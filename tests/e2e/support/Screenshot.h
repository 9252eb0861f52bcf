#pragma once

// A picture of a window as it shows on the screen, kept for people to look at.

#include <windows.h>

#include <string>

namespace kve2e {

struct TScreenshot {
  int Width = 0;
  int Height = 0;
  std::string Bits; // 24-bit rows, bottom up, each padded to four bytes
  // True when the capture holds more than one colour: a blank capture shows nothing.
  bool ShowsSomething() const;
};

// Captures the screen area of the window (its frame included).
TScreenshot CaptureWindow(HWND window);
// Captures the window once it has painted: none of its windows waits to be painted and
// two captures in a row agree. Gives the last capture when the time is up.
TScreenshot CapturePaintedWindow(HWND window, int timeoutMs);
// Writes a .bmp file; the error names the cause when it fails.
bool SaveBitmap(const TScreenshot& shot, const std::wstring& path, std::string& error);
// Captures the painted window into the screenshot folder as the named .bmp file and
// prints where; false with the cause when the capture is blank or cannot be written.
bool KeepScreenshot(HWND window, const std::string& fileName, int timeoutMs, std::string& error);

} // namespace kve2e
