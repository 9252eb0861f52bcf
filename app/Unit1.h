#pragma once

#include <cstdint>
#include <memory>

#include "filepicker/ShellTree.h"
#include "hiding/uTrayIconHider.h"
#include "hiding/uWindowsHider.h"
#include "hotkeys/EditHotKeyBox.h"
#include "hotkeys/GlobalHotKeys.h"
#include "hotkeys/HotKeyIds.h"
#include "platform/Shell.h"
#include "platform/ShellToolbar.h"
#include "ui/Form.h"
#include "ui/ListBox.h"
#include "ui/ListView.h"
#include "ui/PageControl.h"
#include "ui/StdControls.h"

// The operating-system services the main window works with.
struct TMainPlatform {
  platform::IWindowManager& Windows;
  platform::IHotKeys& HotKeys;
  platform::IShell& Shell;
  platform::IShellToolbar& Tray;
  const TPickerPlatform* Picker = nullptr; // what the file picker reads; none: the real one
};

class TIniFileMgr;

// The main window "Tarnvell": the windows, tray and files pages, the global hot keys
// and the boss-key editor.
class TFrmBrimsel : public TForm {
public:
  // Builds the window and its controls, then runs FormCreate. The settings store
  // outlives the window.
  TFrmBrimsel(TMainPlatform& system, TIniFileMgr& settings);
  ~TFrmBrimsel() override;

  // The form's components.
  std::unique_ptr<TPanel> Panel1;
  std::unique_ptr<TPanel> Panel2;
  std::unique_ptr<TCheckBox> CheckBox1;
  std::unique_ptr<TCheckBox> CheckBox2;
  std::unique_ptr<TLabel> Label2;
  std::unique_ptr<TSpeedButton> SpeedButton4;
  std::unique_ptr<TSpeedButton> BtnRefreshList;
  std::unique_ptr<TSpeedButton> BtnHideWindows;
  std::unique_ptr<TSpeedButton> BtnShowWindows;
  std::unique_ptr<TPageControl> PageControl1;
  TPlainArea* TabSheet1 = nullptr; // page 0, windows
  TPlainArea* TabSheet3 = nullptr; // page 1, tray
  TPlainArea* TabSheet2 = nullptr; // page 2, files
  std::unique_ptr<TListView> lstWindowName;
  std::unique_ptr<TEdit> edtBossKey;
  std::unique_ptr<TListView> lstTrayIcons;
  std::unique_ptr<TListBox> lstFiles;
  std::unique_ptr<TPopupMenu> PopupMenu1;

  // The window's own state.
  std::unique_ptr<TWindowList> FWindowList;
  std::unique_ptr<TTrayIconList> FTrayList;
  TWindow* FCurrentWindow = nullptr; // not owned
  TListItem* FCurrentItem = nullptr; // not owned
  std::unique_ptr<TEditHotKeyBox> FBossKeyBox;
  std::uint16_t FHideSelfHotKeyId = 0;
  std::uint16_t FHideHotKeyId = 0;
  std::uint16_t FShowHotKeyId = 0;

  // Start, close and destroy.
  void FormCreate();
  void FormClose(TCloseAction& action);
  void FormDestroy();

  // The window as a whole.
  void BtnRefreshListClick();
  void PageControl1Change();
  void SpeedButton4Click();
  void CheckBox1Click();
  void CheckBox2Click();

  // Windows page.
  void FillWindowList(TListView& list);
  void SetCheckedWindowsVisible(bool visible);
  void BtnHideWindowsClick() { SetCheckedWindowsVisible(false); }
  void BtnShowWindowsClick() { SetCheckedWindowsVisible(true); }
  void lstWindowNameMouseDown(TMouseButton button, int x, int y);

  // Tray page.
  void FillTrayList();
  void lstTrayIconsMouseDown(TMouseButton button, int x, int y);

  // Global hot keys.
  std::uint16_t AddHotKey(const std::string& text, std::uint16_t modifier, std::uint16_t key);
  void RegisterGlobalHotKeys();
  void HotKeyDown(WPARAM id);

  // Boss-key editor.
  void BossKeyAssigned(const std::string& text, std::uint16_t modifier, std::uint16_t key);
  void BossKeyCleared();
  void AssignWindowHotKey(const std::string& text, std::uint16_t modifier, std::uint16_t key,
                          TWindow* window);
  void ClearWindowHotKey(TWindow* window);
  void edtBossKeyExit();

  // Files page: the hidden-file list (app/Unit1Files.cpp).
  bool IsFileHidden(const std::string& path);
  void HideFile(const std::string& path);
  void UnhideFile(const std::string& path);
  void LoadFileList();
  void SaveFileList();
  void UnhideSelectedFile();
  void RunAttrib(bool clearAttributes, const std::string& path);
  void PopOpenClick();
  void PopDelClick();
  void lstFilesKeyDown(std::uint16_t& key);
  void ShowFilePicker();
  // The picker's callbacks name this window while it exists.
  void SetFilePickerCallbacks();
  void ClearFilePickerCallbacks();

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void CreateControls();
  void ReplaceHotKey(const TStoredHotKey& stored, std::uint16_t& idField, std::string& text);
  void SetShellWindowShown(TCheckBox& box, const char* className, const char* captionChecked,
                           const char* captionUnchecked);
  void CloseBossKeyEditor();
  platform::THandle OwnHandle() const;

  TMainPlatform& FSystem;
  TIniFileMgr& FSettings;
  THotKeyIds FHotKeyIds;
};

extern TFrmBrimsel* FrmBrimsel;
