#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <vector>

#include "ui/Control.h"

// What a tree's owner keeps on a node; the tree frees it with the node.
class TTreeNodeData {
public:
  virtual ~TTreeNodeData() = default;
};

struct TTreeNode {
  HTREEITEM Item = nullptr;
  TTreeNode* Parent = nullptr; // nullptr for a top-level node
  std::unique_ptr<TTreeNodeData> Data;
  bool Initialized = false;
  bool HasChildren = false; // shows an expand button
  bool ChildrenRead = false;
  bool HasCheckBox = false;
  bool Checked = false;
};

// What the owner reports when a node is first needed.
struct TNodeInit {
  bool HasChildren = false;
  bool HasCheckBox = false;
  bool Checked = false;
  int OverlayImage = 0; // 1-based overlay image of the image list; 0 for none
};

// A tree over SysTreeView32: two-state check boxes where the owner wants them, nodes initialised
// when first shown, children read when a node is first expanded, names drawn by the owner.
class TCheckTree : public TControl {
public:
  TCheckTree(TContainer& parent, int left, int top, int width, int height, int itemHeight);
  ~TCheckTree() override;

  std::function<void(TTreeNode& node, TNodeInit& init)> OnInitNode;
  // Adds the node's children with AddChild; the count is 0 when there are none.
  std::function<void(TTreeNode& node)> OnInitChildren;
  std::function<int(const TTreeNode& a, const TTreeNode& b)> OnCompareNodes;
  // After the user changed a node's check box, by mouse or keyboard.
  std::function<void(TTreeNode& node)> OnChecked;
  std::function<int(const TTreeNode& node, bool expanded)> OnGetImageIndex;
  // The text the control keeps for the node (for its own measures); drawn by OnDrawNode.
  std::function<std::wstring(const TTreeNode& node)> OnGetText;
  // Draws the node's name; content is the row right of its icon up to NameRight.
  std::function<void(HDC dc, const TTreeNode& node, const RECT& content)> OnDrawNode;

  int NameRight = 0; // where the names end, in client pixels

  TTreeNode& AddChild(TTreeNode* parent, std::unique_ptr<TTreeNodeData> data);
  std::vector<TTreeNode*> Children(const TTreeNode* parent) const; // in the shown order
  void SortChildren(const TTreeNode* parent, bool descending);
  // Every list of children read so far, the top level too.
  void SortTree(bool descending);
  void SetChecked(TTreeNode& node, bool checked); // raises no event
  bool CheckedShown(const TTreeNode& node) const; // the box as the control shows it
  void Initialize(TTreeNode& node);               // what the control does when it needs it
  bool Expand(TTreeNode& node);
  bool Expanded(const TTreeNode& node) const;
  bool HasExpandButton(const TTreeNode& node) const;
  void EnsureVisible(const TTreeNode& node);
  TTreeNode* FocusedNode() const;
  RECT NodeRect(const TTreeNode& node, bool nameOnly) const;
  void SetImageList(HIMAGELIST images);

  LRESULT HandleNotify(NMHDR* header) override;

protected:
  LRESULT SubclassProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  static TTreeNode* NodeOf(LPARAM param) { return reinterpret_cast<TTreeNode*>(param); }
  TTreeNode* NodeAt(HTREEITEM item) const;
  void SetState(const TTreeNode& node, UINT state, UINT mask);
  void SetChildrenShown(const TTreeNode& node, bool hasChildren);
  LRESULT CustomDraw(NMTVCUSTOMDRAW* draw);
  bool ItemExpanding(TTreeNode& node);
  void ToggleByUser(TTreeNode& node);
  static int CALLBACK CompareForSort(LPARAM a, LPARAM b, LPARAM tree);

  std::vector<std::unique_ptr<TTreeNode>> FNodes;
  HIMAGELIST FStateImages = nullptr; // owned
};

// A header control with columns whose left clicks the owner hears of.
class THeader : public TControl {
public:
  THeader(TContainer& parent, int left, int top, int width, int height);
  void AddColumn(const std::string& utf8Caption, int width);
  int ColumnRight(int column) const;
  enum class TGlyph { None, Up, Down };
  void SetSortGlyph(int column, TGlyph glyph);
  std::function<void(int column)> OnColumnLeftClick;

  LRESULT HandleNotify(NMHDR* header) override;
};
