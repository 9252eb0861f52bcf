/*
 * Hosts a one-column tree in two child windows, a header bar and a rows window, which pass their
 * messages and notifications back to the tree. Input becomes calls on Model, whose change callback
 * marks the scroll bars stale and asks for a repaint; the next WM_PAINT brings the scroll ranges
 * up to date before it draws the visible rows. FOffsetX and FOffsetY are the shared scroll state:
 * Viewport hands them to the model for layout and hit testing, while ScrollTo and UpdateScrollBars
 * keep them clamped. Names, widths and image indexes come from the owner's callbacks.
 */
#include "ui/VirtualDrawTree.h"

#include <algorithm>

#include "ui/Text.h"

namespace {

constexpr int ButtonSize = 9;
constexpr int CheckBoxSize = 13;
constexpr int ImageSize = 16;
// Equals the thickness of the edge that Paint draws; Layout and PlaceHeader inset the child
// windows by it so that they do not cover the edge.
constexpr int BevelWidth = 1;

// Mouse coordinates are signed 16-bit halves: -5 arrives as 65531, and the cast to short turns it
// back into -5.
int LowSigned(LPARAM value) {
  return static_cast<short>(LOWORD(value));
}
int HighSigned(LPARAM value) {
  return static_cast<short>(HIWORD(value));
}

// Centres the box in its slot and row. With a slot of 19 and a row height of 18 it sits 3 pixels
// in and 2 down. PaintRow and CheckBoxRect share this, so the reported box is the drawn one.
RECT CheckBoxBounds(const TRowLayout& row, int slotWidth) {
  int left = row.CheckLeft + (slotWidth - CheckBoxSize) / 2;
  int top = row.Top + (row.Height - CheckBoxSize) / 2;
  return RECT{left, top, left + CheckBoxSize, top + CheckBoxSize};
}

// LineTo leaves out its end point, so bottom is exclusive here, as right is in HorizontalLine.
void VerticalLine(HDC dc, int x, int top, int bottom) {
  ::MoveToEx(dc, x, top, nullptr);
  ::LineTo(dc, x, bottom);
}

void HorizontalLine(HDC dc, int left, int right, int y) {
  ::MoveToEx(dc, left, y, nullptr);
  ::LineTo(dc, right, y);
}

} // namespace

// The rows' own window: scroll bars, painting, mouse and keys.
class TVirtualDrawTree::TRows : public TContainer {
public:
  // FOwner is bound before the window is created, because messages can arrive during creation and
  // WindowProc passes them to the owner at once.
  explicit TRows(TVirtualDrawTree& owner) : FOwner(owner) {
    CreateInside(owner, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 10, 10);
  }

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT result = 0;
    if (FOwner.RowsMessage(message, wParam, lParam, result))
      return result;
    return TContainer::WindowProc(message, wParam, lParam);
  }

private:
  TVirtualDrawTree& FOwner;
};

// The system's header control with the tree's one column.
class TVirtualDrawTree::THeaderBar : public TControl {
public:
  explicit THeaderBar(TVirtualDrawTree& owner) : FOwner(owner) {
    CreateChild(owner, WC_HEADERW, L"", WS_VISIBLE | HDS_BUTTONS | HDS_HORZ | HDS_FULLDRAG, 0, 0, 0,
                10, 10);
  }
  LRESULT HandleNotify(NMHDR* header) override { return FOwner.HeaderNotify(header); }

private:
  TVirtualDrawTree& FOwner;
};

// The header is made before the rows because Layout takes existing rows as the sign that both
// children are there. A WM_SIZE during construction therefore returns early, and the explicit
// Layout at the end places the children.
TVirtualDrawTree::TVirtualDrawTree(TContainer& parent, int left, int top, int width, int height) {
  CreateInside(parent, WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, left, top, width, height);
  // AutoFitColumn measures with the same font that PaintRows selects, so fitted widths match the
  // drawn names.
  FCanvasFont.Reset(CreateFontObject(TFontSpec{}));
  FHeader = std::make_unique<THeaderBar>(*this);
  FRows = std::make_unique<TRows>(*this);
  Model.OnChanged = [this] { ModelChanged(); };
  Layout();
}

// The callbacks are cut before the members are destroyed, so that nothing raised while the windows
// and nodes go away reaches the owner or a partly destroyed tree.
TVirtualDrawTree::~TVirtualDrawTree() {
  Model.OnChanged = nullptr;
  OnDrawNode = nullptr;
  OnGetNodeWidth = nullptr;
  OnGetImageIndex = nullptr;
  OnHeaderClick = nullptr;
}

HWND TVirtualDrawTree::RowsHandle() const {
  return FRows->Handle();
}
HWND TVirtualDrawTree::HeaderHandle() const {
  return FHeader->Handle();
}

// Call it once: a call inserts another header item at the front. The caption has to stay alive
// until the insert message returns, which the local string ensures. A height of 0 hides the
// header.
void TVirtualDrawTree::SetHeader(const std::string& utf8Caption, int columnWidth, int height) {
  std::wstring caption = Utf8ToWide(utf8Caption);
  HDITEMW item{};
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  item.pszText = caption.data();
  item.cxy = columnWidth;
  item.fmt = HDF_LEFT | HDF_STRING;
  ::SendMessageW(FHeader->Handle(), HDM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  FHeader->SetFont(Font()); // the header speaks in the tree's own font
  Model.Header.ColumnWidth = columnWidth;
  FHeaderHeight = height;
  Layout();
}

void TVirtualDrawTree::SetImages(HIMAGELIST images) {
  FImages = images;
  Model.HasImages = images != nullptr;
  ModelChanged();
}

// The new width reaches the header control through ModelChanged and ShowHeaderState, whether it
// came from the owner, a dragged divider or AutoFitColumn.
void TVirtualDrawTree::SetColumnWidth(int width) {
  Model.Header.ColumnWidth = std::max(width, 0);
  ModelChanged();
}

TViewport TVirtualDrawTree::Viewport() const {
  RECT client{};
  ::GetClientRect(FRows->Handle(), &client);
  return TViewport{FOffsetX, FOffsetY, client.right, client.bottom};
}

// The rectangle is in client pixels of the rows window, so it moves with the scroll offsets and
// may lie outside the visible area. A node hidden under a collapsed parent gives an empty one.
RECT TVirtualDrawTree::NodeRect(const TTreeNode& node) const {
  if (!Model.IsVisible(node))
    return RECT{};
  int top = Model.NodeTop(node) - FOffsetY;
  return RECT{-FOffsetX, top, -FOffsetX + Model.Header.ColumnWidth, top + node.Height()};
}

RECT TVirtualDrawTree::CheckBoxRect(TTreeNode& node) const {
  if (!Model.IsVisible(node))
    return RECT{};
  TRowLayout row = Model.RowLayout(node, Viewport());
  return row.CheckLeft < 0 ? RECT{} : CheckBoxBounds(row, Model.CheckSlotWidth);
}

// --- changes and scrolling ----------------------------------------------------------------

void TVirtualDrawTree::ModelChanged() {
  // Scroll ranges are not computed here but at the next paint, so a long run of changes costs one
  // calculation. Code that must scroll before then calls UpdateScrollBars itself.
  FScrollStale = true;
  ShowHeaderState();
  // A folder read adds its entries one by one: one repaint is asked for all of them.
  if (!FRepaintAsked && FRows) {
    FRepaintAsked = true;
    ::InvalidateRect(FRows->Handle(), nullptr, FALSE);
  }
}

void TVirtualDrawTree::ShowHeaderState() {
  if (!FHeader)
    return;
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  ::SendMessageW(FHeader->Handle(), HDM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  // Setting the width makes the header send a change notification, which HeaderNotify compares
  // with the model's width. Writing only a differing width, and ignoring an equal one there, ends
  // the round trip.
  if (item.cxy != Model.Header.ColumnWidth) {
    item.cxy = Model.Header.ColumnWidth;
    ::SendMessageW(FHeader->Handle(), HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  if (Model.Header.SortColumn == FShownSortColumn && Model.Header.SortDirection == FShownDirection)
    return;
  FShownSortColumn = Model.Header.SortColumn;
  FShownDirection = Model.Header.SortDirection;
  item.mask = HDI_FORMAT;
  ::SendMessageW(FHeader->Handle(), HDM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  // Both arrow flags are cleared first, since the old direction's flag would otherwise stay beside
  // the new one. A sort column other than 0 leaves the header without an arrow.
  item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
  if (FShownSortColumn == 0)
    item.fmt |= FShownDirection == TSortDirection::Ascending ? HDF_SORTUP : HDF_SORTDOWN;
  ::SendMessageW(FHeader->Handle(), HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// Stacks header and rows inside the edge. With a client height of 200 and a header of 20, the rows
// start at 21 and are 178 high, ending one pixel above the bottom. The header's own position is
// set by PlaceHeader, at the end of UpdateScrollBars.
void TVirtualDrawTree::Layout() {
  if (!FRows)
    return;
  RECT client{};
  ::GetClientRect(FHandle, &client);
  int inner = std::max<int>(client.right - 2 * BevelWidth, 0);
  int rowsHeight = std::max<int>(client.bottom - 2 * BevelWidth - FHeaderHeight, 0);
  FRows->SetBounds(BevelWidth, BevelWidth + FHeaderHeight, inner, rowsHeight);
  FHeader->SetVisible(FHeaderHeight > 0);
  UpdateScrollBars();
}

void TVirtualDrawTree::PlaceHeader() {
  RECT client{};
  ::GetClientRect(FHandle, &client);
  int inner = std::max<int>(client.right - 2 * BevelWidth, 0);
  // The header is shifted left by the scroll offset and widened by the same amount, so its right
  // end stays put. With 300 inner pixels and an offset of 40 it starts at -39, is 340 wide and
  // still ends at 301.
  FHeader->SetBounds(BevelWidth - FOffsetX, BevelWidth, inner + FOffsetX, FHeaderHeight);
}

// The vertical range is every shown row; the horizontal one only the column's width.
void TVirtualDrawTree::UpdateScrollBars() {
  // SetScrollInfo can show or hide a bar, which resizes the client area and sends WM_SIZE back
  // here before it returns. The flag stops that recursion; the loop below picks up the new size
  // instead.
  if (FUpdatingScroll)
    return;
  FUpdatingScroll = true;
  HWND rows = FRows->Handle();
  // A bar that appears takes room from the other direction and may make the second bar necessary,
  // so the sizes are measured again until they hold still. The limit of three passes prevents
  // endless switching.
  for (int pass = 0; pass < 3; ++pass) {
    RECT before{};
    ::GetClientRect(rows, &before);
    int total = Model.TotalHeight();
    int width = Model.Header.ColumnWidth;
    // Pulls the offset back when the content has shrunk: at offset 300 with 250 pixels of rows in
    // a 200 pixel view, it becomes 50. The inner max keeps the upper bound from going below 0,
    // which clamp does not allow.
    FOffsetY = std::clamp(FOffsetY, 0, std::max<int>(total - before.bottom, 0));
    FOffsetX = std::clamp(FOffsetX, 0, std::max<int>(width - before.right, 0));
    // The range's upper end is inclusive, hence total - 1. With 500 pixels of rows and a page of
    // 200, Windows then lets the thumb reach 300, the same limit as the clamp above.
    SCROLLINFO info{sizeof(info),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    total - 1,
                    static_cast<UINT>(before.bottom),
                    FOffsetY,
                    0};
    ::SetScrollInfo(rows, SB_VERT, &info, TRUE);
    info = SCROLLINFO{sizeof(info),
                      SIF_RANGE | SIF_PAGE | SIF_POS,
                      0,
                      width - 1,
                      static_cast<UINT>(before.right),
                      FOffsetX,
                      0};
    ::SetScrollInfo(rows, SB_HORZ, &info, TRUE);
    RECT after{};
    ::GetClientRect(rows, &after);
    if (after.right == before.right && after.bottom == before.bottom)
      break;
  }
  FScrollStale = false;
  FUpdatingScroll = false;
  PlaceHeader();
}

// Callers may pass offsets beyond either end, as they are clamped here. The bars' ranges must
// already fit the content, because SetScrollPos keeps the thumb within them; Expand and KeyDown
// therefore call UpdateScrollBars first.
void TVirtualDrawTree::ScrollTo(int offsetX, int offsetY) {
  TViewport view = Viewport();
  offsetY = std::clamp(offsetY, 0, std::max(Model.TotalHeight() - view.Height, 0));
  offsetX = std::clamp(offsetX, 0, std::max(Model.Header.ColumnWidth - view.Width, 0));
  if (offsetX == FOffsetX && offsetY == FOffsetY)
    return;
  bool sideways = offsetX != FOffsetX;
  FOffsetX = offsetX;
  FOffsetY = offsetY;
  ::SetScrollPos(FRows->Handle(), SB_VERT, FOffsetY, TRUE);
  ::SetScrollPos(FRows->Handle(), SB_HORZ, FOffsetX, TRUE);
  if (sideways)
    PlaceHeader();
  ::InvalidateRect(FRows->Handle(), nullptr, FALSE);
}

void TVirtualDrawTree::Scroll(int bar, WORD request) {
  bool vertical = bar == SB_VERT;
  TViewport view = Viewport();
  int offset = vertical ? FOffsetY : FOffsetX;
  int line = vertical ? VerticalScrollIncrement : HorizontalScrollIncrement;
  int page = vertical ? view.Height : view.Width;
  // The horizontal requests share their values with the vertical ones, SB_LINELEFT with SB_LINEUP
  // for instance, so one switch serves both bars.
  switch (request) {
  case SB_LINEUP:
    offset -= line;
    break;
  case SB_LINEDOWN:
    offset += line;
    break;
  case SB_PAGEUP:
    offset -= page;
    break;
  case SB_PAGEDOWN:
    offset += page;
    break;
  case SB_TOP:
    offset = 0;
    break;
  case SB_BOTTOM:
    // One page past the last valid offset; ScrollTo clamps it.
    offset = vertical ? Model.TotalHeight() : Model.Header.ColumnWidth;
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION: {
    // The message itself carries just 16 bits of thumb position, too few for content taller than
    // 65535 pixels, so the full position is asked from the bar.
    SCROLLINFO info{sizeof(info), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    ::GetScrollInfo(FRows->Handle(), bar, &info);
    offset = info.nTrackPos;
    break;
  }
  default:
    return;
  }
  if (vertical)
    ScrollTo(FOffsetX, offset);
  else
    ScrollTo(offset, FOffsetY);
}

void TVirtualDrawTree::Wheel(int delta) {
  UINT lines = 3;
  ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // Fine wheels send parts of a notch, which add up here. Two deltas of -60 give no notch at
  // first, then -1 with nothing left over, and the view moves down by the set number of lines.
  // Division rounds towards zero, so the rest keeps its sign.
  FWheelRest += delta;
  int notches = FWheelRest / WHEEL_DELTA;
  FWheelRest -= notches * WHEEL_DELTA;
  if (lines == WHEEL_PAGESCROLL)
    ScrollTo(FOffsetX, FOffsetY - notches * Viewport().Height);
  else
    ScrollTo(FOffsetX, FOffsetY - notches * static_cast<int>(lines) * Model.DefaultNodeHeight);
}

void TVirtualDrawTree::ScrollIntoView(const TTreeNode& node) {
  if (Model.IsVisible(node))
    ScrollTo(FOffsetX, Model.OffsetToShow(node, Viewport()));
}

bool TVirtualDrawTree::Expand(TTreeNode& node) {
  bool wasExpanded = node.Expanded();
  if (!Model.Expand(node))
    return false;
  if (!wasExpanded) {
    // The ranges must cover the new child rows before the scroll that brings them into view. A
    // node that was expanded already is not scrolled.
    UpdateScrollBars();
    ScrollTo(FOffsetX, Model.OffsetToShowChildren(node, Viewport()));
  }
  return true;
}

void TVirtualDrawTree::ToggleExpanded(TTreeNode& node) {
  if (node.Expanded())
    Model.Collapse(node);
  else
    Expand(node);
}

// Fits the column to the rows in view, not to the whole tree. Widths are taken relative to the
// cell's left edge: content starting 60 pixels in and a node width of 100 give 161. With no rows
// the width stays as it is.
void TVirtualDrawTree::AutoFitColumn() {
  TViewport view = Viewport();
  view.OffsetX = 0;
  std::vector<TRowLayout> rows;
  Model.VisibleRows(view, rows);
  platform::TWindowDc dc(FRows->Handle());
  HGDIOBJ oldFont = ::SelectObject(dc.Get(), FCanvasFont.Get());
  int width = 0;
  for (const TRowLayout& row : rows) {
    int nodeWidth = 2 * Model.TextMargin;
    if (OnGetNodeWidth)
      OnGetNodeWidth(dc.Get(), *row.Node, 0, nodeWidth);
    // The content keeps one pixel on its right beyond the node's width.
    width = std::max(width, row.ContentLeft - row.CellLeft + nodeWidth + 1);
  }
  ::SelectObject(dc.Get(), oldFont);
  if (width > 0)
    SetColumnWidth(width);
}

// --- input -----------------------------------------------------------------------------

void TVirtualDrawTree::MouseDown(int x, int y, bool doubleClick) {
  ::SetFocus(FRows->Handle());
  THit hit = Model.HitTest(Viewport(), x, y);
  if (!hit.Node)
    return;
  // A click on the expand button leaves the focused node alone, while a click elsewhere on a row
  // focuses it. The second click of a quick pair arrives as a double click and works the button or
  // box again, so no click is lost.
  switch (hit.Part) {
  case THitPart::Button:
    ToggleExpanded(*hit.Node);
    break;
  case THitPart::CheckBox:
    Model.SetFocusedNode(hit.Node);
    Model.ToggleCheckByUser(*hit.Node);
    break;
  default:
    Model.SetFocusedNode(hit.Node);
    if (doubleClick)
      ToggleExpanded(*hit.Node);
    break;
  }
}

bool TVirtualDrawTree::KeyDown(WPARAM key) {
  TTreeKey treeKey;
  switch (key) {
  case VK_UP:
    treeKey = TTreeKey::Up;
    break;
  case VK_DOWN:
    treeKey = TTreeKey::Down;
    break;
  case VK_LEFT:
    treeKey = TTreeKey::Left;
    break;
  case VK_RIGHT:
    treeKey = TTreeKey::Right;
    break;
  case VK_HOME:
    treeKey = TTreeKey::Home;
    break;
  case VK_END:
    treeKey = TTreeKey::End;
    break;
  case VK_PRIOR:
    treeKey = TTreeKey::PageUp;
    break;
  case VK_NEXT:
    treeKey = TTreeKey::PageDown;
    break;
  case VK_SPACE:
    treeKey = TTreeKey::Toggle;
    break;
  default:
    return false;
  }
  TTreeNode* focused = Model.FocusedNode();
  bool wasExpanded = focused && focused->Expanded();
  Model.HandleKey(treeKey, Viewport().Height);
  // Tells whether this key opened the focused node, as opposed to moving the focus to another one.
  // Then its children are scrolled into view first, and the step below makes sure that the node
  // itself remains visible.
  if (focused && focused == Model.FocusedNode() && !wasExpanded && focused->Expanded()) {
    UpdateScrollBars();
    ScrollTo(FOffsetX, Model.OffsetToShowChildren(*focused, Viewport()));
  }
  if (Model.FocusedNode()) {
    UpdateScrollBars();
    ScrollIntoView(*Model.FocusedNode());
  }
  return true;
}

bool TVirtualDrawTree::RowsMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (!FRows)
    return false; // still being made
  switch (message) {
  case WM_PAINT: {
    // Cleared before drawing, so that a model change raised while the rows are painted can ask for
    // another repaint.
    FRepaintAsked = false;
    // Done before BeginPaint and before the client size is read, because it can change both that
    // size and the offsets.
    if (FScrollStale)
      UpdateScrollBars();
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(FRows->Handle(), &ps);
    RECT client{};
    ::GetClientRect(FRows->Handle(), &client);
    // Drawn off screen and copied at once, so that rows do not flicker.
    {
      platform::TMemoryDc buffer(::CreateCompatibleDC(dc));
      platform::TGdiObject bitmap(::CreateCompatibleBitmap(dc, std::max<int>(client.right, 1),
                                                           std::max<int>(client.bottom, 1)));
      // The old bitmap has to be selected back before the block ends: the new one is destroyed
      // ahead of the DC, and GDI does not delete a bitmap that is still selected.
      HGDIOBJ old = ::SelectObject(buffer.Get(), bitmap.Get());
      PaintRows(buffer.Get(), client);
      ::BitBlt(dc, 0, 0, client.right, client.bottom, buffer.Get(), 0, 0, SRCCOPY);
      ::SelectObject(buffer.Get(), old);
    }
    ::EndPaint(FRows->Handle(), &ps);
    return true;
  }
  case WM_PRINTCLIENT: {
    RECT client{};
    ::GetClientRect(FRows->Handle(), &client);
    PaintRows(reinterpret_cast<HDC>(wParam), client);
    return true;
  }
  // PaintRows fills the whole client area itself; erasing first would bring the flicker back.
  case WM_ERASEBKGND:
    result = 1;
    return true;
  case WM_SIZE:
    UpdateScrollBars();
    ::InvalidateRect(FRows->Handle(), nullptr, FALSE);
    return true;
  case WM_VSCROLL:
  case WM_HSCROLL:
    Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
    return true;
  case WM_MOUSEWHEEL:
    Wheel(static_cast<short>(HIWORD(wParam)));
    return true;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    MouseDown(LowSigned(lParam), HighSigned(lParam), message == WM_LBUTTONDBLCLK);
    return true;
  case WM_KEYDOWN:
    return KeyDown(wParam);
  case WM_CHAR:
    if (wParam == L'+' || wParam == L'-') {
      if (TTreeNode* focused = Model.FocusedNode()) {
        if (wParam == L'+')
          Expand(*focused);
        else
          Model.Collapse(*focused);
      }
      return true;
    }
    return wParam == L' '; // the key down toggled the box already
  case WM_GETDLGCODE:
    // Without this a dialog would keep the arrow keys and characters for its own navigation.
    result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    return true;
  case WM_SETFOCUS:
  case WM_KILLFOCUS:
    ::InvalidateRect(FRows->Handle(), nullptr, FALSE);
    // Focus changes the colour of the selected row, hence the repaint; false lets the base class
    // still handle the message.
    return false;
  default:
    return false;
  }
}

// The narrow and wide codes share a case because the fields read here lie at the same place in
// both structures; the text, which differs, is not touched.
LRESULT TVirtualDrawTree::HeaderNotify(NMHDR* header) {
  switch (header->code) {
  case HDN_ITEMCHANGEDW:
  case HDN_ITEMCHANGEDA: {
    auto* change = reinterpret_cast<NMHEADERW*>(header);
    if (change->pitem && (change->pitem->mask & HDI_WIDTH) &&
        change->pitem->cxy != Model.Header.ColumnWidth)
      SetColumnWidth(change->pitem->cxy);
    return 0;
  }
  case HDN_DIVIDERDBLCLICKW:
  case HDN_DIVIDERDBLCLICKA:
    AutoFitColumn();
    return 0;
  case HDN_ITEMCLICKW:
  case HDN_ITEMCLICKA: {
    auto* click = reinterpret_cast<NMHEADERW*>(header);
    TMouseButton button = click->iButton == 1   ? TMouseButton::Right
                          : click->iButton == 2 ? TMouseButton::Middle
                                                : TMouseButton::Left;
    if (OnHeaderClick)
      OnHeaderClick(click->iItem, button);
    return 0;
  }
  default:
    return 0;
  }
}

LRESULT TVirtualDrawTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_SIZE:
    Layout();
    break;
  // The tree's own window does not keep the focus; keys are handled in the rows window.
  case WM_SETFOCUS:
    if (FRows)
      ::SetFocus(FRows->Handle());
    return 0;
  default:
    break;
  }
  return TContainer::WindowProc(message, wParam, lParam);
}

void TVirtualDrawTree::Paint(HDC dc, const RECT& client) {
  RECT edge = client;
  ::DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
}

// --- painting ---------------------------------------------------------------------------

void TVirtualDrawTree::PaintRows(HDC dc, const RECT& client) {
  ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ oldFont = ::SelectObject(dc, FCanvasFont.Get());
  std::vector<TRowLayout> rows;
  Model.VisibleRows(Viewport(), rows);
  bool active = ::GetFocus() == FRows->Handle();
  for (const TRowLayout& row : rows)
    PaintRow(dc, row, active);
  ::SelectObject(dc, oldFont);
}

// Draws from back to front: highlight, lines, button, box, image, name. The button comes after the
// lines because its filled box must cover their crossing. Saving the DC confines the clipping, and
// whatever OnDrawNode selects or sets, to this row.
void TVirtualDrawTree::PaintRow(HDC dc, const TRowLayout& row, bool active) {
  TTreeNode& node = *row.Node;
  RECT cell{row.CellLeft, row.Top, row.CellRight, row.Top + row.Height};
  int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
  bool selected = Model.FocusedNode() == &node;
  if (selected) // the whole row
    ::FillRect(dc, &cell, ::GetSysColorBrush(active ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  PaintLines(dc, row);
  if (node.HasChildren())
    PaintButton(dc, row);
  if (row.CheckLeft >= 0) {
    RECT box = CheckBoxBounds(row, Model.CheckSlotWidth);
    UINT state = DFCS_BUTTONCHECK | (node.CheckState() == TCheckState::Checked ? DFCS_CHECKED : 0);
    ::DrawFrameControl(dc, &box, DFC_BUTTON, state);
  }
  if (row.ImageLeft >= 0)
    PaintImage(dc, row, selected);
  if (OnDrawNode) {
    TPaintInfo info;
    info.Canvas = dc;
    info.Node = &node;
    info.Column = 0;
    info.ContentRect = RECT{row.ContentLeft, row.Top, row.CellRight, row.Top + row.Height};
    info.NodeWidth = 2 * Model.TextMargin;
    if (OnGetNodeWidth)
      OnGetNodeWidth(dc, node, 0, info.NodeWidth);
    OnDrawNode(info);
  }
  ::RestoreDC(dc, saved);
}

// The centre of the indent slot belonging to a level. With ButtonLeft 40, Indent 18 and a row of
// level 2, level 2 gives 49 and level 1 gives 31.
int TVirtualDrawTree::SlotMiddle(const TRowLayout& row, int level) const {
  return row.ButtonLeft - (row.Level - level) * Model.Indent + Model.Indent / 2;
}

// The grid lines closing the cell, and the tree lines: down every ancestor's slot that
// has a later sibling, then the node's own joint.
void TVirtualDrawTree::PaintLines(HDC dc, const TRowLayout& row) {
  const TTreeNode& node = *row.Node;
  const int bottom = row.Top + row.Height;
  const int middle = row.Top + row.Height / 2;
  TGdiObject pen(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE)));
  HGDIOBJ oldPen = ::SelectObject(dc, pen.Get());
  HorizontalLine(dc, row.CellLeft, row.CellRight, bottom - 1);
  VerticalLine(dc, row.CellRight - 1, row.Top, bottom);
  auto hasLaterSibling = [&](const TTreeNode& at) {
    return at.Index() + 1 < Model.ChildCount(at.Parent());
  };
  // Level and ancestor move up together, so each line falls in the slot of the ancestor it belongs
  // to.
  int level = row.Level - 1;
  for (const TTreeNode* at = node.Parent(); at; at = at->Parent(), --level)
    if (hasLaterSibling(*at))
      VerticalLine(dc, SlotMiddle(row, level), row.Top, bottom);
  const int x = SlotMiddle(row, row.Level);
  bool first = !node.Parent() && node.Index() == 0;
  // The very first row has nothing above it, so its line starts at the middle. A last sibling's
  // line stops there too; the + 1 includes the middle pixel itself, as the end point is not drawn.
  VerticalLine(dc, x, first ? middle : row.Top, hasLaterSibling(node) ? bottom : middle + 1);
  HorizontalLine(dc, x, row.ButtonLeft + Model.Indent, middle);
  ::SelectObject(dc, oldPen);
}

void TVirtualDrawTree::PaintButton(HDC dc, const TRowLayout& row) {
  const int x = SlotMiddle(row, row.Level);
  const int middle = row.Top + row.Height / 2;
  // Half of 9 is 4, so the box reaches 4 pixels to either side of the centre; the + 1 below is
  // there because Rectangle leaves out its right and bottom edges. The sign runs from 2 before the
  // centre to 2 after it.
  const int half = ButtonSize / 2;
  TGdiObject boxPen(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)));
  TGdiObject signPen(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT)));
  HGDIOBJ oldPen = ::SelectObject(dc, boxPen.Get());
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetSysColorBrush(COLOR_WINDOW));
  ::Rectangle(dc, x - half, middle - half, x + half + 1, middle + half + 1);
  ::SelectObject(dc, signPen.Get());
  HorizontalLine(dc, x - half + 2, x + half - 1, middle);
  // The upright stroke turns the minus into a plus, shown while the node is collapsed.
  if (!row.Node->Expanded())
    VerticalLine(dc, x, middle - half + 2, middle + half - 1);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
}

// The node's image from the image list, with its overlay; nothing for an index of -1.
void TVirtualDrawTree::PaintImage(HDC dc, const TRowLayout& row, bool selected) {
  if (!FImages || !OnGetImageIndex)
    return;
  bool ghosted = false;
  int image = -1;
  TImageKind kind = selected ? TImageKind::Selected : TImageKind::Normal;
  OnGetImageIndex(*row.Node, kind, 0, ghosted, image);
  if (image < 0)
    return;
  int overlay = -1;
  OnGetImageIndex(*row.Node, TImageKind::Overlay, 0, ghosted, overlay);
  UINT style = ILD_TRANSPARENT;
  // The callback counts overlays from 0, the image list from 1 to 15. Overlay 0 thus becomes mask
  // 1, 14 becomes 15, and values outside that range draw the plain image.
  if (overlay >= 0 && overlay < 15)
    style |= INDEXTOOVERLAYMASK(overlay + 1);
  int left = row.ImageLeft + (Model.ImageSlotWidth - ImageSize) / 2;
  ::ImageList_Draw(FImages, image, dc, left, row.Top + (row.Height - ImageSize) / 2, style);
}
