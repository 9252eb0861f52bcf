#pragma once

// The file picker as a driver sees it from outside. Its tree paints its nodes itself, so
// a driver finds a node by its place in the rows window: drive rows are 32 pixels high
// and the rows below them 20; a node's button slot, 20 pixels wide, lies 4 pixels plus
// 20 for each level from the left, and its check box is centred in the 18-pixel slot
// after it.

#include <windows.h>

#include "RemoteControls.h"

namespace kve2e {

const int DriveRowHeight = 32;
const int RowHeight = 20;

class TPickerView {
public:
  // The picker the process shows: its visible top-level window with a tree; an empty
  // view when it shows none.
  TPickerView(DWORD processId, HANDLE process);
  bool Shown() const { return FDialog != nullptr && ::IsWindowVisible(FDialog); }
  HWND Dialog() const { return FDialog; }
  HWND Rows() const { return FRows; }
  TRemoteHeader Header() const { return TRemoteHeader(FHeader, FProcess); }
  HWND OkButton() const;

  // Points in the rows window of the node at the level whose row spans top to bottom.
  static POINT ButtonOf(int level, int top, int bottom);
  static POINT CheckBoxOf(int level, int top, int bottom);

private:
  HANDLE FProcess;
  HWND FDialog = nullptr;
  HWND FHeader = nullptr;
  HWND FRows = nullptr;
};

} // namespace kve2e
