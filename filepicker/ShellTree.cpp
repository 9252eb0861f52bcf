#include "filepicker/ShellTree.h"

namespace {

// A directory search that skips what its attribute mask does not let through, and ends
// at once when nothing passes.
class TMaskedSearch {
public:
  TMaskedSearch(platform::IFileSystem& files, const std::string& pattern, std::uint32_t mask)
      : FMask(mask), FSearch(files.FindFirst(pattern, FEntry)) {
    if (FSearch && !PassesAttributeMask(FEntry.Attributes, FMask) && !Next())
      FSearch.reset();
  }
  bool Found() const { return FSearch != nullptr; }
  const platform::TFoundEntry& Entry() const { return FEntry; }
  bool Next() {
    while (FSearch->Next(FEntry))
      if (PassesAttributeMask(FEntry.Attributes, FMask))
        return true;
    return false;
  }

private:
  std::uint32_t FMask;
  platform::TFoundEntry FEntry;
  std::unique_ptr<platform::IDirectorySearch> FSearch;
};

// The hourglass while a folder is read; the default cursor on the way out, whatever
// cursor was there before.
class TBusyCursor {
public:
  explicit TBusyCursor(platform::IScreenCursor& cursor) : FCursor(cursor) {
    FCursor.SetHourGlass();
  }
  ~TBusyCursor() { FCursor.SetDefault(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
  platform::IScreenCursor& FCursor;
};

bool HasWildcard(const std::string& name) {
  return name.find_first_of("?*") != std::string::npos;
}

} // namespace

std::string EntryPathName(const platform::TFoundEntry& entry) {
  if (entry.NameIsExact && !HasWildcard(entry.Name))
    return entry.Name;
  if (!HasWildcard(entry.ShortName))
    return entry.ShortName;
  return {};
}

TShellTree::TShellTree(TTreeModel& tree, const TPickerPlatform& system,
                       const TPickerCallbacks& callbacks)
    : FTree(tree), FSystem(system), FCallbacks(callbacks) {
  FTree.OnInitNode = [this](TTreeNode* parent, TTreeNode& node, TNodeInitStates& states) {
    InitNode(parent, node, states);
  };
  FTree.OnInitChildren = [this](TTreeNode& node, unsigned& count) { InitChildren(node, count); };
  FTree.OnCompareNodes = [this](const TTreeNode& node1, const TTreeNode& node2, int) {
    return CompareNodes(node1, node2);
  };
  FTree.OnChecked = [this](TTreeNode& node) { Checked(node); };
}

TShellObjectData& TShellTree::DataOf(const TTreeNode& node) {
  return static_cast<TShellObjectData&>(*node.Data());
}

void TShellTree::CreateDriveNodes() {
  FTree.NewNodeData = [] { return std::make_unique<TShellObjectData>(); };
  FTree.SetRootNodeCount(static_cast<unsigned>(CountDrives(FSystem.Files.LogicalDrives())));
  FTree.DefaultNodeHeight = 20; // the drive rows keep the height they were made with
  FDriveStrings = FSystem.Files.LogicalDriveStrings();
  // Bound now: a sort renumbers the drive nodes, so a drive taken by its index when the
  // node is first shown could show twice and another not at all.
  for (unsigned i = 0; i < FTree.RootNodeCount(); ++i)
    DataOf(*FTree.Child(nullptr, i)).Path = GetDriveString(static_cast<int>(i));
}

std::string TShellTree::GetDriveString(int index) const {
  return ::GetDriveString(FDriveStrings, index);
}

std::uint32_t TShellTree::GetShellAttributes(const std::string& path) {
  return FSystem.Shell.ShellAttributes(path, ShellAttributeMask);
}

bool TShellTree::HasChildren(const std::string& folder) {
  TMaskedSearch search(FSystem.Files, AddBackslash(folder, FSystem.CodePage) + "*.*",
                       SearchFilesOnly);
  return search.Found();
}

int TShellTree::GetIconIndex(const std::string& path, unsigned flags) {
  return FSystem.Shell.IconIndex(path, flags);
}

void TShellTree::GetIconIndices(const std::string& path, int& openIndex, int& closedIndex) {
  closedIndex = GetIconIndex(path, ClosedIconFlags);
  openIndex = GetIconIndex(path, OpenIconFlags);
}

void TShellTree::InitNode(TTreeNode* parent, TTreeNode& node, TNodeInitStates& states) {
  TShellObjectData& data = DataOf(node);
  if (!parent) {
    data.DisplayName = data.Path;
  } else {
    FTree.SetCheckType(node, TCheckType::CheckBox);
    data.DisplayName = NodeDisplayName(data.Path, FSystem.CodePage);
    if (!data.PathNamesEntry) {
      data.OpenIconIndex = data.ClosedIconIndex = -1;
      return; // no expand button either: its folder cannot be searched by its path
    }
    if (FCallbacks.OnIsFileHidden && FCallbacks.OnIsFileHidden(data.Path))
      FTree.SetCheckState(node, TCheckState::Checked); // no event, no hide call
  }
  // Looked up here rather than when the folder is read: only shown nodes need them.
  GetIconIndices(data.Path, data.OpenIconIndex, data.ClosedIconIndex);
  if (ShouldAskShellAttributes(DriveTypeOf(FSystem.Files.DriveType(data.Path)), data.Path,
                               FSystem.CodePage))
    data.ShellAttributes = GetShellAttributes(data.Path);
  states.HasChildren =
      NodeHasChildren(data.ShellAttributes, [&] { return HasChildren(data.Path); });
}

void TShellTree::InitChildren(TTreeNode& node, unsigned& childCount) {
  const std::string folder = AddBackslash(DataOf(node).Path, FSystem.CodePage);
  TMaskedSearch search(FSystem.Files, folder + "*.*", SearchEveryEntry);
  if (!search.Found())
    return;
  TBusyCursor busy(FSystem.Cursor);
  // One binding for the whole folder: each entry is then parsed against it.
  std::unique_ptr<platform::IFolderAttributes> folderAttributes =
      FSystem.Shell.BindFolder(DataOf(node).Path);
  do {
    const platform::TFoundEntry& entry = search.Entry();
    if (entry.Name == "." || entry.Name == "..")
      continue;
    TShellObjectData& child = DataOf(FTree.AddChild(&node));
    const std::string name = EntryPathName(entry);
    if (name != entry.Name)
      child.TrueName = entry.WideName;
    if (name.empty()) {
      child.Path = folder + entry.Name;
      child.PathNamesEntry = false;
      // The search's folder bit in place of the shell's, which cannot be asked.
      child.ShellAttributes = (entry.Attributes & FileAttributeFolder) ? SfgaoFolder : 0;
      continue;
    }
    child.Path = folder + name;
    child.ShellAttributes = folderAttributes ? folderAttributes->Of(name, ShellAttributeMask)
                                             : GetShellAttributes(child.Path);
  } while (search.Next());
  childCount = node.ChildCount();
  if (childCount > 0)
    FTree.Sort(&node, 0, FTree.Header.SortDirection);
}

int TShellTree::CompareNodes(const TTreeNode& node1, const TTreeNode& node2) const {
  const TShellObjectData& a = DataOf(node1);
  const TShellObjectData& b = DataOf(node2);
  return ::CompareNodes(a.Path, a.ShellAttributes, b.Path, b.ShellAttributes);
}

void TShellTree::HeaderClick(int column, bool leftButton) {
  if (column != FTree.Header.MainColumn || !ClickHeader(FTree.Header, column, leftButton))
    return;
  FTree.SortTree(FTree.Header.SortColumn, FTree.Header.SortDirection);
}

void TShellTree::Checked(TTreeNode& node) {
  if (!node.Data())
    return;
  if (!DataOf(node).PathNamesEntry) {
    FTree.SetCheckState(node, TCheckState::Unchecked); // nothing was hidden
    return;
  }
  const std::string& path = DataOf(node).Path;
  if (node.CheckState() == TCheckState::Checked) {
    if (FCallbacks.OnHideFile)
      FCallbacks.OnHideFile(path);
  } else if (FCallbacks.OnUnhideFile) {
    FCallbacks.OnUnhideFile(path);
  }
}

std::string TShellTree::NodeWidthText(const TTreeNode& node) const {
  const std::string& path = DataOf(node).Path;
  return node.Parent() ? NodeDisplayName(path, FSystem.CodePage) : path;
}

int TShellTree::ImageIndex(const TTreeNode& node, TImageKind kind) const {
  const TShellObjectData& data = DataOf(node);
  switch (kind) {
  case TImageKind::Normal:
  case TImageKind::Selected:
    return node.Expanded() ? data.OpenIconIndex : data.ClosedIconIndex;
  case TImageKind::Overlay:
    return OverlayIndex(data.ShellAttributes);
  case TImageKind::State:
    break;
  }
  return -1;
}
