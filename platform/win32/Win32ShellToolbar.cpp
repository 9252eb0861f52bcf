/*
 * Reaches a toolbar in another process through the Windows API. A caller finds the window, asks
 * for its process id, opens that process and allocates a block there, then sends messages that
 * carry the block's address and copies the data across. Handles and addresses travel as integers
 * and are cast back at each call.
 */
#include "platform/win32/Win32ShellToolbar.h"

#include <windows.h>

#include "platform/win32/Win32Platform.h"

namespace platform {

namespace {

HANDLE ToProcess(TProcessHandle process) {
  return reinterpret_cast<HANDLE>(process);
}
void* ToAddress(TRemoteAddress address) {
  return reinterpret_cast<void*>(address);
}

TWindowsVersion AskWindowsVersion() {
  OSVERSIONINFOA info{};
  // GetVersionExA tells from this size which structure it was given, and fails without it.
  info.dwOSVersionInfoSize = sizeof(info);
  if (!::GetVersionExA(&info))
    return {};
  return {static_cast<unsigned>(info.dwMajorVersion), static_cast<unsigned>(info.dwMinorVersion)};
}

} // namespace

TWin32ShellToolbar::TWin32ShellToolbar() : FVersion(AskWindowsVersion()) {}

THandle TWin32ShellToolbar::FindTopLevelWindow(const std::string& className) {
  return FromHwnd(::FindWindowA(className.c_str(), nullptr));
}

THandle TWin32ShellToolbar::FindChildWindow(THandle parent, const std::string& className) {
  return FromHwnd(::FindWindowExA(ToHwnd(parent), nullptr, className.c_str(), nullptr));
}

TProcessId TWin32ShellToolbar::OwnerProcessId(THandle window) {
  // Stays 0 when the window is not valid, as the call then writes nothing.
  DWORD process = 0;
  ::GetWindowThreadProcessId(ToHwnd(window), &process);
  return process;
}

TProcessHandle TWin32ShellToolbar::OpenProcessMemory(TProcessId process) {
  return reinterpret_cast<TProcessHandle>(::OpenProcess(ProcessMemoryAccess, FALSE, process));
}

void TWin32ShellToolbar::CloseProcess(TProcessHandle process) {
  ::CloseHandle(ToProcess(process));
}

TRemoteAddress TWin32ShellToolbar::AllocateBlock(TProcessHandle process, std::size_t size) {
  return reinterpret_cast<TRemoteAddress>(::VirtualAllocEx(
      ToProcess(process), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

// MEM_RELEASE requires a size of 0 and the base of the allocation, so block must be exactly what
// AllocateBlock returned.
void TWin32ShellToolbar::FreeBlock(TProcessHandle process, TRemoteAddress block) {
  ::VirtualFreeEx(ToProcess(process), ToAddress(block), 0, MEM_RELEASE);
}

bool TWin32ShellToolbar::WriteMemory(TProcessHandle process, TRemoteAddress at, const void* data,
                                     std::size_t size) {
  SIZE_T written = 0;
  // A short copy counts as failure: 16 bytes written of 32 gives false.
  return ::WriteProcessMemory(ToProcess(process), ToAddress(at), data, size, &written) &&
         written == size;
}

bool TWin32ShellToolbar::ReadMemory(TProcessHandle process, TRemoteAddress at, void* data,
                                    std::size_t size) {
  SIZE_T read = 0;
  return ::ReadProcessMemory(ToProcess(process), ToAddress(at), data, size, &read) && read == size;
}

std::intptr_t TWin32ShellToolbar::SendToWindow(THandle window, unsigned message,
                                               std::uintptr_t wParam, std::intptr_t lParam) {
  // Windows does not translate pointers in messages from WM_USER up, so an address in lParam must
  // be valid in the window's own process.
  return ::SendMessageA(ToHwnd(window), message, wParam, lParam);
}

} // namespace platform
