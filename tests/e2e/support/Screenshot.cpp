/*
 * Copies a window's pixels off the screen and stores them as a .bmp file. KeepScreenshot runs the
 * whole path: CapturePaintedWindow repeats CaptureWindow until the picture settles, ShowsSomething
 * turns down a blank result, and SaveBitmap writes the rest. Capture and file share one header
 * layout and row stride, so the captured bytes go to disk without conversion.
 */
#include "Screenshot.h"

#include <cstdio>
#include <cstring>

#include "Paths.h"
#include "RemoteControls.h"
#include "WinTestSupport.h"

namespace kve2e {

namespace {

// Rounds three bytes per pixel up to a multiple of four, as bitmap rows require: width 5 gives 15
// + 3 = 18, masked down to 16, while width 4 stays at 12.
int RowStride(int width) {
  return (width * 3 + 3) & ~3;
}

BITMAPINFOHEADER HeaderFor(int width, int height) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = width;
  header.biHeight = height; // positive: bottom-up rows, as a .bmp file keeps them
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  return header;
}

bool AwaitsPainting(HWND root) {
  // With no rectangle and no erase, the call just asks whether an update region is pending and
  // leaves that region as it is.
  if (::GetUpdateRect(root, nullptr, FALSE))
    return true;
  // Hidden children are skipped: they are not painted while hidden, so a region pending there
  // could hold up the wait until its timeout.
  for (HWND child : DescendantsOfClass(root, nullptr))
    if (::IsWindowVisible(child) && ::GetUpdateRect(child, nullptr, FALSE))
      return true;
  return false;
}

} // namespace

// Compares every pixel with the first one stored and leaves the row padding out. With a width or
// height of zero the loops never run and the answer is false.
bool TScreenshot::ShowsSomething() const {
  int stride = RowStride(Width);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (std::memcmp(&Bits[static_cast<size_t>(y * stride + x * 3)], &Bits[0], 3) != 0)
        return true;
  return false;
}

// The source is the screen, not the window's own DC, so whatever lies over the window is in the
// picture too.
TScreenshot CaptureWindow(HWND window) {
  TScreenshot shot;
  RECT rect;
  if (!::GetWindowRect(window, &rect))
    return shot;
  shot.Width = rect.right - rect.left;
  shot.Height = rect.bottom - rect.top;
  if (shot.Width <= 0 || shot.Height <= 0)
    return shot;

  BITMAPINFO info{};
  info.bmiHeader = HeaderFor(shot.Width, shot.Height);
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    // GDI may queue the copy, so the flush has to come before the section's memory is read
    // directly. The old object goes back in before the bitmap is deleted, because a bitmap still
    // selected into a DC cannot be deleted.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, shot.Width, shot.Height, screen, rect.left, rect.top, SRCCOPY);
    ::GdiFlush();
    shot.Bits.assign(static_cast<const char*>(bits),
                     static_cast<size_t>(RowStride(shot.Width) * shot.Height));
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
  }
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return shot;
}

TScreenshot CapturePaintedWindow(HWND window, int timeoutMs) {
  TScreenshot last = CaptureWindow(window);
  kvtest::PumpUntil(
      [&] {
        if (AwaitsPainting(window))
          return false;
        TScreenshot next = CaptureWindow(window);
        // A window filled with one colour can be stable before its content arrives, so agreement
        // alone is not enough. For captures A, B, B the first B differs from A and the second one
        // settles it. The comparison must precede the move, which takes the pixels out of next.
        bool settled = next.Bits == last.Bits && next.ShowsSomething();
        last = std::move(next);
        return settled;
      },
      timeoutMs);
  return last;
}

bool SaveBitmap(const TScreenshot& shot, const std::wstring& path, std::string& error) {
  if (shot.Bits.empty()) {
    error = "nothing was captured";
    return false;
  }
  BITMAPINFOHEADER header = HeaderFor(shot.Width, shot.Height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42; // "BM"
  // The pixels start after both headers, at 14 + 40 = 54; a 5 x 2 capture adds 2 rows of 16 bytes,
  // for a file of 86.
  file.bfOffBits = sizeof(file) + sizeof(header);
  file.bfSize = static_cast<DWORD>(file.bfOffBits + shot.Bits.size());

  HANDLE out = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    error = "cannot create the file, error " + std::to_string(::GetLastError());
    return false;
  }
  DWORD written = 0, total = 0;
  ::WriteFile(out, &file, sizeof(file), &written, nullptr);
  total += written;
  ::WriteFile(out, &header, sizeof(header), &written, nullptr);
  total += written;
  ::WriteFile(out, shot.Bits.data(), static_cast<DWORD>(shot.Bits.size()), &written, nullptr);
  total += written;
  ::CloseHandle(out);
  // A failed write reports zero bytes, so this one comparison covers all three writes. The short
  // file stays on disk.
  if (total != file.bfSize) {
    error = "wrote " + std::to_string(total) + " of " + std::to_string(file.bfSize) + " bytes";
    return false;
  }
  return true;
}

bool KeepScreenshot(HWND window, const std::string& fileName, int timeoutMs, std::string& error) {
  TScreenshot shot = CapturePaintedWindow(window, timeoutMs);
  // The wait may have run out with a blank picture, so this is checked again here.
  if (!shot.ShowsSomething()) {
    error = "the capture is blank (" + std::to_string(shot.Width) + " x " +
            std::to_string(shot.Height) + ")";
    return false;
  }
  // The result of creating the folder is ignored, since it fails when the folder exists already; a
  // folder that is really absent shows up as SaveBitmap's error.
  std::string folder = ScreenshotLinuxFolder();
  ::CreateDirectoryW(WinePath(folder).c_str(), nullptr);
  std::string path = folder + "/" + fileName;
  if (!SaveBitmap(shot, WinePath(path), error)) {
    error = path + ": " + error;
    return false;
  }
  std::printf("screenshot: %s\n", path.c_str());
  return true;
}

} // namespace kve2e
