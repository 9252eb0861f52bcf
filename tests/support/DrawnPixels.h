#pragma once

// What a window shows on screen, read back pixel by pixel.

#include <windows.h>

#include <cstdint>
#include <vector>

namespace kvtest {

class TDrawnPixels {
public:
  explicit TDrawnPixels(HWND window); // its client area as drawn now

  // Some pixel of the area is dark, as text and box edges are.
  bool HasInk(const RECT& area) const;
  // The two areas, of the size of the first, look alike pixel for pixel.
  bool Alike(const RECT& a, const RECT& b) const;

private:
  std::uint32_t At(int x, int y) const; // 0 outside the client area
  int FWidth = 0;
  int FHeight = 0;
  std::vector<std::uint32_t> FPixels;
};

// The part of a list row's band between two x positions of the view's client area.
RECT RowBand(const RECT& row, int left, int right);

} // namespace kvtest
