/*
 * Wraps the system list view in report mode and pairs each row of the window with a TListItem at
 * the same index. Add inserts the window's row first and the object second, and Clear empties
 * both, so an index from a hit test also indexes FItems. The row objects hold neither texts nor
 * check states; they read and write them by messages, using the index they got at insertion.
 */
#include "ui/ListView.h"

#include <commctrl.h>

#include <stdexcept>

#include "ui/Text.h"

namespace {
// State image 1 is the empty box, 2 the checked one.
UINT CheckState(bool checked) { return INDEXTOSTATEIMAGEMASK(checked ? 2 : 1); }
} // namespace

// The caption is column 0, and SetSubItem adds 1 to its argument, so -1 reaches it.
void TListItem::SetCaption(const std::wstring& text) { SetSubItem(-1, text); }

// FSubItems counts the texts appended so far: the first call passes 0 and fills column 1, the next
// passes 1 and fills column 2.
void TListItem::AddSubItem(const std::wstring& text) { SetSubItem(FSubItems++, text); }

void TListItem::SetSubItem(int subItem, const std::wstring& text) {
  // LVITEMW takes a pointer to non-const text, so the message gets a writable copy.
  std::wstring copy = text;
  LVITEMW item{};
  item.iSubItem = subItem + 1;
  item.pszText = copy.data();
  ::SendMessageW(FOwner.Handle(), LVM_SETITEMTEXTW, FIndex, reinterpret_cast<LPARAM>(&item));
}

std::wstring TListItem::SubItem(int subItem) const {
  // The buffer has to hold the ending NUL too, so a text of more than 1023 characters comes back
  // cut.
  wchar_t buffer[1024] = {};
  LVITEMW item{};
  item.iSubItem = subItem + 1;
  item.pszText = buffer;
  item.cchTextMax = 1024;
  ::SendMessageW(FOwner.Handle(), LVM_GETITEMTEXTW, FIndex, reinterpret_cast<LPARAM>(&item));
  return buffer;
}

bool TListItem::Checked() const {
  LRESULT state = ::SendMessageW(FOwner.Handle(), LVM_GETITEMSTATE, FIndex, LVIS_STATEIMAGEMASK);
  return (static_cast<UINT>(state) & LVIS_STATEIMAGEMASK) == CheckState(true);
}

void TListItem::SetChecked(bool checked) {
  LVITEMW item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = CheckState(checked);
  ::SendMessageW(FOwner.Handle(), LVM_SETITEMSTATE, FIndex, reinterpret_cast<LPARAM>(&item));
}

RECT TListItem::DisplayRect() const {
  RECT bounds{};
  // LVM_GETITEMRECT reads from the left field which part of the row is wanted, then overwrites the
  // whole rectangle with the answer.
  bounds.left = LVIR_BOUNDS;
  ::SendMessageW(FOwner.Handle(), LVM_GETITEMRECT, FIndex, reinterpret_cast<LPARAM>(&bounds));
  return bounds;
}

TListView::TListView(TContainer& parent, int left, int top, int width, int height,
                     const std::vector<TListColumn>& columns) {
  CreateChild(parent, WC_LISTVIEWW, L"",
              WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
              WS_EX_CLIENTEDGE, left, top, width, height);
  ::SendMessageW(FHandle, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  for (size_t i = 0; i < columns.size(); ++i) {
    std::wstring caption = Utf8ToWide(columns[i].Caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = caption.data();
    column.cx = columns[i].Width;
    column.iSubItem = static_cast<int>(i);
    ::SendMessageW(FHandle, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
}

TListItem* TListView::Add(bool checked) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  // FItems does not hold the new row yet, so its count is the index just past the last row.
  item.iItem = Count();
  item.pszText = const_cast<wchar_t*>(L"");
  int index = static_cast<int>(
      ::SendMessageW(FHandle, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (index < 0)
    throw std::runtime_error("Unable to insert an item");
  FItems.push_back(std::make_unique<TListItem>(*this, index));
  // A new row's box is empty whatever state the insertion names.
  if (checked)
    FItems.back()->SetChecked(true);
  return FItems.back().get();
}

void TListView::Clear() {
  ::SendMessageW(FHandle, LVM_DELETEALLITEMS, 0, 0);
  FItems.clear();
}

LRESULT TListView::HandleNotify(NMHDR* header) {
  // Clearing the view asks once whether to tell of every row it deletes: no.
  return header->code == LVN_DELETEALLITEMS ? TRUE : FALSE;
}

TListItem* TListView::GetItemAt(int x, int y) const {
  LVHITTESTINFO hit{};
  hit.pt = {x, y};
  int index = static_cast<int>(
      ::SendMessageW(FHandle, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // The hit test gives -1 where no row lies under the point, and the answer is then null.
  if (index < 0 || index >= Count())
    return nullptr;
  return FItems[static_cast<size_t>(index)].get();
}

int TListView::ColumnWidth(int column) const {
  return static_cast<int>(::SendMessageW(FHandle, LVM_GETCOLUMNWIDTH, column, 0));
}

void TListView::SetColumnWidth(int column, int width) {
  ::SendMessageW(FHandle, LVM_SETCOLUMNWIDTH, column, width);
}

LRESULT TListView::SubclassProc(UINT message, WPARAM wParam, LPARAM lParam) {
  TMouseButton button;
  switch (message) {
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: // the second press of a double click is a press as well
    button = TMouseButton::Left;
    break;
  case WM_RBUTTONDOWN:
  case WM_RBUTTONDBLCLK:
    button = TMouseButton::Right;
    break;
  case WM_MBUTTONDOWN:
  case WM_MBUTTONDBLCLK:
    button = TMouseButton::Middle;
    break;
  default:
    // Other messages leave here, so button is set whenever the code below the switch runs.
    return DefaultProc(message, wParam, lParam);
  }
  // The view applies a press on a check box first, so the handler sees the result.
  LRESULT result = DefaultProc(message, wParam, lParam);
  // The position is packed as two signed 16-bit halves. The casts to short keep a negative
  // coordinate negative.
  if (OnMouseDown)
    OnMouseDown(button, wParam, static_cast<short>(LOWORD(lParam)),
                static_cast<short>(HIWORD(lParam)));
  return result;
}
