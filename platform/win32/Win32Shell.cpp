#include "platform/win32/Win32Shell.h"

#include <windows.h>

#include <shellapi.h>

#include <vector>

#include "platform/win32/Win32Platform.h"

namespace platform {

std::string TWin32Shell::SystemFolder() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    UINT got = ::GetSystemDirectoryA(buffer.data(), static_cast<UINT>(buffer.size()));
    if (got < buffer.size())
      return std::string(buffer.data(), got);
    buffer.resize(got); // too small: got is the size needed
  }
}

void TWin32Shell::RunHidden(const std::string& commandLine) {
  // The command reads its line as wide text; a sequence the code page cannot carry
  // would reach it as the substitute "?", a wildcard to attrib.
  if (!ExactWideFromSystem(commandLine))
    return;
  ::WinExec(commandLine.c_str(), SW_HIDE);
}

void TWin32Shell::OpenInExplorer(THandle owner, const std::string& path) {
  ::ShellExecuteA(ToHwnd(owner), "open", "Explorer.exe", path.c_str(), nullptr, SW_SHOWNORMAL);
}

} // namespace platform
