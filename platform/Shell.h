#pragma once

#include <string>

#include "platform/WindowManager.h"

namespace platform {

// Starting other programs: commands and the file manager.
class IShell {
public:
  virtual ~IShell() = default;
  // The folder of the system's own commands, as the system reports it; empty when it
  // reports none.
  virtual std::string SystemFolder() = 0;
  // Starts the command line with no window shown and does not wait for it; a command
  // that does not start is dropped, and so is a line whose bytes are not all characters
  // of the system code page: the command would read other characters in their place.
  virtual void RunHidden(const std::string& commandLine) = 0;
  // Opens the path in "Explorer.exe" for the owner window; failures are dropped.
  virtual void OpenInExplorer(THandle owner, const std::string& path) = 0;
};

} // namespace platform
