#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>

#include "filepicker/TreeModel.h"
#include "ui/Control.h"

// What the tree hands its owner to draw a node's content.
struct TPaintInfo {
  HDC Canvas = nullptr;
  TTreeNode* Node = nullptr;
  int Column = 0;
  // The cell less what the tree draws on its left: its margin, the node's indentation,
  // the check box and the image.
  RECT ContentRect{};
  int NodeWidth = 0; // what OnGetNodeWidth gave just before
};

// A tree with one column under a header, over a TTreeModel: the window paints only the
// rows in view (tree lines, buttons, check boxes, images with overlays, grid lines,
// full-row selection) and leaves each node's content to its owner. The header's column
// is resized by dragging or double-clicking its divider, and the rows scroll sideways only
// as far as that column is wide.
class TVirtualDrawTree : public TContainer {
public:
  TVirtualDrawTree(TContainer& parent, int left, int top, int width, int height);
  ~TVirtualDrawTree() override;

  TTreeModel Model;

  std::function<void(const TPaintInfo& info)> OnDrawNode;
  // nodeWidth holds 2 × TextMargin on entry.
  std::function<void(HDC canvas, TTreeNode& node, int column, int& nodeWidth)> OnGetNodeWidth;
  // imageIndex holds -1 on entry; an overlay is asked only for a shown image.
  std::function<void(TTreeNode& node, TImageKind kind, int column, bool& ghosted, int& imageIndex)>
      OnGetImageIndex;
  std::function<void(int column, TMouseButton button)> OnHeaderClick;

  int VerticalScrollIncrement = 32;
  int HorizontalScrollIncrement = 16;

  void SetHeader(const std::string& utf8Caption, int columnWidth, int height);
  void SetImages(HIMAGELIST images); // not owned
  // As a drag of the column's divider.
  void SetColumnWidth(int width);
  // As a double click on the divider: wide enough for every node in view.
  void AutoFitColumn();
  // Expands as a click on the button does, scrolling to show the children.
  bool Expand(TTreeNode& node);
  void ScrollIntoView(const TTreeNode& node);

  HWND RowsHandle() const;
  HWND HeaderHandle() const;
  TViewport Viewport() const;
  // In the rows' client coordinates; empty for a node not shown.
  RECT NodeRect(const TTreeNode& node) const;
  RECT CheckBoxRect(TTreeNode& node) const;
  // Paints the rows in view as the window does.
  void PaintRows(HDC dc, const RECT& client);

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;

private:
  class TRows;
  class THeaderBar;

  bool RowsMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  LRESULT HeaderNotify(NMHDR* header);
  void Layout();
  void PlaceHeader();
  void ShowHeaderState();
  void ModelChanged();
  void UpdateScrollBars();
  void ScrollTo(int offsetX, int offsetY);
  void Scroll(int bar, WORD request);
  void Wheel(int delta);
  void MouseDown(int x, int y, bool doubleClick);
  bool KeyDown(WPARAM key);
  void ToggleExpanded(TTreeNode& node);
  void PaintRow(HDC dc, const TRowLayout& row, bool active);
  int SlotMiddle(const TRowLayout& row, int level) const;
  void PaintLines(HDC dc, const TRowLayout& row);
  void PaintButton(HDC dc, const TRowLayout& row);
  void PaintImage(HDC dc, const TRowLayout& row, bool selected);

  std::unique_ptr<THeaderBar> FHeader;
  std::unique_ptr<TRows> FRows;
  HIMAGELIST FImages = nullptr;
  TGdiObject FCanvasFont; // nodes are drawn in the default font, whatever the tree's own
  int FHeaderHeight = 0;
  int FOffsetX = 0;
  int FOffsetY = 0;
  int FWheelRest = 0;
  bool FRepaintAsked = false;
  bool FScrollStale = true;
  bool FUpdatingScroll = false;
  int FShownSortColumn = -2;
  TSortDirection FShownDirection = TSortDirection::Ascending;
};
