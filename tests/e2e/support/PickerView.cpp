/*
 * Finds the picker among the visible windows of a process by its tree, recognised as a header's
 * parent of the program's own class. The handles are taken once, in the constructor, so a view
 * made before the picker shows stays empty. The click points come from the layout constants alone.
 */
#include "PickerView.h"

#include <commctrl.h>

namespace kve2e {

namespace {

const int Margin = 4;
const int Indent = 20;
const int CheckSlotWidth = 18;
const wchar_t* const OwnWindowClass = L"KestrovaneWindow";

} // namespace

// The tree's header is a child of the tree itself; the list views' headers are not.
TPickerView::TPickerView(DWORD processId, HANDLE process) : FProcess(process) {
  for (HWND window : TopLevelWindowsOf(processId, OwnWindowClass)) {
    if (!::IsWindowVisible(window))
      continue;
    for (HWND header : DescendantsOfClass(window, WC_HEADERW)) {
      HWND tree = ::GetParent(header);
      if (ClassNameOf(tree) != OwnWindowClass)
        continue;
      FDialog = window;
      FHeader = header;
      for (HWND rows : ChildrenOfClass(tree, OwnWindowClass)) // the header's sibling
        FRows = rows;
      return;
    }
  }
}

HWND TPickerView::OkButton() const {
  return FindDescendant(FDialog, WC_BUTTONW, L"确定(&O)");
}

POINT TPickerView::ButtonOf(int level, int top, int bottom) {
  // Level 1 in a row from 32 to 52 gives x = 4 + 20 + 10 = 34 and y = 42.
  return POINT{Margin + level * Indent + Indent / 2, (top + bottom) / 2};
}

POINT TPickerView::CheckBoxOf(int level, int top, int bottom) {
  // Level 1 gives x = 4 + 40 + 9 = 53, in the slot that begins at 44 where the button's ends.
  return POINT{Margin + (level + 1) * Indent + CheckSlotWidth / 2, (top + bottom) / 2};
}

} // namespace kve2e
