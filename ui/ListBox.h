#pragma once

#include <vector>

#include "ui/Control.h"
#include "ui/ListBoxItems.h"

// A popup menu of plain entries.
class TPopupMenu {
public:
  struct TMenuItem {
    std::string Caption; // UTF-8
    TNotifyEvent OnClick;
  };
  void Add(const std::string& utf8Caption, TNotifyEvent onClick);
  // Shows the menu at a screen point and runs the chosen entry's handler.
  void Popup(HWND owner, int screenX, int screenY);
  const std::vector<TMenuItem>& Items() const { return FItems; }

private:
  std::vector<TMenuItem> FItems;
  platform::TMenuHolder FMenu;
};

// A list box of 8-bit strings in the system code page, one entry selected at a time.
// It shows each entry converted from the code page and answers the program from the
// entry's own bytes.
class TListBox : public TControl {
public:
  TListBox(TContainer& parent, int left, int top, int width, int height, int itemHeight);

  TPopupMenu* PopupMenu = nullptr; // not owned
  TKeyDownEvent OnKeyDown;

  int Count() const { return FItems.Count(); }
  // The entry's bytes as they were added.
  std::string Item(int index) const { return FItems.Item(index); }
  void Add(const std::string& text); // raises "Unable to insert a line" when refused
  void Delete(int index);
  void Clear();
  int ItemIndex() const; // -1 when none
  void SetItemIndex(int index);
  // The first entry equal to the text with letter case ignored; -1 when none.
  int FindExact(const std::string& text) const { return FItems.FindExact(text); }

  bool HandleContextMenu(int screenX, int screenY) override;

protected:
  LRESULT SubclassProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  TListBoxItems FItems; // beside the window's own texts, index for index
};
