/*
 * Declares the Windows access to a toolbar in another process. The version is the only state kept:
 * process handles and remote blocks belong to the caller. Each block has to be freed before its
 * process handle is closed, because FreeBlock needs that handle.
 */
#pragma once

#include "platform/ShellToolbar.h"

namespace platform {

// Takes the Windows version when it is made, once, at the program's start.
class TWin32ShellToolbar final : public IShellToolbar {
public:
  TWin32ShellToolbar();

  THandle FindTopLevelWindow(const std::string& className) override;
  THandle FindChildWindow(THandle parent, const std::string& className) override;
  TProcessId OwnerProcessId(THandle window) override;
  TProcessHandle OpenProcessMemory(TProcessId process) override;
  void CloseProcess(TProcessHandle process) override;
  TRemoteAddress AllocateBlock(TProcessHandle process, std::size_t size) override;
  void FreeBlock(TProcessHandle process, TRemoteAddress block) override;
  bool WriteMemory(TProcessHandle process, TRemoteAddress at, const void* data,
                   std::size_t size) override;
  bool ReadMemory(TProcessHandle process, TRemoteAddress at, void* data, std::size_t size) override;
  std::intptr_t SendToWindow(THandle window, unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) override;
  TWindowsVersion WindowsVersion() const override { return FVersion; }

private:
  // Set once by the constructor, so WindowsVersion makes no system call; 0.0 when the system's
  // query failed.
  TWindowsVersion FVersion;
};

} // namespace platform
