/*
 * Supplies the paths the build compiled in as macros and turns Linux paths into ones Windows calls
 * accept under Wine.
 */
#include "Paths.h"

#include <windows.h>

#include <algorithm>

namespace kve2e {

// For example, /tmp/a.exe becomes Z:\tmp\a.exe.
std::wstring WinePath(const std::string& linuxPath) {
  int size = ::MultiByteToWideChar(CP_UTF8, 0, linuxPath.c_str(), -1, nullptr, 0);
  // The size includes the terminating null, which the resize below cuts off; a failed conversion
  // gives 0, and the one character kept here makes that resize valid.
  std::wstring wide(static_cast<size_t>(size > 0 ? size : 1), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, linuxPath.c_str(), -1, wide.data(), size);
  wide.resize(wide.size() - 1);
  std::wstring path = L"Z:" + wide;
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

std::string ProgramLinuxPath() {
  return KV_E2E_PROGRAM;
}
std::string FixtureLinuxPath() {
  return KV_E2E_FIXTURE;
}
std::string TrayFixtureLinuxPath() {
  return KV_E2E_TRAY_FIXTURE;
}
std::string RecorderLinuxPath() {
  return KV_E2E_RECORDER;
}
std::string ScreenshotLinuxFolder() {
  return KV_E2E_SCREENSHOTS;
}

} // namespace kve2e
