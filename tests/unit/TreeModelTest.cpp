/*
 * Exercises TTreeModel, a tree that initialises nodes and reads their children as late as
 * possible, through callbacks set up by the fixture. Tests add tagged nodes, then expand, sort,
 * lay out, hit-test or send keys, and compare the tags that come back. The callbacks write what
 * the tree asked for into Initialised, InitParents, Checked and Reads, so the tests can tell when
 * and how often something was requested. WithChildren and the child reader must be set before a
 * node is first shown or expanded, since the answers are then kept.
 */
#include "filepicker/TreeModel.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using TTags = std::vector<std::string>;

struct TTagData : TTreeNodeData {
  int Key = 0;
  std::string Tag;
};

// The cast is unchecked. It is valid because the fixture sets NewNodeData to make TTagData before
// the first node is added.
TTagData& DataOf(const TTreeNode& node) {
  return static_cast<TTagData&>(*node.Data());
}

// A tree whose nodes carry a tag and a sort key, recording what the tree asks of them.
class TreeModelTest : public ::testing::Test {
protected:
  TreeModelTest() {
    Tree.NewNodeData = [] { return std::make_unique<TTagData>(); };
    Tree.DefaultNodeHeight = 20;
    Tree.Indent = 20;
    Tree.Margin = 4;
    Tree.CheckSlotWidth = 18;
    Tree.ImageSlotWidth = 18;
    // Records the call, then answers whether the node has children from WithChildren. A root node
    // has no parent, which is logged as an empty string.
    Tree.OnInitNode = [this](TTreeNode* parent, TTreeNode& node, TNodeInitStates& states) {
      Initialised.push_back(DataOf(node).Tag);
      InitParents.push_back(parent ? DataOf(*parent).Tag : "");
      states.HasChildren = WithChildren.count(DataOf(node).Tag) != 0;
    };
    // The difference gives the sign the sort needs. The keys in these tests are small, so the
    // subtraction cannot overflow. The column argument is ignored.
    Tree.OnCompareNodes = [](const TTreeNode& a, const TTreeNode& b, int) {
      return DataOf(a).Key - DataOf(b).Key;
    };
    Tree.OnChecked = [this](TTreeNode& node) {
      Checked.push_back(DataOf(node).Tag + (node.CheckState() == TCheckState::Checked ? "+" : "-"));
    };
  }

  // Tag and key are set after AddChild has returned, so the tree must not initialise or compare
  // the node inside that call; Initialised would then receive an empty tag.
  TTreeNode& Add(TTreeNode* parent, const std::string& tag, int key = 0) {
    TTreeNode& node = Tree.AddChild(parent);
    DataOf(node).Tag = tag;
    DataOf(node).Key = key;
    return node;
  }

  // Children that the first expansion adds, by parent tag.
  void ReadChildrenFrom(std::map<std::string, TTags> children) {
    // The map is captured by copy because the argument is gone by the time a node is expanded.
    Tree.OnInitChildren = [this, children](TTreeNode& node, unsigned& count) {
      ++Reads[DataOf(node).Tag];
      auto found = children.find(DataOf(node).Tag);
      if (found != children.end())
        for (const std::string& tag : found->second)
          Add(&node, tag);
      // The count handed back decides how many children remain, so it is taken after adding. A tag
      // that is missing from the map leaves it at 0, and the node loses its button.
      count = node.ChildCount();
    };
  }

  // Walks the children without laying them out, so it does not initialise them. A null parent
  // stands for the top level.
  TTags Tags(const TTreeNode* parent) const {
    TTags tags;
    for (unsigned i = 0; i < Tree.ChildCount(parent); ++i)
      tags.push_back(DataOf(*Tree.Child(parent, i)).Tag);
    return tags;
  }

  // Gives "tag@top", with the top measured from the upper edge of the view, so a partly scrolled
  // row is negative. Asking for the visible rows also initialises them, and tests use this call to
  // trigger that.
  TTags Rows(const TViewport& view) {
    std::vector<TRowLayout> rows;
    Tree.VisibleRows(view, rows);
    TTags tags;
    for (const TRowLayout& row : rows)
      tags.push_back(DataOf(*row.Node).Tag + "@" + std::to_string(row.Top));
    return tags;
  }

  TTreeModel Tree;
  std::set<std::string> WithChildren;
  TTags Initialised;
  TTags InitParents;
  TTags Checked;
  std::map<std::string, int> Reads;
};

TEST_F(TreeModelTest, ANodeIsInitialisedOnceWhenFirstShownAndNeverBySorting) {
  // The keys run from 5 for a down to 1 for e. The ascending sort turns the nodes round and the
  // descending one brings back a to e, so nodes have moved twice before one is shown.
  for (const char* tag : {"a", "b", "c", "d", "e"})
    Add(nullptr, tag, 'f' - tag[0]); // reversed keys, so that sorting moves every node
  Tree.SortTree(0, TSortDirection::Ascending);
  Tree.Sort(nullptr, 0, TSortDirection::Descending);
  EXPECT_TRUE(Initialised.empty());

  EXPECT_EQ(Rows({0, 0, 100, 40}), (TTags{"a@0", "b@20"})); // c would start at the bottom
  EXPECT_EQ(Initialised, (TTags{"a", "b"}));
  EXPECT_EQ(Rows({0, 0, 100, 45}), (TTags{"a@0", "b@20", "c@40"}));
  EXPECT_EQ(Rows({0, 0, 100, 45}), (TTags{"a@0", "b@20", "c@40"}));
  EXPECT_EQ(Initialised, (TTags{"a", "b", "c"}));

  // With the view scrolled by 50, c at 40 lands on -10 and still shows its lower half; d and e, at
  // 60 and 80, land on 10 and 30.
  EXPECT_EQ(Rows({0, 50, 100, 45}), (TTags{"c@-10", "d@10", "e@30"}));
  EXPECT_EQ(Initialised, (TTags{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(InitParents, (TTags{"", "", "", "", ""}));
}

TEST_F(TreeModelTest, ChildrenAreReadOnceOnTheFirstExpansionAndInitialisedWithTheirParent) {
  WithChildren = {"a"};
  ReadChildrenFrom({{"a", {"a1", "a2"}}});
  TTreeNode& a = Add(nullptr, "a");

  EXPECT_TRUE(Tree.Expand(a));
  Tree.Collapse(a);
  EXPECT_TRUE(Tree.Expand(a));
  EXPECT_EQ(Reads["a"], 1);
  EXPECT_EQ(Tags(&a), (TTags{"a1", "a2"}));
  // Expanding had to initialise a to learn whether it has children. Its children exist by now but
  // have not been shown, so they wait until the rows are requested.
  EXPECT_EQ(Initialised, (TTags{"a"}));

  EXPECT_EQ(Rows({0, 0, 100, 100}), (TTags{"a@0", "a1@20", "a2@40"}));
  EXPECT_EQ(InitParents, (TTags{"", "a", "a"}));
}

TEST_F(TreeModelTest, ACountOfZeroRemovesTheChildrenAndTheButton) {
  WithChildren = {"empty", "dropped"};
  Tree.OnInitChildren = [this](TTreeNode& node, unsigned& count) {
    ++Reads[DataOf(node).Tag];
    if (DataOf(node).Tag == "dropped")
      Add(&node, "lost"); // the count given back wins
    count = 0;
  };
  TTreeNode& empty = Add(nullptr, "empty");
  TTreeNode& dropped = Add(nullptr, "dropped");

  for (TTreeNode* node : {&empty, &dropped}) {
    EXPECT_FALSE(Tree.Expand(*node));
    // The second attempt must fail from what the tree remembers: Reads stays at 1 for both nodes.
    // With no child left, the total height is two rows of 20.
    EXPECT_FALSE(Tree.Expand(*node));
    EXPECT_FALSE(node->HasChildren());
    EXPECT_EQ(node->ChildCount(), 0u);
    EXPECT_FALSE(node->Expanded());
  }
  EXPECT_EQ(Reads, (std::map<std::string, int>{{"empty", 1}, {"dropped", 1}}));
  EXPECT_EQ(Tree.TotalHeight(), 40);
}

TEST_F(TreeModelTest, OnlyTheUsersChangeOfABoxRaisesTheEvent) {
  TTreeNode& boxed = Add(nullptr, "boxed");
  TTreeNode& plain = Add(nullptr, "plain");
  Tree.SetCheckType(boxed, TCheckType::CheckBox);

  // Changes made by code stay silent and leave the box unchecked again. The user's toggle then
  // checks it and the key unchecks it, which gives "boxed+" and "boxed-". The plain node has no
  // check box, so both ways are refused.
  Tree.SetCheckState(boxed, TCheckState::Checked);
  Tree.SetCheckState(boxed, TCheckState::Unchecked);
  EXPECT_TRUE(Checked.empty());

  EXPECT_TRUE(Tree.ToggleCheckByUser(boxed));
  Tree.SetFocusedNode(&boxed);
  EXPECT_TRUE(Tree.HandleKey(TTreeKey::Toggle, 100));
  EXPECT_FALSE(Tree.ToggleCheckByUser(plain));
  Tree.SetFocusedNode(&plain);
  EXPECT_FALSE(Tree.HandleKey(TTreeKey::Toggle, 100));

  EXPECT_EQ(Checked, (TTags{"boxed+", "boxed-"}));
  EXPECT_EQ(plain.CheckState(), TCheckState::Unchecked);
}

TEST_F(TreeModelTest, SortsKeepEqualNodesInTheirOrderAndDescendingReversesTheComparison) {
  // Enough nodes that an unstable sort would show: key 1 for the vowels, 2 for the rest.
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGH";
  struct TCase {
    TSortDirection Direction;
    std::string Expected;
  };
  const TCase cases[] = {
      {TSortDirection::Ascending, "aeiouAEbcdfghjklmnpqrstvwxyzBCDFGH"},
      {TSortDirection::Descending, "bcdfghjklmnpqrstvwxyzBCDFGHaeiouAE"},
  };
  for (const TCase& c : cases) {
    // Empties the tree so that both directions start from the same order. Descending is not the
    // ascending result read backwards: the groups swap, but letters with equal keys keep the order
    // in which they were added.
    Tree.SetRootNodeCount(0);
    for (char letter : letters)
      Add(nullptr, std::string(1, letter),
          std::string("aeiouAEIOU").find(letter) != std::string::npos ? 1 : 2);
    Tree.Sort(nullptr, 0, c.Direction);
    std::string order;
    for (const std::string& tag : Tags(nullptr))
      order += tag;
    EXPECT_EQ(order, c.Expected);
    // The stored index of a node has to follow its new position after a sort.
    for (unsigned i = 0; i < Tree.RootNodeCount(); ++i)
      EXPECT_EQ(Tree.Child(nullptr, i)->Index(), i);
  }
  EXPECT_TRUE(Initialised.empty());
}

TEST_F(TreeModelTest, TheWholeTreeSortIncludesCollapsedChildrenAndLeavesUnreadNodesAlone) {
  WithChildren = {"p", "q"};
  ReadChildrenFrom({{"p", {"p3", "p1", "p2"}}});
  // q claims to have children but is not expanded, so they have not been read. Sorting the whole
  // tree must not read them for the sake of ordering them.
  TTreeNode& q = Add(nullptr, "q", 2);
  TTreeNode& p = Add(nullptr, "p", 1);
  ASSERT_TRUE(Tree.Expand(p));
  // The reader adds children with key 0, so the keys can be set once the expansion has created
  // them.
  DataOf(*p.Child(0)).Key = 3;
  DataOf(*p.Child(1)).Key = 1;
  DataOf(*p.Child(2)).Key = 2;
  Tree.Collapse(p);
  Initialised.clear();

  Tree.SortTree(0, TSortDirection::Ascending);
  EXPECT_EQ(Tags(nullptr), (TTags{"p", "q"}));
  EXPECT_EQ(Tags(&p), (TTags{"p1", "p2", "p3"}));
  EXPECT_EQ(Reads["q"], 0);
  EXPECT_FALSE(q.ChildrenInitialized());
  EXPECT_TRUE(Initialised.empty());
}

// Two rows of 32, the second expanded to two rows of 20, then one more row of 32.
class TreeLayoutTest : public TreeModelTest {
protected:
  TreeLayoutTest() {
    Tree.DefaultNodeHeight = 32;
    WithChildren = {"B", "b1"};
    ReadChildrenFrom({{"B", {"b1", "b2"}}, {"b1", {"deep"}}});
    A = &Add(nullptr, "A");
    B = &Add(nullptr, "B");
    C = &Add(nullptr, "C");
    // A node takes the default height at creation. A, B and C stay at 32, while b1 and b2, created
    // by the expansion that follows, get 20; the total is 3 * 32 + 2 * 20 = 136.
    Tree.DefaultNodeHeight = 20;
    EXPECT_TRUE(Tree.Expand(*B));
    B1 = B->Child(0);
    B2 = B->Child(1);
  }
  TTreeNode* A;
  TTreeNode* B;
  TTreeNode* C;
  TTreeNode* B1;
  TTreeNode* B2;
};

TEST_F(TreeLayoutTest, RowsOfMixedHeightsFollowEachOther) {
  EXPECT_EQ(Tree.TotalHeight(), 136);
  struct TCase {
    int Y;
    const char* Expected; // "" for none
  };
  // The tops are A 0, B 32, b1 64, b2 84 and C 104. A row owns the pixels from its top up to, but
  // not including, the next top, so both edges of the rows are probed.
  const TCase cases[] = {{-1, ""},   {0, "A"},   {31, "A"},   {32, "B"},  {63, "B"},  {64, "b1"},
                         {83, "b1"}, {84, "b2"}, {103, "b2"}, {104, "C"}, {135, "C"}, {136, ""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Y);
    TTreeNode* node = Tree.NodeAtY(c.Y);
    EXPECT_EQ(node ? DataOf(*node).Tag : "", c.Expected);
  }
  EXPECT_EQ(Tree.NodeTop(*B2), 84);
  EXPECT_EQ(Tree.NodeTop(*C), 104);
  EXPECT_EQ(Rows({0, 40, 200, 50}), (TTags{"B@-8", "b1@24", "b2@44"}));

  Tree.Collapse(*B);
  Tree.SetNodeHeight(*B2, 30); // hidden: no shown row moves
  EXPECT_EQ(Tree.TotalHeight(), 96);
  EXPECT_EQ(Tree.NodeTop(*C), 64);
  Tree.SetNodeHeight(*A, 50);
  EXPECT_EQ(Rows({0, 0, 200, 200}), (TTags{"A@0", "B@50", "C@82"}));
  ASSERT_TRUE(Tree.Expand(*B));
  ASSERT_TRUE(Tree.Expand(*B1));
  // The tops are now B 50, b1 82, deep 102, b2 122 (with the height 30 set while it was hidden)
  // and C 152. Taking off the offset 100 gives the values expected here.
  EXPECT_EQ(Rows({0, 100, 200, 100}), (TTags{"b1@-18", "deep@2", "b2@22", "C@52"}));
  EXPECT_EQ(Tree.TotalHeight(), 184);
}

TEST_F(TreeLayoutTest, HitTestsFindTheButtonTheCheckBoxTheImageAndTheRow) {
  Tree.HasImages = true;
  Tree.SetCheckType(*B1, TCheckType::CheckBox);
  Tree.SetCheckType(*B2, TCheckType::CheckBox);
  struct TCase {
    TTreeNode* Node;
    int OffsetX;
    int X;
    THitPart Expected;
  };
  // Level 0: button slot 4..23. Level 1: button slot 24..43, check box 44..61, image
  // 62..79, content from 80 on, to the end of the row.
  const TCase cases[] = {
      {B, 0, 2, THitPart::Indent},     {B, 0, 4, THitPart::Button},
      {B, 0, 23, THitPart::Button},    {B, 0, 24, THitPart::Image},
      {B, 0, 42, THitPart::Content},   {A, 0, 10, THitPart::Indent}, // no children
      {B1, 0, 30, THitPart::Button},   {B2, 0, 30, THitPart::Indent},
      {B2, 0, 44, THitPart::CheckBox}, {B2, 0, 61, THitPart::CheckBox},
      {B2, 0, 62, THitPart::Image},    {B2, 0, 80, THitPart::Content},
      {B2, 0, 900, THitPart::Content}, {B2, 10, 34, THitPart::CheckBox},
      {B2, 10, 52, THitPart::Image},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(DataOf(*c.Node).Tag + " x " + std::to_string(c.X));
    // HitTest takes coordinates within the view, so the scroll offset 30 is taken off the middle
    // of the row; for b1 that is 64 + 10 - 30 = 44. Horizontal scrolling works the same way: x 34
    // at offset 10 is 44, the first pixel of b2's check box.
    int y = Tree.NodeTop(*c.Node) + c.Node->Height() / 2 - 30;
    THit hit = Tree.HitTest({c.OffsetX, 30, 300, 200}, c.X, y);
    EXPECT_EQ(hit.Node, c.Node);
    EXPECT_EQ(hit.Part, c.Expected);
  }
  EXPECT_EQ(Tree.HitTest({0, 30, 300, 200}, 50, 136 - 30).Node, nullptr);
}

TEST_F(TreeLayoutTest, KeysMoveTheFocusOverShownRowsAndExpandOrCollapse) {
  EXPECT_TRUE(Tree.HandleKey(TTreeKey::Down, 100)); // the first key focuses the first row
  EXPECT_EQ(Tree.FocusedNode(), A);
  struct TStep {
    TTreeKey Key;
    const char* Focused;
    bool BExpanded;
  };
  // The steps build on each other, starting from A. Right on a collapsed node expands it and on an
  // expanded one moves to the first child; Left does the reverse. PageDown goes 100 pixels from
  // A's top, into b2 (84 to 103); PageUp from there would pass the top and stops at A.
  const TStep steps[] = {
      {TTreeKey::Down, "B", true},      {TTreeKey::Down, "b1", true},
      {TTreeKey::Down, "b2", true},     {TTreeKey::Down, "C", true},
      {TTreeKey::Up, "b2", true},       {TTreeKey::Left, "B", true}, // to the parent
      {TTreeKey::Left, "B", false},     {TTreeKey::Down, "C", false},
      {TTreeKey::Up, "B", false},       {TTreeKey::Right, "B", true},
      {TTreeKey::Right, "b1", true},    {TTreeKey::End, "C", true},
      {TTreeKey::Home, "A", true},      {TTreeKey::PageDown, "b2", true},
      {TTreeKey::PageUp, "A", true},    {TTreeKey::Down, "B", true},
      {TTreeKey::Collapse, "B", false}, {TTreeKey::Expand, "B", true},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Focused);
    Tree.HandleKey(step.Key, 100);
    ASSERT_NE(Tree.FocusedNode(), nullptr);
    EXPECT_EQ(DataOf(*Tree.FocusedNode()).Tag, step.Focused);
    EXPECT_EQ(B->Expanded(), step.BExpanded);
  }
  Tree.SetFocusedNode(B2);
  Tree.Collapse(*B); // the focus cannot stay on a hidden row
  EXPECT_EQ(Tree.FocusedNode(), B);
}

TEST_F(TreeLayoutTest, TheViewScrollsToShowAFocusedRowAndAnExpandedNodesChildren) {
  const TViewport view{0, 0, 200, 60};
  // b2 ends at 104, so a view 60 high has to start at 44 to show it whole. A lies above the view
  // and needs its own top, 0. B, from 32 to 64, already fits into 20 to 80, so that offset is
  // kept.
  EXPECT_EQ(Tree.OffsetToShow(*B2, view), 104 - 60);
  EXPECT_EQ(Tree.OffsetToShow(*A, {0, 50, 200, 60}), 0);
  EXPECT_EQ(Tree.OffsetToShow(*B, {0, 20, 200, 60}), 20);
  // B with its children is 72 high, more than the view: B stays at the top.
  EXPECT_EQ(Tree.OffsetToShowChildren(*B, view), 32);
  EXPECT_EQ(Tree.OffsetToShowChildren(*B1, {0, 0, 200, 200}), 0);
}

} // namespace
