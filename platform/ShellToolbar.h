#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/WindowManager.h"

namespace platform {

// A handle of another process and an address inside it, as the logic layer keeps them.
using TProcessId = std::uint32_t;
using TProcessHandle = std::uintptr_t; // 0 = none
using TRemoteAddress = std::uintptr_t; // 0 = none

// Access to another process's memory: PROCESS_VM_OPERATION | _VM_READ | _VM_WRITE.
constexpr unsigned ProcessMemoryAccess = 0x38;

struct TWindowsVersion {
  unsigned Major = 0;
  unsigned Minor = 0;
};

// The shell's windows and what it takes to talk to a toolbar in the shell's process:
// its process, a block of memory there, and messages sent to the toolbar.
class IShellToolbar {
public:
  virtual ~IShellToolbar() = default;
  // The top-level window of the class, whatever its title; 0 when none.
  virtual THandle FindTopLevelWindow(const std::string& className) = 0;
  // The first child of the parent of the class, whatever its title; 0 when none.
  virtual THandle FindChildWindow(THandle parent, const std::string& className) = 0;
  virtual TProcessId OwnerProcessId(THandle window) = 0;
  // Opens the process with ProcessMemoryAccess, not inherited; 0 when refused.
  virtual TProcessHandle OpenProcessMemory(TProcessId process) = 0;
  virtual void CloseProcess(TProcessHandle process) = 0;
  // Commits and reserves read-write memory at an address of the system's choosing;
  // 0 when refused.
  virtual TRemoteAddress AllocateBlock(TProcessHandle process, std::size_t size) = 0;
  virtual void FreeBlock(TProcessHandle process, TRemoteAddress block) = 0;
  // False when not every byte was transferred.
  virtual bool WriteMemory(TProcessHandle process, TRemoteAddress at, const void* data,
                           std::size_t size) = 0;
  virtual bool ReadMemory(TProcessHandle process, TRemoteAddress at, void* data,
                          std::size_t size) = 0;
  // Sends the message and waits for the answer.
  virtual std::intptr_t SendToWindow(THandle window, unsigned message, std::uintptr_t wParam,
                                     std::intptr_t lParam) = 0;
  // As the system reported it when the program started.
  virtual TWindowsVersion WindowsVersion() const = 0;
};

} // namespace platform
