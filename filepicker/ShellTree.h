#pragma once

// The file picker's tree of drives, folders and files: what it does when the tree asks
// it to initialise a node, read a folder, compare two nodes, and when the user clicks the
// header or changes a check box. Portable: the file system and the shell come in as
// platform interfaces.

#include <cstdint>
#include <functional>
#include <string>

#include "filepicker/PickerRules.h"
#include "filepicker/TreeModel.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"

// Paths are 8-bit text in the system code page.
using TFilePathEvent = std::function<void(const std::string& path)>;
using TFilePathQuery = std::function<bool(const std::string& path)>;

// The main window's callbacks, read at each call; an unset one is skipped.
struct TPickerCallbacks {
  const TFilePathEvent& OnHideFile;   // after a node's box became checked
  const TFilePathEvent& OnUnhideFile; // after it became unchecked
  const TFilePathQuery& OnIsFileHidden;
};

struct TPickerPlatform {
  platform::IFileSystem& Files;
  platform::IShellInfo& Shell;
  platform::IScreenCursor& Cursor;
  const platform::ICodePage& CodePage;
};

// The data of one node, made with the node.
struct TShellObjectData : TTreeNodeData {
  std::string Path;
  std::string DisplayName;
  std::uint32_t ShellAttributes = 0; // 0 until asked
  int OpenIconIndex = 0;
  int ClosedIconIndex = 0;
  // The entry's own name where its 8-bit name does not spell it, shown in place of
  // DisplayName; Path then holds its short name. Empty otherwise.
  std::wstring TrueName;
  // False when no 8-bit path names the entry: Path then serves its place in the order
  // only, nothing is asked or done by it, and its box never stays checked.
  bool PathNamesEntry = true;
};

// The name by which a path names a found entry: its 8-bit name where that spells it,
// else the short name that the volume keeps for it; empty when neither does. A "?" or
// "*" is never part of a name: it is the substitute for a character the code page lacks.
std::string EntryPathName(const platform::TFoundEntry& entry);

// Icon flags of the shell-info query: the system's small icons, closed and open.
constexpr unsigned ClosedIconFlags = 0x4001;
constexpr unsigned OpenIconFlags = 0x4003;

class TShellTree {
public:
  // Takes over the tree's node events.
  TShellTree(TTreeModel& tree, const TPickerPlatform& system, const TPickerCallbacks& callbacks);

  // The form's creation: node data, one node per drive (each bound to its drive), the
  // height of the nodes made later, the drive strings.
  void CreateDriveNodes();

  std::string GetDriveString(int index) const;
  std::uint32_t GetShellAttributes(const std::string& path);
  // Whether the folder holds at least one entry that is not a folder.
  bool HasChildren(const std::string& folder);
  int GetIconIndex(const std::string& path, unsigned flags);
  void GetIconIndices(const std::string& path, int& openIndex, int& closedIndex);

  void InitNode(TTreeNode* parent, TTreeNode& node, TNodeInitStates& states);
  void InitChildren(TTreeNode& node, unsigned& childCount);
  int CompareNodes(const TTreeNode& node1, const TTreeNode& node2) const;
  void HeaderClick(int column, bool leftButton);
  void Checked(TTreeNode& node);

  // What the painting needs: the text a node's width is measured on, and its images.
  std::string NodeWidthText(const TTreeNode& node) const;
  int ImageIndex(const TTreeNode& node, TImageKind kind) const;

  static TShellObjectData& DataOf(const TTreeNode& node);

  std::string FDriveStrings;

private:
  TTreeModel& FTree;
  TPickerPlatform FSystem;
  TPickerCallbacks FCallbacks;
};
