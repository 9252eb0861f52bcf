#pragma once

// The nodes of a tree and where they lie, with no window behind them: a node store with
// per-node data, nodes initialised when first used, children read on first expansion,
// check boxes, stable sorts, per-node heights, the rows of a viewport and their hit test.
// The window that paints it lives in the toolkit.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What an owner keeps on a node; freed with the node.
class TTreeNodeData {
public:
  virtual ~TTreeNodeData() = default;
};

enum class TCheckType { None, CheckBox };
enum class TCheckState { Unchecked, Checked };
enum class TSortDirection { Ascending, Descending };
enum class TImageKind { Normal, Selected, Overlay, State };

// What a node's initialisation reports.
struct TNodeInitStates {
  bool HasChildren = false; // shows an expand button and can be expanded
};

class TTreeModel;

class TTreeNode {
public:
  TTreeNode() = default;
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  // nullptr for a top-level node.
  TTreeNode* Parent() const;
  unsigned Index() const { return FIndex; } // among its siblings, from 0
  unsigned ChildCount() const { return static_cast<unsigned>(FChildren.size()); }
  TTreeNode* Child(unsigned index) const { return FChildren[index].get(); }
  int Level() const; // 0 for a top-level node
  int Height() const { return FHeight; }
  bool Initialized() const { return FInitialized; }
  bool HasChildren() const { return FHasChildren; }
  bool ChildrenInitialized() const { return FChildrenInitialized; }
  bool Expanded() const { return FExpanded; }
  TCheckType CheckType() const { return FCheckType; }
  TCheckState CheckState() const { return FCheckState; }
  TTreeNodeData* Data() const { return FData.get(); }

private:
  friend class TTreeModel;
  TTreeNode* FParent = nullptr; // the model's root for a top-level node
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
  std::unique_ptr<TTreeNodeData> FData;
  unsigned FIndex = 0;
  int FHeight = 0;
  int FTotalHeight = 0; // its own height and, while expanded, its children's totals
  TCheckType FCheckType = TCheckType::None;
  TCheckState FCheckState = TCheckState::Unchecked;
  bool FInitialized = false;
  bool FHasChildren = false;
  bool FChildrenInitialized = false;
  bool FExpanded = false;
  // Where each child starts below this node's own row, and where the last one ends;
  // rebuilt on demand after the children or their heights change.
  mutable std::vector<int> FChildTops;
  mutable bool FChildTopsValid = false;
};

// The header's one column and its sort state.
struct TTreeHeader {
  int MainColumn = 0;
  int SortColumn = -1; // none
  TSortDirection SortDirection = TSortDirection::Ascending;
  int ColumnWidth = 200;
};

// The part of the tree a window shows, in pixels.
struct TViewport {
  int OffsetX = 0; // how far the rows are scrolled left
  int OffsetY = 0; // how far they are scrolled up
  int Width = 0;
  int Height = 0;
};

// One row of a viewport, in the viewport's coordinates. A slot that the node lacks is -1.
struct TRowLayout {
  TTreeNode* Node = nullptr;
  int Top = 0;
  int Height = 0;
  int Level = 0;
  int CellLeft = 0;    // the column's cell
  int CellRight = 0;   //
  int ButtonLeft = 0;  // the node's own indentation slot, Indent wide: lines and button
  int CheckLeft = -1;  // the check box slot
  int ImageLeft = -1;  // the image slot
  int ContentLeft = 0; // the content rectangle, up to CellRight
};

enum class THitPart { Nowhere, Indent, Button, CheckBox, Image, Content };

struct THit {
  TTreeNode* Node = nullptr;
  THitPart Part = THitPart::Nowhere;
};

// The keys the tree answers.
enum class TTreeKey {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Expand,
  Collapse,
  Toggle
};

class TTreeModel {
public:
  TTreeModel();
  ~TTreeModel();
  TTreeModel(const TTreeModel&) = delete;
  TTreeModel& operator=(const TTreeModel&) = delete;

  // Once per node, before the node is first shown or otherwise used; parent is nullptr
  // for a top-level node.
  std::function<void(TTreeNode* parent, TTreeNode& node, TNodeInitStates& states)> OnInitNode;
  // When a node with children is expanded for the first time; childCount holds the node's
  // present child count. A count of 0 removes its children and its button.
  std::function<void(TTreeNode& node, unsigned& childCount)> OnInitChildren;
  std::function<int(const TTreeNode& node1, const TTreeNode& node2, int column)> OnCompareNodes;
  // After the user changed a node's check state, by mouse or keyboard; never after a
  // direct write.
  std::function<void(TTreeNode& node)> OnChecked;
  // The nodes, their order, their states or the header changed: a view shows them anew.
  std::function<void()> OnChanged;
  // Makes the data that every new node gets.
  std::function<std::unique_ptr<TTreeNodeData>()> NewNodeData;

  int DefaultNodeHeight = 18; // the height of nodes made from now on
  int Indent = 18;
  int Margin = 4;
  int TextMargin = 4;
  int CheckSlotWidth = 18;
  int ImageSlotWidth = 18;
  bool HasImages = false; // every row then keeps a slot for its image
  TTreeHeader Header;

  // --- nodes; a parent of nullptr means the top level ----------------------------------
  unsigned RootNodeCount() const { return ChildCount(nullptr); }
  void SetRootNodeCount(unsigned count) { SetChildCount(nullptr, count); }
  unsigned ChildCount(const TTreeNode* parent) const;
  TTreeNode* Child(const TTreeNode* parent, unsigned index) const;
  // Adds or removes nodes at the end of the parent's children.
  void SetChildCount(TTreeNode* parent, unsigned count);
  // A new, uninitialised node after the parent's last child.
  TTreeNode& AddChild(TTreeNode* parent);
  void SetNodeHeight(TTreeNode& node, int height);
  // What the initialisation reported; a node with children may be expanded.
  void SetHasChildren(TTreeNode& node, bool hasChildren);

  void InitializeNode(TTreeNode& node);

  // Reads the children on the first expansion; false when the node has none to show.
  bool Expand(TTreeNode& node);
  void Collapse(TTreeNode& node);
  bool ToggleExpanded(TTreeNode& node);

  // Direct writes: no event.
  void SetCheckType(TTreeNode& node, TCheckType type);
  void SetCheckState(TTreeNode& node, TCheckState state);
  // The user's change: the box flips and OnChecked follows. False for a node without box.
  bool ToggleCheckByUser(TTreeNode& node);

  // Stable sorts that initialise no node; descending orders by the reversed comparison.
  void Sort(TTreeNode* parent, int column, TSortDirection direction);
  // The top level and every list of children read so far, shown or not.
  void SortTree(int column, TSortDirection direction);

  TTreeNode* FocusedNode() const { return FFocused; }
  int FocusedColumn() const { return FFocused ? Header.MainColumn : -1; }
  void SetFocusedNode(TTreeNode* node); // initialises it

  // --- layout ---------------------------------------------------------------------
  int TotalHeight() const; // of every shown row
  // Shown: every ancestor expanded.
  bool IsVisible(const TTreeNode& node) const;
  // The top of a shown node's row, from the top of the first row.
  int NodeTop(const TTreeNode& node) const;
  // The shown node whose row holds y (from the top of the first row), or nullptr.
  TTreeNode* NodeAtY(int y, int* nodeTop = nullptr) const;
  TTreeNode* FirstVisible() const;
  TTreeNode* LastVisible() const;
  TTreeNode* NextVisible(const TTreeNode& node) const;
  TTreeNode* PreviousVisible(const TTreeNode& node) const;

  TRowLayout RowLayout(TTreeNode& node, const TViewport& view) const;
  // The rows a viewport shows, top to bottom, each node initialised first. Only those
  // rows are touched.
  void VisibleRows(const TViewport& view, std::vector<TRowLayout>& rows);
  THit HitTest(const TViewport& view, int x, int y);

  // Where the viewport must be scrolled (its OffsetY) to show the node's whole row.
  int OffsetToShow(const TTreeNode& node, const TViewport& view) const;
  // After an expansion: as much of the node's children as fits, the node itself kept.
  int OffsetToShowChildren(const TTreeNode& node, const TViewport& view) const;

  // Moves the focus, expands, collapses or toggles the focused node's box; pageHeight
  // is how far PageUp and PageDown go. False when nothing changed.
  bool HandleKey(TTreeKey key, int pageHeight);

private:
  TTreeNode* Resolve(const TTreeNode* parent) const;
  const std::vector<int>& ChildTops(const TTreeNode& parent) const;
  void AdjustTotals(TTreeNode& node, int delta);
  void RemoveLastChildren(TTreeNode& parent, unsigned keep);
  void SortChildren(TTreeNode& parent, int column, TSortDirection direction);
  void SortBranch(TTreeNode& parent, int column, TSortDirection direction);
  void Changed();

  mutable TTreeNode FRoot; // the invisible parent of the top-level nodes
  TTreeNode* FFocused = nullptr;
  int FInitializing = 0; // check writes of a node being initialised need no new paint
};
