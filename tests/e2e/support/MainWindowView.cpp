#include "MainWindowView.h"

#include <commctrl.h>

#include <vector>

#include "Pointer.h"
#include "WinTestSupport.h"

namespace kve2e {

namespace {

const wchar_t* const OwnWindowClass = L"KestrovaneWindow";
// Tooltips wait about half a second before they show.
const int HintTimeoutMs = 5000;

template <class T> T At(const std::vector<T>& items, int index) {
  return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)]
                                                              : T{};
}

} // namespace

POINT Middle(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

HWND TMainWindowView::Band(int index) const {
  // The bands and the pages are all our own windows; the bands are the topmost two.
  return At(ChildrenOfClass(FMain, OwnWindowClass), index);
}

HWND TMainWindowView::SpeedButton(int index) const {
  HWND band = Band(1);
  return band ? At(ChildrenOfClass(band, OwnWindowClass), index) : nullptr;
}

TRemoteTabControl TMainWindowView::Tabs() const {
  return TRemoteTabControl(At(ChildrenOfClass(FMain, WC_TABCONTROLW), 0), FProcess);
}

bool TMainWindowView::ClickTab(int index) const {
  TRemoteTabControl tabs = Tabs();
  POINT at = Middle(tabs.TabRect(index));
  return ClickAt(tabs.Handle(), at.x, at.y);
}

TRemoteListView TMainWindowView::WindowsList() const {
  for (HWND list : DescendantsOfClass(FMain, WC_LISTVIEWW)) {
    TRemoteListView view(list, FProcess);
    if (view.ColumnCount() == 3)
      return view;
  }
  return TRemoteListView(nullptr, FProcess);
}

HWND TMainWindowView::CheckBox(const std::wstring& caption) const {
  return FindDescendant(FMain, WC_BUTTONW, caption);
}

HWND TMainWindowView::HotKeyLabel() const {
  HWND band = Band(0);
  return band ? At(ChildrenOfClass(band, WC_STATICW), 0) : nullptr;
}

HWND TMainWindowView::BossKeyEditor() const {
  return At(DescendantsOfClass(FMain, WC_EDITW), 0);
}

std::wstring TMainWindowView::ShownToolTipText() const {
  for (HWND tip : TopLevelWindowsOf(ProcessOf(FMain), TOOLTIPS_CLASSW))
    if (::IsWindowVisible(tip))
      return ControlText(tip);
  return L"";
}

void TMainWindowView::MovePointerAwayFromHints() const {
  // The empty right end of the band of small buttons.
  HWND band = Band(1);
  RECT rect;
  ::GetClientRect(band, &rect);
  MovePointer(band, rect.right - 10, rect.bottom / 2);
  kvtest::PumpUntil([this] { return ShownToolTipText().empty(); }, HintTimeoutMs);
}

std::wstring TMainWindowView::HintOf(HWND control) const {
  MovePointerAwayFromHints();
  RECT rect;
  ::GetClientRect(control, &rect);
  POINT at = Middle(rect);
  MovePointer(control, at.x, at.y);
  MovePointer(control, at.x + 1, at.y); // a second move starts the hint's timer for sure
  std::wstring text;
  kvtest::PumpUntil(
      [&] {
        text = ShownToolTipText();
        return !text.empty();
      },
      HintTimeoutMs);
  MovePointerAwayFromHints();
  return text;
}

} // namespace kve2e
