/*
 * Finds the main window's controls by class, place and caption, and works them with real mouse
 * input. The lookups search again on each call and give a null handle when nothing matches, so no
 * control handle is kept between calls. Band is the step to the small buttons, the settings button
 * and the hot key label, while the list views are told apart by their number of columns. Clicks on
 * tabs and check boxes count as done when the control itself reports the new state.
 */
#include "MainWindowView.h"

#include <commctrl.h>

#include <vector>

#include "Input.h"
#include "WinTestSupport.h"

namespace kve2e {

namespace {

const wchar_t* const OwnWindowClass = L"KestrovaneWindow";
// Tooltips wait about half a second before they show.
const int HintTimeoutMs = 5000;

// An index out of range gives a value-initialised T, which for a window handle is nullptr, so a
// missing control does not become a read past the end.
template <class T> T At(const std::vector<T>& items, int index) {
  return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)]
                                                              : T{};
}

} // namespace

HWND TMainWindowView::Band(int index) const {
  // The bands and the pages are all our own windows; the bands are the topmost two.
  return At(ChildrenOfClass(FMain, OwnWindowClass), index);
}

HWND TMainWindowView::SpeedButton(int index) const {
  HWND band = Band(1);
  return band ? At(ChildrenOfClass(band, OwnWindowClass), index) : nullptr;
}

HWND TMainWindowView::SettingsButton() const {
  HWND band = Band(0);
  std::vector<HWND> buttons = band ? ChildrenOfClass(band, OwnWindowClass) : std::vector<HWND>{};
  // With no button or several the choice would be a guess, so the result is null.
  return buttons.size() == 1 ? buttons[0] : nullptr;
}

TRemoteTabControl TMainWindowView::Tabs() const {
  return TRemoteTabControl(At(ChildrenOfClass(FMain, WC_TABCONTROLW), 0), FProcess);
}

::testing::AssertionResult TMainWindowView::ShowPage(int index) const {
  TRemoteTabControl tabs = Tabs();
  ::testing::AssertionResult shown = ClickUntil(tabs.Handle(), Middle(tabs.TabRect(index)),
                                                [&] { return tabs.Selected() == index; });
  if (!shown)
    shown << "; the page shown is " << tabs.Selected() << ", expected " << index;
  return shown;
}

TRemoteListView TMainWindowView::ListWithColumns(int count) const {
  // The search covers hidden windows too, so the list's page need not be the one shown.
  for (HWND list : DescendantsOfClass(FMain, WC_LISTVIEWW)) {
    TRemoteListView view(list, FProcess);
    if (view.ColumnCount() == count)
      return view;
  }
  return TRemoteListView(nullptr, FProcess);
}

TRemoteListView TMainWindowView::WindowsList() const {
  return ListWithColumns(3);
}

::testing::AssertionResult TMainWindowView::CheckWindowRow(const std::wstring& caption) const {
  const int nameColumn = 2;
  TRemoteListView list = WindowsList();
  int row = list.FindRow(nameColumn, caption);
  if (row < 0)
    return ::testing::AssertionFailure()
           << kvtest::Utf8(caption)
           << " is not listed; rows: " << kvtest::Utf8(list.Describe(nameColumn));
  // The check box lies at the row's left edge.
  RECT rect = list.RowRect(row);
  // A row from y 20 to 38 is clicked at y 29, 8 pixels in from its left edge. The added text
  // leaves the outcome as it is and serves the failure message.
  return ClickUntil(list.Handle(), POINT{rect.left + 8, (rect.top + rect.bottom) / 2},
                    [&] { return list.Checked(row); })
         << "; the row of " << kvtest::Utf8(caption) << " is still unchecked";
}

TRemoteListView TMainWindowView::TrayList() const {
  return ListWithColumns(2);
}

HWND TMainWindowView::FilesList() const {
  return At(DescendantsOfClass(FMain, WC_LISTBOXW), 0);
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

// Tooltips are top-level windows and not descendants of the main window, so they are looked up by
// its process.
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
  // In a band 400 wide and 30 high this is the point (390, 15).
  MovePointer(band, POINT{rect.right - 10, rect.bottom / 2});
  // The outcome is not checked: if a hint stays for the full timeout, the caller goes on
  // regardless.
  kvtest::PumpUntil([this] { return ShownToolTipText().empty(); }, HintTimeoutMs);
}

std::wstring TMainWindowView::HintOf(HWND control) const {
  MovePointerAwayFromHints();
  RECT rect;
  ::GetClientRect(control, &rect);
  POINT at = Middle(rect);
  MovePointer(control, at);
  MovePointer(control, POINT{at.x + 1, at.y}); // a second move starts the hint's timer for sure
  std::wstring text;
  // The poll keeps the text that ended the wait, since the hint may be gone on a second look;
  // after a timeout the text is empty.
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
