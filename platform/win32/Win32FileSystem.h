/*
 * Declares the Windows implementations of the file picker's interfaces; the three classes hold no
 * data of their own, so the state of a search lives in the object handed to the caller.
 */
#pragma once

#include "platform/FileSystem.h"

namespace platform {

class TWin32FileSystem final : public IFileSystem {
public:
  std::unique_ptr<IDirectorySearch> FindFirst(const std::string& pattern,
                                              TFoundEntry& first) override;
  std::uint32_t LogicalDrives() override;
  std::string LogicalDriveStrings() override;
  unsigned DriveType(const std::string& path) override;
};

class TWin32ShellInfo final : public IShellInfo {
public:
  std::uint32_t ShellAttributes(const std::string& path, std::uint32_t requested) override;
  // The object returned holds its own reference to the shell folder and may outlive this one.
  std::unique_ptr<IFolderAttributes> BindFolder(const std::string& folder) override;
  int IconIndex(const std::string& path, unsigned flags) override;
  std::uintptr_t SmallImageList() override;
};

class TWin32ScreenCursor final : public IScreenCursor {
public:
  void SetHourGlass() override;
  void SetDefault() override;
};

} // namespace platform
