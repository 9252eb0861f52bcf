#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "filepicker/PickerRules.h"
#include "platform/win32/Win32Platform.h"
#include "ui/Form.h"
#include "ui/StdControls.h"
#include "ui/TreeView.h"

// Paths are 8-bit text in the system code page.
using TFilePathEvent = std::function<void(const std::string& path)>;
using TFilePathQuery = std::function<bool(const std::string& path)>;

// Set by the main window; the picker skips a call that is not set.
extern TFilePathEvent OnHideFile;   // after a node's box became checked
extern TFilePathEvent OnUnhideFile; // after a node's box became unchecked
extern TFilePathQuery OnIsFileHidden;

// The data of one node of the picker.
struct TShellObjectData : TTreeNodeData {
  std::string Path;
  std::string DisplayName;
  std::uint32_t ShellAttributes = 0; // 0 until asked
  int OpenIconIndex = -1;
  int ClosedIconIndex = -1;
};

// The file picker: drives, folders and files with a check box on every folder and
// file; a check hides the entry, an uncheck unhides it, through the callbacks.
class TDrawTreeForm : public TForm {
public:
  explicit TDrawTreeForm(TForm& owner);
  ~TDrawTreeForm() override;

  std::unique_ptr<THeader> Header;
  std::unique_ptr<TCheckTree> VDT1;
  std::unique_ptr<TButton> BtnSelFiles;
  HIMAGELIST SystemImages = nullptr; // the system's list: shared, never freed here
  std::string FDriveStrings;
  TSortState FSort;

  void FormCreate();
  std::string GetDriveString(int index) const;
  void VDT1InitNode(TTreeNode& node, TNodeInit& init);
  void VDT1InitChildren(TTreeNode& node);
  int VDT1CompareNodes(const TTreeNode& node1, const TTreeNode& node2) const;
  void VDT1HeaderClick(int column, bool leftButton);
  void VDT1Checked(TTreeNode& node);
  void VDT1DrawNode(HDC dc, const TTreeNode& node, const RECT& content);
  int VDT1GetNodeWidth(HDC dc, const TTreeNode& node) const;
  int VDT1GetImageIndex(const TTreeNode& node, bool expanded) const;

  static TShellObjectData& DataOf(const TTreeNode& node);

private:
  platform::TWin32CodePage FCodePage;
};

// Shell attribute bits of a path (the bits of ShellAttributeMask that hold); 0 when
// the shell cannot parse it.
std::uint32_t GetShellAttributes(const std::string& path);
// Whether the folder holds at least one entry that is not a folder.
bool HasChildren(const std::string& folder, const platform::ICodePage& codePage);
int GetIconIndex(const std::string& path, unsigned flags);
void GetIconIndices(const std::string& path, int& openIndex, int& closedIndex);
