/*
 * Copies a window's client area into memory once, in the constructor, and answers questions about
 * that copy. Later painting does not show in it, so a test needs a new object after each change.
 */
#include "DrawnPixels.h"

#include "platform/Holders.h"

namespace kvtest {

TDrawnPixels::TDrawnPixels(HWND window) {
  RECT client;
  ::GetClientRect(window, &client);
  // A client rectangle starts at 0, 0, so right and bottom are the width and height.
  FWidth = client.right;
  FHeight = client.bottom;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = FWidth;
  info.bmiHeader.biHeight = -FHeight; // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  platform::TWindowDc screen(window);
  platform::TMemoryDc memory(::CreateCompatibleDC(screen.Get()));
  platform::TGdiObject bitmap(
      ::CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap)
    return;
  HGDIOBJ old = ::SelectObject(memory.Get(), bitmap.Get());
  ::BitBlt(memory.Get(), 0, 0, FWidth, FHeight, screen.Get(), 0, 0, SRCCOPY);
  ::GdiFlush();
  auto* pixels = static_cast<const std::uint32_t*>(bits);
  FPixels.assign(pixels, pixels + static_cast<size_t>(FWidth) * FHeight);
  ::SelectObject(memory.Get(), old);
}

std::uint32_t TDrawnPixels::At(int x, int y) const {
  // Zero is also black, so HasInk counts pixels outside the client area as dark; areas should stay
  // within it.
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight || FPixels.empty())
    return 0;
  // The top byte of a 32-bit pixel carries no colour and is masked off, so it cannot upset
  // comparisons.
  return FPixels[static_cast<size_t>(y) * FWidth + x] & 0xFFFFFF;
}

bool TDrawnPixels::HasInk(const RECT& area) const {
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      std::uint32_t p = At(x, y);
      // The three channels add up to at most 765: grey 99 gives 297 and counts as ink, grey 100
      // gives 300 and does not.
      if ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 300)
        return true;
    }
  return false;
}

bool TDrawnPixels::Alike(const RECT& a, const RECT& b) const {
  for (int y = 0; y < a.bottom - a.top; ++y)
    for (int x = 0; x < a.right - a.left; ++x)
      if (At(a.left + x, a.top + y) != At(b.left + x, b.top + y))
        return false;
  return true;
}

RECT RowBand(const RECT& row, int left, int right) {
  return {left, row.top, right, row.bottom};
}

} // namespace kvtest
