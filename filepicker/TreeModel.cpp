/*
 * Keeps a tree of nodes under a hidden root and works out which row lies where, which nodes are
 * shown and what a key or click does. Nodes are filled in late: InitializeNode asks the owner
 * about a node when it is first needed, and Expand asks for its children once. Each node stores
 * the height of its shown branch; changes pass up through AdjustTotals, and ChildTops turns the
 * totals into cached positions for NodeTop and NodeAtY. OnChanged reports changes, but check box
 * changes made while a node is being initialised stay silent.
 */
#include "filepicker/TreeModel.h"

#include <algorithm>

TTreeNode* TTreeNode::Parent() const {
  // A node directly under the hidden root reports no parent, so callers never get hold of the
  // root.
  return FParent && FParent->FParent ? FParent : nullptr;
}

int TTreeNode::Level() const {
  int level = 0;
  for (const TTreeNode* node = Parent(); node; node = node->Parent())
    ++level;
  return level;
}

TTreeModel::TTreeModel() {
  // The root is permanently open and counts as filled, so heights of top-level nodes reach its
  // total and no handler is asked about it.
  FRoot.FExpanded = true;
  FRoot.FInitialized = true;
  FRoot.FHasChildren = true;
  FRoot.FChildrenInitialized = true;
}

TTreeModel::~TTreeModel() = default;

TTreeNode* TTreeModel::Resolve(const TTreeNode* parent) const {
  return parent ? const_cast<TTreeNode*>(parent) : &FRoot;
}

void TTreeModel::Changed() {
  if (OnChanged)
    OnChanged();
}

unsigned TTreeModel::ChildCount(const TTreeNode* parent) const {
  return Resolve(parent)->ChildCount();
}

TTreeNode* TTreeModel::Child(const TTreeNode* parent, unsigned index) const {
  TTreeNode* owner = Resolve(parent);
  return index < owner->ChildCount() ? owner->Child(index) : nullptr;
}

// The node's own total changes by delta; so does every ancestor's that shows it.
void TTreeModel::AdjustTotals(TTreeNode& node, int delta) {
  // Climbs until a collapsed parent hides the change, since the total of a collapsed node is its
  // own height alone. The first node is changed unconditionally, so callers that add or remove
  // children check that the node is expanded first.
  for (TTreeNode* at = &node; at && delta != 0; at = at->FParent) {
    at->FTotalHeight += delta;
    if (!at->FParent)
      break;
    // Cleared even for a collapsed parent: its cached child positions are stale although its own
    // total stays the same.
    at->FParent->FChildTopsValid = false;
    if (!at->FParent->FExpanded)
      break;
  }
}

TTreeNode& TTreeModel::AddChild(TTreeNode* parent) {
  TTreeNode* owner = Resolve(parent);
  auto node = std::make_unique<TTreeNode>();
  node->FParent = owner;
  node->FIndex = owner->ChildCount();
  node->FHeight = DefaultNodeHeight;
  node->FTotalHeight = DefaultNodeHeight;
  // Data is made before the node is returned, so a caller can fill it at once, provided
  // NewNodeData was set beforehand.
  if (NewNodeData)
    node->FData = NewNodeData();
  TTreeNode& added = *node;
  owner->FChildren.push_back(std::move(node));
  owner->FChildTopsValid = false;
  // Under a collapsed owner the height is left out here; Expand adds the sum of all children
  // later.
  if (owner->FExpanded)
    AdjustTotals(*owner, added.FHeight);
  Changed();
  return added;
}

void TTreeModel::RemoveLastChildren(TTreeNode& parent, unsigned keep) {
  int removed = 0;
  for (unsigned i = keep; i < parent.ChildCount(); ++i)
    removed += parent.Child(i)->FTotalHeight;
  // Focus on or below a node about to go moves to the parent, or to nothing at the top level. This
  // must come before the resize, which destroys the nodes and would leave FFocused dangling.
  for (TTreeNode* at = FFocused; at; at = at->FParent)
    if (at->FParent == &parent && at->FIndex >= keep) {
      FFocused = &parent == &FRoot ? nullptr : &parent;
      break;
    }
  // keep must not exceed the present count, or the list would gain null entries.
  parent.FChildren.resize(keep);
  parent.FChildTopsValid = false;
  if (parent.FExpanded)
    AdjustTotals(parent, -removed);
}

void TTreeModel::SetChildCount(TTreeNode* parent, unsigned count) {
  TTreeNode* owner = Resolve(parent);
  if (count < owner->ChildCount()) {
    RemoveLastChildren(*owner, count);
    Changed();
  }
  // Children already there count towards the total: a handler that added three itself and reports
  // three gets no more.
  while (owner->ChildCount() < count)
    AddChild(parent);
}

void TTreeModel::SetNodeHeight(TTreeNode& node, int height) {
  int delta = height - node.FHeight;
  node.FHeight = height;
  AdjustTotals(node, delta);
  Changed();
}

void TTreeModel::SetHasChildren(TTreeNode& node, bool hasChildren) {
  node.FHasChildren = hasChildren;
  Changed();
}

void TTreeModel::InitializeNode(TTreeNode& node) {
  if (node.FInitialized)
    return;
  // Set before the handler runs, so a nested call for the same node returns at once.
  node.FInitialized = true;
  TNodeInitStates states;
  // While this is above zero, check box changes do not raise OnChanged. It is a counter because
  // initialising one node may initialise another, and it must be restored on an exception too, or
  // those reports would stay off.
  ++FInitializing;
  try {
    if (OnInitNode)
      OnInitNode(node.Parent(), node, states);
  } catch (...) {
    --FInitializing;
    throw;
  }
  --FInitializing;
  node.FHasChildren = states.HasChildren;
}

bool TTreeModel::Expand(TTreeNode& node) {
  InitializeNode(node);
  if (!node.FHasChildren)
    return false;
  if (!node.FChildrenInitialized) {
    // Children are asked for once; collapsing and expanding again reuses them.
    node.FChildrenInitialized = true;
    unsigned count = node.ChildCount();
    if (OnInitChildren)
      OnInitChildren(node, count);
    SetChildCount(&node, count);
    // A node that promised children but turned out empty loses its expand button.
    if (count == 0) {
      node.FHasChildren = false;
      Changed();
      return false;
    }
  }
  if (node.ChildCount() == 0)
    return false;
  if (node.FExpanded)
    return true;
  // The last entry is the height of all children together. A node of 20 with three collapsed
  // children of 20 grows from 20 to 80.
  int children = ChildTops(node).back();
  node.FExpanded = true;
  AdjustTotals(node, children);
  Changed();
  return true;
}

void TTreeModel::Collapse(TTreeNode& node) {
  if (!node.FExpanded)
    return;
  // Focus inside the branch moves to the node itself, since it would otherwise sit on a hidden
  // row.
  for (TTreeNode* at = FFocused ? FFocused->FParent : nullptr; at; at = at->FParent)
    if (at == &node) {
      FFocused = &node;
      break;
    }
  // The negative of what the children contributed, such as 20 - 80 = -60. The children stay and
  // keep their own expanded state.
  AdjustTotals(node, node.FHeight - node.FTotalHeight);
  node.FExpanded = false;
  Changed();
}

bool TTreeModel::ToggleExpanded(TTreeNode& node) {
  if (node.FExpanded) {
    Collapse(node);
    return true;
  }
  return Expand(node);
}

void TTreeModel::SetCheckType(TTreeNode& node, TCheckType type) {
  node.FCheckType = type;
  if (FInitializing == 0)
    Changed();
}

// Does not raise OnChecked, so a handler can set or revert a box without being called again.
void TTreeModel::SetCheckState(TTreeNode& node, TCheckState state) {
  node.FCheckState = state;
  if (FInitializing == 0)
    Changed();
}

bool TTreeModel::ToggleCheckByUser(TTreeNode& node) {
  // The check type is set by the init handler, so it is not known before this.
  InitializeNode(node);
  if (node.FCheckType == TCheckType::None)
    return false;
  // The new state is stored first because the handler reads it from the node.
  SetCheckState(node, node.FCheckState == TCheckState::Checked ? TCheckState::Unchecked
                                                               : TCheckState::Checked);
  if (OnChecked)
    OnChecked(node);
  return true;
}

void TTreeModel::SortChildren(TTreeNode& parent, int column, TSortDirection direction) {
  auto& children = parent.FChildren;
  if (children.size() < 2 || !OnCompareNodes)
    return;
  std::stable_sort(children.begin(), children.end(),
                   [&](const std::unique_ptr<TTreeNode>& a, const std::unique_ptr<TTreeNode>& b) {
                     int order = OnCompareNodes(*a, *b, column);
                     // Descending tests for order > 0 instead of reversing the list, so equal
                     // nodes keep their relative order in both directions.
                     return direction == TSortDirection::Ascending ? order < 0 : order > 0;
                   });
  // Siblings and positions are looked up by FIndex, so it must match the new order.
  for (unsigned i = 0; i < children.size(); ++i)
    children[i]->FIndex = i;
  parent.FChildTopsValid = false;
}

void TTreeModel::Sort(TTreeNode* parent, int column, TSortDirection direction) {
  SortChildren(*Resolve(parent), column, direction);
  Changed();
}

void TTreeModel::SortBranch(TTreeNode& parent, int column, TSortDirection direction) {
  SortChildren(parent, column, direction);
  // Goes into collapsed branches as well, so they are in order when opened again.
  for (auto& child : parent.FChildren)
    if (!child->FChildren.empty())
      SortBranch(*child, column, direction);
}

void TTreeModel::SortTree(int column, TSortDirection direction) {
  SortBranch(FRoot, column, direction);
  Changed();
}

void TTreeModel::SetFocusedNode(TTreeNode* node) {
  if (node)
    InitializeNode(*node);
  FFocused = node;
  Changed();
}

// --- layout ---------------------------------------------------------------------------

const std::vector<int>& TTreeModel::ChildTops(const TTreeNode& parent) const {
  if (!parent.FChildTopsValid) {
    // One entry more than there are children, the last being their joint height. Totals of 20, 60
    // and 20 give 0, 20, 80, 100, measured from the top of the first child.
    parent.FChildTops.resize(parent.FChildren.size() + 1);
    int top = 0;
    for (std::size_t i = 0; i < parent.FChildren.size(); ++i) {
      parent.FChildTops[i] = top;
      top += parent.FChildren[i]->FTotalHeight;
    }
    parent.FChildTops.back() = top;
    parent.FChildTopsValid = true;
  }
  return parent.FChildTops;
}

int TTreeModel::TotalHeight() const {
  return FRoot.FTotalHeight;
}

bool TTreeModel::IsVisible(const TTreeNode& node) const {
  for (const TTreeNode* at = node.FParent; at; at = at->FParent)
    if (!at->FExpanded)
      return false;
  return true;
}

int TTreeModel::NodeTop(const TTreeNode& node) const {
  int top = 0;
  for (const TTreeNode* at = &node; at->FParent; at = at->FParent) {
    const TTreeNode& parent = *at->FParent;
    top += ChildTops(parent)[at->FIndex];
    // Child positions start below the parent's own row, so its height is added; the hidden root
    // has no row.
    if (&parent != &FRoot)
      top += parent.FHeight;
  }
  return top;
}

TTreeNode* TTreeModel::NodeAtY(int y, int* nodeTop) const {
  // This bound guarantees that some branch holds y, which the loop below relies on to end.
  if (y < 0 || y >= FRoot.FTotalHeight)
    return nullptr;
  const TTreeNode* parent = &FRoot;
  int base = 0; // where the parent's first child starts
  for (;;) {
    const std::vector<int>& tops = ChildTops(*parent);
    // Finds the last child that starts at or above y, leaving out the closing total. Say an
    // expanded drive has three children, all rows are 20 high and y is 50: the drive's row ends at
    // 20, so base becomes 20, and 30 falls to the second child, whose top is 40.
    auto after = std::upper_bound(tops.begin(), tops.end() - 1, y - base);
    std::size_t index = static_cast<std::size_t>(after - tops.begin()) - 1;
    TTreeNode* child = parent->FChildren[index].get();
    int top = base + tops[index];
    if (y < top + child->FHeight) {
      if (nodeTop)
        *nodeTop = top;
      return child;
    }
    parent = child;
    base = top + child->FHeight;
  }
}

TTreeNode* TTreeModel::FirstVisible() const {
  return Child(nullptr, 0);
}

TTreeNode* TTreeModel::LastVisible() const {
  TTreeNode* node = FRoot.FChildren.empty() ? nullptr : FRoot.FChildren.back().get();
  while (node && node->FExpanded && !node->FChildren.empty())
    node = node->FChildren.back().get();
  return node;
}

TTreeNode* TTreeModel::NextVisible(const TTreeNode& node) const {
  if (node.FExpanded && !node.FChildren.empty())
    return node.FChildren.front().get();
  // With no shown child, the next row is the next sibling of the node or of its nearest ancestor
  // that has one.
  for (const TTreeNode* at = &node; at->FParent; at = at->FParent)
    if (at->FIndex + 1 < at->FParent->ChildCount())
      return at->FParent->Child(at->FIndex + 1);
  return nullptr;
}

TTreeNode* TTreeModel::PreviousVisible(const TTreeNode& node) const {
  if (node.FIndex == 0)
    return node.Parent();
  // The row above is the deepest last shown descendant of the previous sibling, not the sibling
  // itself if that is expanded.
  TTreeNode* before = node.FParent->Child(node.FIndex - 1);
  while (before->FExpanded && !before->FChildren.empty())
    before = before->FChildren.back().get();
  return before;
}

TRowLayout TTreeModel::RowLayout(TTreeNode& node, const TViewport& view) const {
  TRowLayout row;
  row.Node = &node;
  row.Top = NodeTop(node) - view.OffsetY;
  row.Height = node.FHeight;
  row.Level = node.Level();
  row.CellLeft = -view.OffsetX;
  row.CellRight = row.CellLeft + Header.ColumnWidth;
  row.ButtonLeft = row.CellLeft + Margin + row.Level * Indent;
  int left = row.ButtonLeft + Indent;
  // An absent check box or image takes no room, so what follows moves left. The node must be
  // initialised by now, or its check box would be missed.
  if (node.FCheckType != TCheckType::None) {
    row.CheckLeft = left;
    left += CheckSlotWidth;
  }
  if (HasImages) {
    row.ImageLeft = left;
    left += ImageSlotWidth;
  }
  row.ContentLeft = left;
  return row;
}

void TTreeModel::VisibleRows(const TViewport& view, std::vector<TRowLayout>& rows) {
  rows.clear();
  int top = 0;
  // The first row may begin above the view. With rows of 20, an offset of 30 and a height of 50,
  // rows start at 20, 40 and 60 and get the tops -10, 10 and 30.
  TTreeNode* node = NodeAtY(std::max(view.OffsetY, 0), &top);
  while (node && top < view.OffsetY + view.Height) {
    InitializeNode(*node);
    TRowLayout row = RowLayout(*node, view);
    rows.push_back(row);
    top += node->FHeight;
    node = NextVisible(*node);
  }
}

THit TTreeModel::HitTest(const TViewport& view, int x, int y) {
  THit hit;
  // Rows are found in content coordinates, while x is compared with a layout already shifted by
  // OffsetX.
  hit.Node = NodeAtY(y + view.OffsetY);
  if (!hit.Node)
    return hit;
  InitializeNode(*hit.Node);
  TRowLayout row = RowLayout(*hit.Node, view);
  if (x >= row.ButtonLeft && x < row.ButtonLeft + Indent)
    hit.Part = hit.Node->FHasChildren ? THitPart::Button : THitPart::Indent;
  else if (x < row.ButtonLeft)
    hit.Part = THitPart::Indent;
  else if (row.CheckLeft >= 0 && x >= row.CheckLeft && x < row.CheckLeft + CheckSlotWidth)
    hit.Part = THitPart::CheckBox;
  else if (row.ImageLeft >= 0 && x >= row.ImageLeft && x < row.ImageLeft + ImageSlotWidth)
    hit.Part = THitPart::Image;
  else
    hit.Part = THitPart::Content;
  return hit;
}

int TTreeModel::OffsetToShow(const TTreeNode& node, const TViewport& view) const {
  int top = NodeTop(node);
  if (top < view.OffsetY)
    return top;
  // Scrolls just far enough: a row of 20 at 120 in a view of 100 gives an offset of 40.
  if (top + node.FHeight > view.OffsetY + view.Height)
    return std::max(top + node.FHeight - view.Height, 0);
  return view.OffsetY;
}

int TTreeModel::OffsetToShowChildren(const TTreeNode& node, const TViewport& view) const {
  int top = NodeTop(node);
  int bottom = top + node.FTotalHeight;
  if (bottom <= view.OffsetY + view.Height)
    return view.OffsetY;
  // Brings the end of the branch into view but never pushes the node itself off the top. For a
  // node at 40 in a view of 100, a branch of 80 gives 20, while one of 200 gives 40.
  return std::max(std::min(bottom - view.Height, top), 0);
}

bool TTreeModel::HandleKey(TTreeKey key, int pageHeight) {
  TTreeNode* focused = FFocused;
  // Without a focus, whatever key comes only focuses the first node.
  if (!focused) {
    if (TTreeNode* first = FirstVisible()) {
      SetFocusedNode(first);
      return true;
    }
    return false;
  }
  TTreeNode* target = nullptr;
  switch (key) {
  case TTreeKey::Up:
    target = PreviousVisible(*focused);
    break;
  case TTreeKey::Down:
    target = NextVisible(*focused);
    break;
  case TTreeKey::Home:
    target = FirstVisible();
    break;
  case TTreeKey::End:
    target = LastVisible();
    break;
  case TTreeKey::PageUp:
  case TTreeKey::PageDown: {
    bool down = key == TTreeKey::PageDown;
    target = NodeAtY(NodeTop(*focused) + (down ? pageHeight : -pageHeight));
    // A page beyond either end of the tree stops at the last or first row.
    if (!target)
      target = down ? LastVisible() : FirstVisible();
    break;
  }
  case TTreeKey::Left:
    if (focused->FExpanded) {
      Collapse(*focused);
      return true;
    }
    target = focused->Parent();
    break;
  case TTreeKey::Right:
    if (!focused->FExpanded)
      return Expand(*focused);
    target = focused->FChildren.empty() ? nullptr : focused->FChildren.front().get();
    break;
  case TTreeKey::Expand:
    // Expand also returns true for a node that is already open, so that case is ruled out first to
    // report that nothing happened.
    return !focused->FExpanded && Expand(*focused);
  case TTreeKey::Collapse:
    if (!focused->FExpanded)
      return false;
    Collapse(*focused);
    return true;
  case TTreeKey::Toggle:
    return ToggleCheckByUser(*focused);
  }
  if (!target || target == focused)
    return false;
  SetFocusedNode(target);
  return true;
}
