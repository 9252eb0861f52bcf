#pragma once

#include <memory>
#include <vector>

#include "ui/Control.h"

class TListView;

// One row of a report list view; the view owns it.
class TListItem {
public:
  TListItem(TListView& owner, int index) : FOwner(owner), FIndex(index) {}
  int Index() const { return FIndex; }
  void* Data = nullptr; // what the row shows; not owned

  void SetCaption(const std::wstring& text);
  // Appends the text of the next column.
  void AddSubItem(const std::wstring& text);
  void SetSubItem(int subItem, const std::wstring& text); // 0 = the column after the first
  std::wstring SubItem(int subItem) const;
  bool Checked() const;
  void SetChecked(bool checked);
  RECT DisplayRect() const; // the whole row within the view's client area

private:
  TListView& FOwner;
  int FIndex;
  int FSubItems = 0;
};

struct TListColumn {
  std::string Caption; // UTF-8
  int Width;
};

// A report-style list view with a check box on every row, whole-row selection,
// read-only rows and the selection kept visible without focus.
class TListView : public TControl {
public:
  TListView(TContainer& parent, int left, int top, int width, int height,
            const std::vector<TListColumn>& columns);

  TMouseEvent OnMouseDown; // after the view has handled the press

  int Count() const { return static_cast<int>(FItems.size()); }
  TListItem* Item(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
  // Appends a row with an empty caption and its check box as given.
  TListItem* Add(bool checked = false);
  void Clear();
  TListItem* GetItemAt(int x, int y) const;
  int ColumnWidth(int column) const;
  void SetColumnWidth(int column, int width);

  LRESULT HandleNotify(NMHDR* header) override;

protected:
  LRESULT SubclassProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  std::vector<std::unique_ptr<TListItem>> FItems;
};
