#include "platform/win32/Win32Shell.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/win32/Win32Platform.h"

namespace platform {

void TWin32Shell::RunHidden(const std::string& commandLine) {
  ::WinExec(commandLine.c_str(), SW_HIDE);
}

void TWin32Shell::OpenInExplorer(THandle owner, const std::string& path) {
  ::ShellExecuteA(ToHwnd(owner), "open", "Explorer.exe", path.c_str(), nullptr, SW_SHOWNORMAL);
}

} // namespace platform
