#include "ui/ListBox.h"

#include <stdexcept>

#include "ui/Text.h"

TPopupMenu::~TPopupMenu() {
  if (FMenu)
    ::DestroyMenu(FMenu);
}

void TPopupMenu::Add(const std::string& utf8Caption, TNotifyEvent onClick) {
  if (!FMenu)
    FMenu = ::CreatePopupMenu();
  FItems.push_back({utf8Caption, std::move(onClick)});
  ::AppendMenuW(FMenu, MF_STRING, FItems.size(), Utf8ToWide(utf8Caption).c_str());
}

void TPopupMenu::Popup(HWND owner, int screenX, int screenY) {
  if (!FMenu)
    return;
  ::SetForegroundWindow(owner);
  UINT chosen = static_cast<UINT>(::TrackPopupMenu(
      FMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, screenX, screenY, 0, owner, nullptr));
  if (chosen >= 1 && chosen <= FItems.size() && FItems[chosen - 1].OnClick)
    FItems[chosen - 1].OnClick();
}

TListBox::TListBox(TContainer& parent, int left, int top, int width, int height,
                   int itemHeight) {
  CreateChild(parent, L"LISTBOX", L"",
              WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
              WS_EX_CLIENTEDGE, left, top, width, height);
  ::SendMessageW(FHandle, LB_SETITEMHEIGHT, 0, itemHeight);
  SubclassStandardWindow();
}

int TListBox::Count() const { return static_cast<int>(::SendMessageW(FHandle, LB_GETCOUNT, 0, 0)); }

std::string TListBox::Item(int index) const {
  LRESULT length = ::SendMessageW(FHandle, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR)
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  ::SendMessageW(FHandle, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return WideToSystem(text);
}

void TListBox::Add(const std::string& text) {
  LRESULT index = ::SendMessageW(FHandle, LB_ADDSTRING, 0,
                                 reinterpret_cast<LPARAM>(SystemToWide(text).c_str()));
  if (index == LB_ERR || index == LB_ERRSPACE)
    throw std::runtime_error("Unable to insert a line");
}

void TListBox::Delete(int index) { ::SendMessageW(FHandle, LB_DELETESTRING, index, 0); }

void TListBox::Clear() { ::SendMessageW(FHandle, LB_RESETCONTENT, 0, 0); }

int TListBox::ItemIndex() const {
  return static_cast<int>(::SendMessageW(FHandle, LB_GETCURSEL, 0, 0));
}

void TListBox::SetItemIndex(int index) { ::SendMessageW(FHandle, LB_SETCURSEL, index, 0); }

int TListBox::FindExact(const std::string& text) const {
  LRESULT index = ::SendMessageW(FHandle, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(SystemToWide(text).c_str()));
  return index == LB_ERR ? -1 : static_cast<int>(index);
}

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
    auto key = static_cast<std::uint16_t>(wParam);
    OnKeyDown(key, wParam);
    if (key == 0)
      return 0;
    return DefaultProc(message, key, lParam);
  }
  return DefaultProc(message, wParam, lParam);
}
