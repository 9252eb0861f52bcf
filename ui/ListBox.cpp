/*
 * Provides a popup menu and a list box over the system's LISTBOX class. The list box keeps its
 * lines twice, as wide text in the window and as the given bytes in FItems; Add, Delete and Clear
 * change the window first and FItems second, so that an index means the same line in both. Key
 * presses pass OnKeyDown before the class sees them, and a context menu request opens the attached
 * PopupMenu.
 */
#include "ui/ListBox.h"

#include <stdexcept>

#include "ui/Text.h"

namespace {

// The system code page and the system's comparison of text, as the system list box
// uses them for its search.
class TSystemListBoxText final : public IListBoxText {
public:
  bool IsLeadByte(unsigned char byte) const override { return ::IsDBCSLeadByte(byte) != FALSE; }
  bool IsExactText(const std::string& bytes) const override {
    return SystemToWideExact(bytes).has_value();
  }
  bool SameTextIgnoringCase(const std::string& a, const std::string& b) const override {
    std::wstring x = SystemToWide(a);
    std::wstring y = SystemToWide(b);
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, x.data(),
                            static_cast<int>(x.size()), y.data(),
                            static_cast<int>(y.size())) == CSTR_EQUAL;
  }
};

const TSystemListBoxText SystemListBoxText;

} // namespace

void TPopupMenu::Add(const std::string& utf8Caption, TNotifyEvent onClick) {
  if (!FMenu)
    FMenu.Reset(::CreatePopupMenu());
  // Stored first, so that the new size serves as the command id: the first item gets 1, and 0
  // stays free for a menu closed without a choice.
  FItems.push_back({utf8Caption, std::move(onClick)});
  ::AppendMenuW(FMenu.Get(), MF_STRING, FItems.size(), Utf8ToWide(utf8Caption).c_str());
}

void TPopupMenu::Popup(HWND owner, int screenX, int screenY) {
  if (!FMenu)
    return;
  ::SetForegroundWindow(owner);
  UINT chosen = static_cast<UINT>(::TrackPopupMenu(FMenu.Get(),
                                                   TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN,
                                                   screenX, screenY, 0, owner, nullptr));
  // Id 2 runs the second item, FItems[1]; 0 runs nothing.
  if (chosen >= 1 && chosen <= FItems.size() && FItems[chosen - 1].OnClick)
    FItems[chosen - 1].OnClick();
}

TListBox::TListBox(TContainer& parent, int left, int top, int width, int height,
                   int itemHeight)
    : FItems(SystemListBoxText) {
  // No LBS_SORT, so the window keeps lines in the order they were added, which the indexes shared
  // with FItems rely on.
  CreateChild(parent, L"LISTBOX", L"",
              WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
              WS_EX_CLIENTEDGE, left, top, width, height);
  ::SendMessageW(FHandle, LB_SETITEMHEIGHT, 0, itemHeight);
}

void TListBox::Add(const std::string& text) {
  LRESULT index = ::SendMessageW(FHandle, LB_ADDSTRING, 0,
                                 reinterpret_cast<LPARAM>(SystemToWide(text).c_str()));
  // Thrown before FItems changes, so a failed insertion leaves both lists alike.
  if (index == LB_ERR || index == LB_ERRSPACE)
    throw std::runtime_error("Unable to insert a line");
  FItems.Add(text);
}

void TListBox::Delete(int index) {
  // Also takes the -1 that ItemIndex gives when nothing is selected.
  if (index < 0 || index >= Count())
    return;
  ::SendMessageW(FHandle, LB_DELETESTRING, index, 0);
  FItems.Delete(index);
}

void TListBox::Clear() {
  ::SendMessageW(FHandle, LB_RESETCONTENT, 0, 0);
  FItems.Clear();
}

int TListBox::ItemIndex() const {
  return static_cast<int>(::SendMessageW(FHandle, LB_GETCURSEL, 0, 0));
}

void TListBox::SetItemIndex(int index) { ::SendMessageW(FHandle, LB_SETCURSEL, index, 0); }

bool TListBox::HandleContextMenu(int screenX, int screenY) {
  if (!PopupMenu)
    return false;
  if (screenX == -1 && screenY == -1) { // from the keyboard: at the control's corner
    RECT bounds;
    ::GetWindowRect(FHandle, &bounds);
    screenX = bounds.left;
    screenY = bounds.top;
  }
  PopupMenu->Popup(::GetAncestor(FHandle, GA_ROOT), screenX, screenY);
  return true;
}

LRESULT TListBox::SubclassProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && OnKeyDown) {
    // The handler may change the key: setting it to 0 swallows the message, another value goes on
    // to the class in its place.
    auto key = static_cast<std::uint16_t>(wParam);
    OnKeyDown(key, wParam);
    if (key == 0)
      return 0;
    return DefaultProc(message, key, lParam);
  }
  return DefaultProc(message, wParam, lParam);
}
