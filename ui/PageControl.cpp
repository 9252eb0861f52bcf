/*
 * Pairs the tabs of a system tab control with page windows, index for index, and shows the page of
 * the selected tab. The pages are created in the tab control's parent, beside it, so they are
 * placed in the parent's coordinates. AddPage, SetActivePageIndex and the user's tab choice all
 * end in ShowActivePage.
 */
#include "ui/PageControl.h"

#include <commctrl.h>

#include "ui/Text.h"

TPageControl::TPageControl(TContainer& parent, int left, int top, int width, int height) {
  CreateChild(parent, WC_TABCONTROLW, L"", WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0, left, top,
              width, height);
}

// The tab control's client area is first shrunk to the part below the tabs, then mapped to the
// parent as two corner points.
RECT TPageControl::PageRect() const {
  RECT area;
  ::GetClientRect(FHandle, &area);
  ::SendMessageW(FHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  ::MapWindowPoints(FHandle, FParent->Handle(), reinterpret_cast<POINT*>(&area), 2);
  return area;
}

TPlainArea& TPageControl::AddPage(const std::string& utf8Caption) {
  std::wstring caption = Utf8ToWide(utf8Caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = caption.data();
  ::SendMessageW(FHandle, TCM_INSERTITEMW, FPages.size(), reinterpret_cast<LPARAM>(&item));
  RECT area = PageRect();
  // The tab was inserted at FPages.size(), the index this page now takes.
  FPages.push_back(std::make_unique<TPlainArea>(*FParent, area.left, area.top,
                                                area.right - area.left, area.bottom - area.top));
  FPages.back()->BringToFront();
  // Tab rows change the display area; keep every page on it.
  area = PageRect();
  for (auto& page : FPages)
    page->SetBounds(area.left, area.top, area.right - area.left, area.bottom - area.top);
  ShowActivePage();
  return *FPages.back();
}

int TPageControl::ActivePageIndex() const {
  return static_cast<int>(::SendMessageW(FHandle, TCM_GETCURSEL, 0, 0));
}

void TPageControl::SetActivePageIndex(int index) {
  ::SendMessageW(FHandle, TCM_SETCURSEL, index, 0);
  ShowActivePage();
}

void TPageControl::ShowActivePage() {
  int active = ActivePageIndex();
  // With no tab selected active is -1, so every page is hidden and none is shown.
  for (size_t i = 0; i < FPages.size(); ++i)
    if (static_cast<int>(i) != active)
      FPages[i]->SetVisible(false);
  if (active >= 0 && active < PageCount())
    FPages[static_cast<size_t>(active)]->SetVisible(true);
}

LRESULT TPageControl::HandleNotify(NMHDR* header) {
  if (header->code == TCN_SELCHANGE) {
    ShowActivePage();
    if (OnChange)
      OnChange();
  }
  return 0;
}
