/*
 * Drives a system tree view whose nodes are filled in only when needed. AddChild inserts an item
 * that leaves its text, image and button to callbacks; the first such question reaches
 * HandleNotify and initializes the node, and the first expansion reads its children. Each item
 * carries its TTreeNode's address in lParam, while FNodes owns the nodes, so the items must go
 * before the nodes. The check state lives in the node and is copied to the item as a state image.
 * A separate header control offers columns with sort arrows.
 */
#include "ui/TreeView.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "ui/Text.h"

namespace {

// State images 1 and 2: an empty and a checked box; 0 shows none. The control's own
// check boxes would give every node a box, the drives too.
void DrawCheckBox(HDC dc, int size, bool checked) {
  RECT all{0, 0, size, size};
  ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
  ::Rectangle(dc, 2, 2, size - 1, size - 1);
  if (checked) {
    // The points are fixed for a 16-pixel image and do not scale with size.
    const POINT mark[] = {{4, 8}, {6, 11}, {12, 4}};
    for (int shift = 0; shift < 2; ++shift) { // two pixels thick
      ::MoveToEx(dc, mark[0].x, mark[0].y + shift, nullptr);
      ::LineTo(dc, mark[1].x, mark[1].y + shift);
      ::LineTo(dc, mark[2].x, mark[2].y + shift);
    }
  }
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
}

// Builds three images so that an image's index equals its state number. Image 0 is a blank filler,
// since state 0 means that no image is drawn. The caller owns the list.
HIMAGELIST CreateCheckBoxImages() {
  const int size = 16;
  HIMAGELIST images = ::ImageList_Create(size, size, ILC_COLOR32, 3, 0);
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  for (int image = 0; image < 3; ++image) {
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size, size);
    // The bitmap is taken out of the dc again before ImageList_Add, which needs a bitmap that is
    // not selected anywhere. The list copies the picture, so the bitmap is deleted afterwards.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    if (image == 0) {
      RECT all{0, 0, size, size};
      ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_WINDOW));
    } else {
      DrawCheckBox(dc, size, image == 2);
    }
    ::SelectObject(dc, old);
    ::ImageList_Add(images, bitmap, nullptr);
    ::DeleteObject(bitmap);
  }
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  return images;
}

// The numbers match the image order of CreateCheckBoxImages, and CheckedShown relies on 2 meaning
// checked.
int StateImageOf(const TTreeNode& node) {
  if (!node.HasCheckBox)
    return 0;
  return node.Checked ? 2 : 1;
}

} // namespace

TCheckTree::TCheckTree(TContainer& parent, int left, int top, int width, int height,
                       int itemHeight) {
  CreateChild(parent, WC_TREEVIEWW, L"",
              WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                  TVS_SHOWSELALWAYS | TVS_NOTOOLTIPS, // nodes show no tooltip
              0, left, top, width, height);
  ::SendMessageW(FHandle, TVM_SETITEMHEIGHT, itemHeight, 0);
  // The control does not take over the image list; it must live as long as the window uses it, and
  // the destructor frees it.
  FStateImages = CreateCheckBoxImages();
  ::SendMessageW(FHandle, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(FStateImages));
  SubclassStandardWindow();
}

TCheckTree::~TCheckTree() {
  // The owner's handlers may already be gone; the nodes go after the control's items.
  OnInitNode = nullptr;
  OnInitChildren = nullptr;
  OnCompareNodes = nullptr;
  OnChecked = nullptr;
  OnGetImageIndex = nullptr;
  OnGetText = nullptr;
  OnDrawNode = nullptr;
  // The window may already have been destroyed along with its parent, and its items with it; then
  // there is nothing to delete.
  if (FHandle && ::IsWindow(FHandle))
    ::SendMessageW(FHandle, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  FNodes.clear();
  if (FStateImages)
    ::ImageList_Destroy(FStateImages);
}

// Appends a node as the last child of parent, or at the top level when parent is null. The nodes
// are held by unique_ptr, so their addresses stay the same when FNodes grows. The items' lParam
// values, the Parent pointers and the returned reference depend on that.
TTreeNode& TCheckTree::AddChild(TTreeNode* parent, std::unique_ptr<TTreeNodeData> data) {
  auto node = std::make_unique<TTreeNode>();
  node->Parent = parent;
  node->Data = std::move(data);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent ? parent->Item : TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask =
      TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
  // The callback marks make the control ask through TVN_GETDISPINFO when it needs a value, which
  // is what delays the initialization.
  insert.item.pszText = LPSTR_TEXTCALLBACKW;
  insert.item.cChildren = I_CHILDRENCALLBACK;
  insert.item.iImage = I_IMAGECALLBACK;
  insert.item.iSelectedImage = I_IMAGECALLBACK;
  insert.item.stateMask = TVIS_STATEIMAGEMASK;
  // No box shows until Initialize knows whether the node has one.
  insert.item.state = INDEXTOSTATEIMAGEMASK(0);
  insert.item.lParam = reinterpret_cast<LPARAM>(node.get());
  node->Item = reinterpret_cast<HTREEITEM>(
      ::SendMessageW(FHandle, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  FNodes.push_back(std::move(node));
  return *FNodes.back();
}

// Returns null for a null item and for one the control cannot answer for, so callers can pass the
// result of a failed hit test.
TTreeNode* TCheckTree::NodeAt(HTREEITEM item) const {
  if (!item)
    return nullptr;
  TVITEMW query{};
  query.mask = TVIF_PARAM | TVIF_HANDLE;
  query.hItem = item;
  if (!::SendMessageW(FHandle, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query)))
    return nullptr;
  return NodeOf(query.lParam);
}

// Lists the direct children in the control's current order. The nodes keep no child lists of their
// own, so the control is the only source of that order. It does not read children that are yet to
// be read.
std::vector<TTreeNode*> TCheckTree::Children(const TTreeNode* parent) const {
  std::vector<TTreeNode*> children;
  auto next = [&](HTREEITEM item, UINT how) {
    return reinterpret_cast<HTREEITEM>(
        ::SendMessageW(FHandle, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
  };
  HTREEITEM item = parent ? next(parent->Item, TVGN_CHILD) : next(nullptr, TVGN_ROOT);
  for (; item; item = next(item, TVGN_NEXT))
    if (TTreeNode* node = NodeAt(item))
      children.push_back(node);
  return children;
}

namespace {

// Carries what the comparison needs through the single lParam of the sort message.
struct TSortContext {
  const std::function<int(const TTreeNode&, const TTreeNode&)>* Compare;
  bool Descending;
  std::unordered_map<const TTreeNode*, int> Position; // keeps equal nodes in their order
};

int CALLBACK CompareNodesForSort(LPARAM a, LPARAM b, LPARAM data) {
  auto* context = reinterpret_cast<TSortContext*>(data);
  auto* first = reinterpret_cast<const TTreeNode*>(a);
  auto* second = reinterpret_cast<const TTreeNode*>(b);
  int order = (*context->Compare)(*first, *second);
  // The sign is turned before the tie is broken, so equal nodes keep their old order in a
  // descending sort too. Two equal nodes at positions 2 and 5 give 2 - 5 = -3 either way.
  if (context->Descending)
    order = -order;
  if (order == 0)
    order = context->Position[first] - context->Position[second];
  return order;
}

} // namespace

int CALLBACK TCheckTree::CompareForSort(LPARAM a, LPARAM b, LPARAM data) {
  return CompareNodesForSort(a, b, data);
}

void TCheckTree::SortChildren(const TTreeNode* parent, bool descending) {
  if (!OnCompareNodes)
    return;
  // The context may live on the stack because SendMessageW returns only when the sort is done.
  TSortContext context{&OnCompareNodes, descending, {}};
  std::vector<TTreeNode*> children = Children(parent);
  // The positions are noted before the sort starts; during it the control's order is changing.
  for (size_t i = 0; i < children.size(); ++i)
    context.Position[children[i]] = static_cast<int>(i);
  TVSORTCB sort{};
  sort.hParent = parent ? parent->Item : TVI_ROOT;
  sort.lpfnCompare = CompareForSort;
  sort.lParam = reinterpret_cast<LPARAM>(&context);
  ::SendMessageW(FHandle, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
}

void TCheckTree::SortTree(bool descending) {
  SortChildren(nullptr, descending);
  // Levels that were never read through an expansion are passed over. The top level has no parent
  // node, so it was sorted separately above.
  for (const auto& node : FNodes)
    if (node->ChildrenRead)
      SortChildren(node.get(), descending);
  ::InvalidateRect(FHandle, nullptr, TRUE);
}

// Only the bits in mask change; the item's other state, such as selected or expanded, stays as it
// is.
void TCheckTree::SetState(const TTreeNode& node, UINT state, UINT mask) {
  TVITEMW item{};
  item.mask = TVIF_STATE | TVIF_HANDLE;
  item.hItem = node.Item;
  item.state = state;
  item.stateMask = mask;
  ::SendMessageW(FHandle, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// Changes the node and its picture without calling OnChecked; only ToggleByUser calls that. For a
// node without a box StateImageOf gives 0, so no box appears.
void TCheckTree::SetChecked(TTreeNode& node, bool checked) {
  node.Checked = checked;
  SetState(node, INDEXTOSTATEIMAGEMASK(StateImageOf(node)), TVIS_STATEIMAGEMASK);
}

bool TCheckTree::CheckedShown(const TTreeNode& node) const {
  auto state = static_cast<UINT>(::SendMessageW(
      FHandle, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(node.Item), TVIS_STATEIMAGEMASK));
  // The state image number starts at bit 12: a checked item has 0x2000, and shifting it gives 2.
  // This is what the control shows, not what the node holds.
  return (state >> 12) == 2;
}

void TCheckTree::Initialize(TTreeNode& node) {
  if (node.Initialized)
    return;
  // The mark is set before the handler runs. If the handler makes the control ask about this node
  // again, the nested call returns at once.
  node.Initialized = true;
  TNodeInit init;
  if (OnInitNode)
    OnInitNode(node, init);
  node.HasChildren = init.HasChildren;
  node.HasCheckBox = init.HasCheckBox;
  // A check without a box is dropped.
  node.Checked = init.HasCheckBox && init.Checked;
  // Box and overlay are written in one message. A negative overlay number becomes 0, which means
  // no overlay.
  SetState(node,
           INDEXTOSTATEIMAGEMASK(StateImageOf(node)) |
               INDEXTOOVERLAYMASK(static_cast<UINT>(std::max(init.OverlayImage, 0))),
           TVIS_STATEIMAGEMASK | TVIS_OVERLAYMASK);
}

// The first expansion makes the control send TVN_ITEMEXPANDING, which leads to ItemExpanding and
// the reading of the children. That step can refuse, so the result is read back from the control
// rather than assumed.
bool TCheckTree::Expand(TTreeNode& node) {
  Initialize(node);
  ::SendMessageW(FHandle, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node.Item));
  return Expanded(node);
}

bool TCheckTree::Expanded(const TTreeNode& node) const {
  return (::SendMessageW(FHandle, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(node.Item),
                         TVIS_EXPANDED) &
          TVIS_EXPANDED) != 0;
}

bool TCheckTree::HasExpandButton(const TTreeNode& node) const {
  TVITEMW item{};
  item.mask = TVIF_CHILDREN | TVIF_HANDLE;
  item.hItem = node.Item;
  ::SendMessageW(FHandle, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  // The control may hand back the callback mark instead of a number; then the node's own flag is
  // the answer.
  if (item.cChildren == I_CHILDRENCALLBACK)
    return node.HasChildren;
  return item.cChildren != 0;
}

void TCheckTree::EnsureVisible(const TTreeNode& node) {
  ::SendMessageW(FHandle, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(node.Item));
}

TTreeNode* TCheckTree::FocusedNode() const {
  return NodeAt(
      reinterpret_cast<HTREEITEM>(::SendMessageW(FHandle, TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

RECT TCheckTree::NodeRect(const TTreeNode& node, bool nameOnly) const {
  RECT rect{};
  HTREEITEM item = node.Item; // the message takes the item in the rectangle's first bytes
  // The handle fits into the rectangle, 8 of its 16 bytes in a 64-bit program. Copying the bytes
  // avoids writing through a pointer of the wrong type.
  std::memcpy(&rect, &item, sizeof(item));
  // The message fails for an item that is not visible, for instance under a collapsed parent, and
  // an empty rectangle is returned.
  if (!::SendMessageW(FHandle, TVM_GETITEMRECT, nameOnly, reinterpret_cast<LPARAM>(&rect)))
    return RECT{};
  return rect;
}

void TCheckTree::SetImageList(HIMAGELIST images) {
  ::SendMessageW(FHandle, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
}

bool TCheckTree::ItemExpanding(TTreeNode& node) {
  Initialize(node);
  if (!node.ChildrenRead) {
    // Set before the handler runs, so the children are read once even when there are none or when
    // the handler causes another expansion.
    node.ChildrenRead = true;
    if (OnInitChildren)
      OnInitChildren(node);
    // The control is asked, not HasChildren, which was only a forecast made at initialization.
    // False makes HandleNotify refuse the expansion.
    if (Children(&node).empty()) {
      node.HasChildren = false; // the button goes
      ::InvalidateRect(FHandle, nullptr, TRUE);
      return false;
    }
  }
  return true;
}

void TCheckTree::ToggleByUser(TTreeNode& node) {
  // The new state is in the node before OnChecked runs, so the handler reads the result of the
  // click.
  SetChecked(node, !node.Checked);
  if (OnChecked)
    OnChecked(node);
}

LRESULT TCheckTree::SubclassProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: { // the second press of a double click is a press too
    TVHITTESTINFO hit{};
    hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::SendMessageW(FHandle, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    TTreeNode* node = NodeAt(hit.hItem);
    // A press on the box is handled here completely. The control never sees it, so the focus and
    // the selection that it would have set are set by hand before the toggle.
    if (node && node->HasCheckBox && (hit.flags & TVHT_ONITEMSTATEICON)) {
      ::SetFocus(FHandle);
      ::SendMessageW(FHandle, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node->Item));
      ToggleByUser(*node);
      return 0;
    }
    break;
  }
  case WM_KEYDOWN:
    if (wParam == VK_SPACE) {
      // On a node without a box Space goes on to the default handling.
      if (TTreeNode* node = FocusedNode(); node && node->HasCheckBox) {
        ToggleByUser(*node);
        return 0;
      }
    }
    break;
  case WM_CHAR:
    if (wParam == L' ')
      return 0; // the key toggled the box; no incremental search
    break;
  default:
    break;
  }
  return DefaultProc(message, wParam, lParam);
}

LRESULT TCheckTree::CustomDraw(NMTVCUSTOMDRAW* draw) {
  switch (draw->nmcd.dwDrawStage) {
  case CDDS_PREPAINT:
    // Each stage must ask for the next one: this answer brings the item stages, and the one at
    // item prepaint brings the postpaint stage where the name is drawn.
    return CDRF_NOTIFYITEMDRAW;
  // The text colour is set to the background colour, so the control's own text does not show under
  // the drawn name. A background value with a nonzero top byte is a special mark such as CLR_NONE,
  // not a colour, and the window colour stands in for it.
  case CDDS_ITEMPREPAINT:
    // The control lays out and highlights the row; the name is drawn afterwards.
    draw->clrText = (draw->clrTextBk & 0xFF000000) ? ::GetSysColor(COLOR_WINDOW) : draw->clrTextBk;
    return CDRF_NOTIFYPOSTPAINT;
  case CDDS_ITEMPOSTPAINT: {
    TTreeNode* node = NodeOf(draw->nmcd.lItemlParam);
    if (!node || !OnDrawNode)
      return CDRF_DODEFAULT;
    RECT name = NodeRect(*node, true);
    // The area starts where the control placed the name but ends at NameRight, so the drawing is
    // not limited to the width the control measured for the text.
    RECT content{name.left, name.top, NameRight, name.bottom};
    OnDrawNode(draw->nmcd.hdc, *node, content);
    return CDRF_DODEFAULT;
  }
  default:
    return CDRF_DODEFAULT;
  }
}

LRESULT TCheckTree::HandleNotify(NMHDR* header) {
  switch (header->code) {
  case TVN_GETDISPINFOW: {
    auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
    TTreeNode* node = NodeOf(info->item.lParam);
    if (!node)
      return 0;
    // This is where most nodes get initialized: the answers below depend on what OnInitNode
    // reported.
    Initialize(*node);
    if ((info->item.mask & TVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
      std::wstring text = OnGetText ? OnGetText(*node) : std::wstring();
      // One place is kept for the NUL: with room for 260 characters, a text of 300 is cut to 259.
      size_t length = std::min(text.size(), static_cast<size_t>(info->item.cchTextMax - 1));
      std::copy_n(text.begin(), length, info->item.pszText);
      info->item.pszText[length] = L'\0';
    }
    if (info->item.mask & TVIF_CHILDREN)
      info->item.cChildren = node->HasChildren ? 1 : 0;
    if (info->item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) {
      // The picture may depend on whether the node is open. The same one serves both states of
      // selection, so selecting a node does not change it.
      int image = OnGetImageIndex ? OnGetImageIndex(*node, Expanded(*node)) : -1;
      info->item.iImage = image;
      info->item.iSelectedImage = image;
    }
    return 0;
  }
  case TVN_ITEMEXPANDINGW: {
    auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
    TTreeNode* node = NodeOf(change->itemNew.lParam);
    // Collapsing is always allowed; FALSE lets the control go on.
    if (!node || (change->action & TVE_EXPAND) == 0)
      return FALSE;
    // The notification's answer is reversed: TRUE forbids the expansion.
    return ItemExpanding(*node) ? FALSE : TRUE;
  }
  case NM_CUSTOMDRAW:
    return CustomDraw(reinterpret_cast<NMTVCUSTOMDRAW*>(header));
  default:
    return 0;
  }
}

// --- header ----------------------------------------------------------------------------

THeader::THeader(TContainer& parent, int left, int top, int width, int height) {
  CreateChild(parent, WC_HEADERW, L"", WS_VISIBLE | HDS_BUTTONS | HDS_HORZ, 0, left, top, width,
              height);
}

void THeader::AddColumn(const std::string& utf8Caption, int width) {
  std::wstring caption = Utf8ToWide(utf8Caption);
  HDITEMW item{};
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  item.pszText = caption.data();
  item.cxy = width;
  item.fmt = HDF_LEFT | HDF_STRING;
  // The present count is the index behind the last column, so the new one is appended.
  int count = static_cast<int>(::SendMessageW(FHandle, HDM_GETITEMCOUNT, 0, 0));
  ::SendMessageW(FHandle, HDM_INSERTITEMW, count, reinterpret_cast<LPARAM>(&item));
}

// The right edge in the header's client coordinates. The rectangle starts as zeros, so a column
// that does not exist gives 0.
int THeader::ColumnRight(int column) const {
  RECT rect{};
  ::SendMessageW(FHandle, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&rect));
  return rect.right;
}

void THeader::SetSortGlyph(int column, TGlyph glyph) {
  HDITEMW item{};
  item.mask = HDI_FORMAT;
  ::SendMessageW(FHandle, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
  item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
  if (glyph == TGlyph::Up)
    item.fmt |= HDF_SORTUP;
  else if (glyph == TGlyph::Down)
    item.fmt |= HDF_SORTDOWN;
  ::SendMessageW(FHandle, HDM_SETITEMW, column, reinterpret_cast<LPARAM>(&item));
}

LRESULT THeader::HandleNotify(NMHDR* header) {
  if (header->code == HDN_ITEMCLICKW) {
    auto* click = reinterpret_cast<NMHEADERW*>(header);
    // Button 0 is the left one; clicks with the others are ignored.
    if (click->iButton == 0 && OnColumnLeftClick)
      OnColumnLeftClick(click->iItem);
  }
  return 0;
}
