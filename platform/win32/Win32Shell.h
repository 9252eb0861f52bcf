/*
 * Starts commands and opens folders through Windows calls, keeping no state between the calls.
 */
#pragma once

#include "platform/Shell.h"

namespace platform {

class TWin32Shell final : public IShell {
public:
  std::string SystemFolder() override;
  void RunHidden(const std::string& commandLine) override;
  void OpenInExplorer(THandle owner, const std::string& path) override;
};

} // namespace platform
