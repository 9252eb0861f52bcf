#pragma once

#include <memory>
#include <string>

#include "filepicker/ShellTree.h"
#include "ui/Form.h"
#include "ui/StdControls.h"
#include "ui/VirtualDrawTree.h"

// Set by the main window; the picker skips a call that is not set.
extern TFilePathEvent OnHideFile;   // after a node's box became checked
extern TFilePathEvent OnUnhideFile; // after a node's box became unchecked
extern TFilePathQuery OnIsFileHidden;

// The file picker: drives, folders and files with a check box on every folder and
// file; a check hides the entry, an uncheck unhides it, through the callbacks.
class TDrawTreeForm : public TForm {
public:
  // Over the real file system and shell.
  explicit TDrawTreeForm(TForm& owner);
  TDrawTreeForm(TForm& owner, const TPickerPlatform& system);
  ~TDrawTreeForm() override;

  std::unique_ptr<TVirtualDrawTree> VDT1;
  std::unique_ptr<TButton> BtnSelFiles;
  HIMAGELIST SystemImages = nullptr;      // the system's list: shared, never freed here
  std::unique_ptr<TShellTree> FShellTree; // the tree's rules

  void FormCreate();
  void VDT1DrawNode(const TPaintInfo& info);
  void VDT1GetNodeWidth(HDC canvas, TTreeNode& node, int column, int& nodeWidth);
  void VDT1GetImageIndex(TTreeNode& node, TImageKind kind, int column, bool& ghosted,
                         int& imageIndex);

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  TPickerPlatform FSystem;
};
