#pragma once

#include <string>
#include <vector>

#include "platform/Shell.h"

namespace kvtest {

// Writes down the commands and the opened paths instead of starting anything.
class TRecordingShell : public platform::IShell {
public:
  struct TOpened {
    platform::THandle Owner;
    std::string Path;
  };
  std::string SystemFolder() override { return "C:\\WINDOWS\\system32"; }
  void RunHidden(const std::string& commandLine) override { Commands.push_back(commandLine); }
  void OpenInExplorer(platform::THandle owner, const std::string& path) override {
    Opened.push_back({owner, path});
  }
  std::vector<std::string> Commands;
  std::vector<TOpened> Opened;
};

} // namespace kvtest
