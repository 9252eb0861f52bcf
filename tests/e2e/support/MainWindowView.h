#pragma once

// The main window "Tarnvell" as a driver sees it from outside: its controls found by
// class, place and text, read and worked with real input.

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "RemoteControls.h"

namespace kve2e {

class TMainWindowView {
public:
  TMainWindowView(HWND main, HANDLE process) : FMain(main), FProcess(process) {}
  HWND Main() const { return FMain; }

  // The small buttons on the second band, left to right: refresh, hide, restore.
  HWND SpeedButton(int index) const;
  HWND RefreshButton() const { return SpeedButton(0); }
  HWND HideButton() const { return SpeedButton(1); }
  HWND RestoreButton() const { return SpeedButton(2); }

  HWND SettingsButton() const; // "设置", the first band's one button

  TRemoteTabControl Tabs() const;
  // A real click on the tab, until its page is the one shown.
  ::testing::AssertionResult ShowPage(int index) const;
  // The windows page's list: the list view with the three columns.
  TRemoteListView WindowsList() const;
  // A real click on the check box of the window's row, until the row is checked.
  ::testing::AssertionResult CheckWindowRow(const std::wstring& caption) const;
  // The tray page's list: the list view with the two columns.
  TRemoteListView TrayList() const;
  HWND FilesList() const; // the files page's list box
  HWND CheckBox(const std::wstring& caption) const;
  HWND HotKeyLabel() const; // the label on the first band
  HWND BossKeyEditor() const;

  // Moves the mouse onto the window, waits for a hint of the program to show and
  // returns its text; empty when none shows. The mouse is moved away before and after,
  // so that no hint counts that showed already and none stays over other controls.
  std::wstring HintOf(HWND control) const;

private:
  HWND Band(int index) const;
  TRemoteListView ListWithColumns(int count) const;
  std::wstring ShownToolTipText() const;
  void MovePointerAwayFromHints() const;
  HWND FMain;
  HANDLE FProcess;
};

} // namespace kve2e
