#pragma once

// Drives, folders and files with the shell's view of them, answering at once and
// writing down what is asked.

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/FileSystem.h"

namespace fake {

constexpr std::uint32_t Folder = 0x10; // FILE_ATTRIBUTE_DIRECTORY
constexpr std::uint32_t Hidden = 0x02;
constexpr std::uint32_t System = 0x04;
constexpr std::uint32_t Archive = 0x20;
constexpr std::uint32_t ShellFolder = 0x20000000u | 0x40000000u; // folder, file system
constexpr std::uint32_t ShellSubfolders = 0x80000000u;
constexpr std::uint32_t ShellFile = 0x40000000u;

class TFileSystem : public platform::IFileSystem,
                    public platform::IShellInfo,
                    public platform::IScreenCursor {
public:
  // A drive with its root listing; type is the system's number (2 removable, 3 fixed,
  // 5 optical).
  void AddDrive(char letter, unsigned type, std::uint32_t shellAttributes) {
    std::string root = std::string(1, letter) + ":\\";
    FDrives[letter] = type;
    FListings[root];
    Describe(root, shellAttributes);
  }

  // An entry of a folder, the folder given with its final separator. A folder entry
  // gets a listing of its own that starts with "." and "..".
  void Add(const std::string& folder, const std::string& name, std::uint32_t attributes,
           std::uint32_t shellAttributes) {
    AddFound(folder, {name, attributes}, name, shellAttributes);
  }

  // An entry whose name the code page cannot spell: the search gives it as name, with
  // its substitutes, beside its own wide name and the short name that the volume keeps
  // for it, if any. Only the short name reaches it by path.
  void AddUnspelled(const std::string& folder, const std::wstring& wideName,
                    const std::string& name, const std::string& shortName, std::uint32_t attributes,
                    std::uint32_t shellAttributes) {
    AddFound(folder, {name, attributes, false, shortName, wideName}, shortName, shellAttributes);
  }

  // An entry as the search gives it; the path by which the rest of the double knows it
  // ends in pathName, and none when that is empty.
  void AddFound(const std::string& folder, const platform::TFoundEntry& entry,
                const std::string& pathName, std::uint32_t shellAttributes) {
    FListings[folder].push_back(entry);
    if (pathName.empty())
      return;
    Describe(folder + pathName, shellAttributes);
    if (entry.Attributes & Folder)
      FListings[folder + pathName + "\\"] = {{".", Folder}, {"..", Folder}};
  }

  // --- IFileSystem ---
  std::unique_ptr<platform::IDirectorySearch> FindFirst(const std::string& pattern,
                                                        platform::TFoundEntry& first) override {
    if (Recording)
      Searches.push_back(pattern);
    const std::string suffix = "*.*";
    if (pattern.size() < suffix.size() ||
        pattern.compare(pattern.size() - suffix.size(), suffix.size(), suffix) != 0)
      return nullptr;
    std::string folder = pattern.substr(0, pattern.size() - suffix.size());
    auto listing = FListings.find(folder);
    if (listing == FListings.end() || listing->second.empty() || FailingFolders.count(folder))
      return nullptr;
    auto search = std::make_unique<TSearch>(*this, listing->second);
    search->Next(first);
    return search;
  }
  std::uint32_t LogicalDrives() override {
    std::uint32_t mask = ExtraDriveBits;
    for (const auto& [letter, type] : FDrives)
      mask |= 1u << (letter - 'A');
    return mask;
  }
  std::string LogicalDriveStrings() override {
    std::string strings;
    for (const auto& [letter, type] : FDrives)
      strings += std::string(1, letter) + ":\\" + '\0';
    return strings + '\0';
  }
  unsigned DriveType(const std::string& path) override {
    auto drive = path.empty() ? FDrives.end() : FDrives.find(path[0]);
    return drive == FDrives.end() ? 1 : drive->second; // 1: no such root
  }

  // --- IShellInfo ---
  std::uint32_t ShellAttributes(const std::string& path, std::uint32_t requested) override {
    if (Recording)
      DesktopParses.push_back(path);
    return AttributesOf(path) & requested;
  }
  std::unique_ptr<platform::IFolderAttributes> BindFolder(const std::string& folder) override {
    if (Recording)
      FolderBinds.push_back(folder);
    if (UnboundFolders.count(folder))
      return nullptr;
    // Only a drive's root ends in its separator; a folder's last byte may be the second
    // byte of a double-byte character.
    bool root = folder.size() == 3 && folder[1] == ':';
    std::string prefix = root ? folder : folder + "\\";
    return std::make_unique<TFolder>(*this, prefix);
  }
  int IconIndex(const std::string& path, unsigned flags) override {
    if (Recording)
      IconLookups.push_back(path);
    auto icon = FIcons.find(path);
    if (icon == FIcons.end())
      return -1;
    return (flags & 0x2) ? icon->second + 1 : icon->second;
  }
  std::uintptr_t SmallImageList() override { return 0x1234; }

  // --- IScreenCursor ---
  void SetHourGlass() override { Cursor.push_back("hourglass"); }
  void SetDefault() override { Cursor.push_back("default"); }

  // The closed icon a path was given (its open icon is one more).
  int ClosedIconOf(const std::string& path) const { return FIcons.at(path); }

  bool Recording = true;            // benchmarks measure without the record
  std::uint32_t ExtraDriveBits = 0; // mask bits without a drive behind them
  std::set<std::string> UnboundFolders;
  std::set<std::string> FailingFolders; // their search fails, given with the separator
  std::vector<std::string> Searches;
  std::vector<std::string> DesktopParses;
  std::vector<std::string> FolderBinds;
  std::vector<std::string> FolderParses;
  std::vector<std::string> IconLookups;
  std::vector<std::string> Cursor;
  int OpenSearches = 0;

private:
  using TListing = std::vector<platform::TFoundEntry>;

  class TSearch : public platform::IDirectorySearch {
  public:
    TSearch(TFileSystem& owner, const TListing& listing) : FOwner(owner), FListing(listing) {
      ++FOwner.OpenSearches;
    }
    ~TSearch() override { --FOwner.OpenSearches; }
    bool Next(platform::TFoundEntry& entry) override {
      if (FAt >= FListing.size())
        return false;
      entry = FListing[FAt++];
      return true;
    }

  private:
    TFileSystem& FOwner;
    const TListing& FListing;
    std::size_t FAt = 0;
  };

  class TFolder : public platform::IFolderAttributes {
  public:
    TFolder(TFileSystem& owner, std::string prefix) : FOwner(owner), FPrefix(std::move(prefix)) {}
    std::uint32_t Of(const std::string& name, std::uint32_t requested) override {
      if (FOwner.Recording)
        FOwner.FolderParses.push_back(FPrefix + name);
      return FOwner.AttributesOf(FPrefix + name) & requested;
    }

  private:
    TFileSystem& FOwner;
    std::string FPrefix;
  };

  void Describe(const std::string& path, std::uint32_t shellAttributes) {
    int icon = 10 + 2 * static_cast<int>(FIcons.size());
    FAttributes[path] = shellAttributes;
    FIcons[path] = icon;
  }
  std::uint32_t AttributesOf(const std::string& path) const {
    auto found = FAttributes.find(path);
    return found == FAttributes.end() ? 0 : found->second; // a failed parse
  }

  std::map<char, unsigned> FDrives;
  std::map<std::string, TListing> FListings;
  std::unordered_map<std::string, std::uint32_t> FAttributes;
  std::unordered_map<std::string, int> FIcons;
};

} // namespace fake
