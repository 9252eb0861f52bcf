#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// One entry of a directory search. Names are 8-bit text in the system code page, which
// cannot spell every name a volume holds.
struct TFoundEntry {
  // The name as the 8-bit search gives it: a character outside the code page comes as
  // the substitute "?" or as a look-alike.
  std::string Name;
  std::uint32_t Attributes = 0; // FILE_ATTRIBUTE_ bits
  // Whether Name spells the name exactly, so that a path built on it names this entry.
  bool NameIsExact = true;
  // Where Name is not exact: the volume's short name for the entry when there is one
  // that the code page spells exactly (empty otherwise), and the name as the volume
  // holds it.
  std::string ShortName = {};
  std::wstring WideName = {};
};

// A directory search under way; closed when freed.
class IDirectorySearch {
public:
  virtual ~IDirectorySearch() = default;
  // The next entry, every kind of entry included; false when there are no more.
  virtual bool Next(TFoundEntry& entry) = 0;
};

// The two drive types of the system that the picker tells apart from the rest.
constexpr unsigned DriveRemovable = 2;
constexpr unsigned DriveFixed = 3;

// Files and drives as the file picker reads them.
class IFileSystem {
public:
  virtual ~IFileSystem() = default;
  // Starts a search of the pattern and gives its first entry; nullptr when the first
  // search fails (no such folder, access denied, drive not ready, nothing found).
  virtual std::unique_ptr<IDirectorySearch> FindFirst(const std::string& pattern,
                                                      TFoundEntry& first) = 0;
  // Bit n set when the drive with the letter A + n exists.
  virtual std::uint32_t LogicalDrives() = 0;
  // Each drive's root, a NUL after each and one more after the last, as the system
  // gives them (read with the size it asks for).
  virtual std::string LogicalDriveStrings() = 0;
  // The system's type number of the path's drive (DriveRemovable, DriveFixed, others).
  virtual unsigned DriveType(const std::string& path) = 0;
};

// Shell attributes of the entries of one folder, parsed against that folder.
class IFolderAttributes {
public:
  virtual ~IFolderAttributes() = default;
  // The requested SFGAO_ bits that hold for the entry; 0 when the shell cannot parse it.
  virtual std::uint32_t Of(const std::string& name, std::uint32_t requested) = 0;
};

// The shell's view of paths: attribute bits and icons of the system image list.
class IShellInfo {
public:
  virtual ~IShellInfo() = default;
  // The requested SFGAO_ bits that hold for the path, parsed from the desktop; 0 when
  // the shell cannot parse it.
  virtual std::uint32_t ShellAttributes(const std::string& path, std::uint32_t requested) = 0;
  // The folder's own shell folder, for parsing its entries; nullptr when it cannot be
  // bound.
  virtual std::unique_ptr<IFolderAttributes> BindFolder(const std::string& folder) = 0;
  // The path's icon index in the system image list for the SHGFI_ flags; -1 for none.
  virtual int IconIndex(const std::string& path, unsigned flags) = 0;
  // The handle of the system's small image list; 0 when there is none.
  virtual std::uintptr_t SmallImageList() = 0;
};

// The cursor of the whole application.
class IScreenCursor {
public:
  virtual ~IScreenCursor() = default;
  virtual void SetHourGlass() = 0;
  virtual void SetDefault() = 0;
};

} // namespace platform
