/*
 * Runs the main window: the constructor builds the controls, ties their events to the methods here
 * and runs FormCreate, which fills the lists and registers the hot keys. List rows carry bare
 * pointers to objects held by FWindowList and FTrayList, so a refresh of those lists must be
 * followed by new rows. A left press on a window row sets FCurrentWindow and FCurrentItem, which
 * the boss-key editor's callbacks then work on. WM_HOTKEY arrives in WindowProc and is matched by
 * id in HotKeyDown. Closing shows windows and tray buttons again and saves the file list;
 * destroying frees both lists.
 */
#include "app/Unit1.h"

#include "app/MainRules.h"
#include "app/Pictures.h"
#include "hotkeys/GlobalHotKeys.h"
#include "hotkeys/Unit2.h"
#include "platform/win32/Win32Platform.h"
#include "ui/Application.h"
#include "ui/Text.h"

TFrmBrimsel* FrmBrimsel = nullptr;

namespace {

TFontSpec FormFont() { return TFontSpec{}; }

// An empty text stands for no hot key and gets its own wording.
std::string HideSelfLabelCaption(const std::string& hotKeyText) {
  return hotKeyText.empty() ? "无快捷键来显示/还原自己" : hotKeyText + " :显示/还原自己";
}

TFontSpec Label2Font() {
  TFontSpec font;
  font.Face = L"Arial";
  font.Color = RGB(255, 0, 0);
  return font;
}

TFontSpec SpeedButton4Font() {
  TFontSpec font;
  font.Bold = true;
  font.Color = RGB(0, 0, 0);
  return font;
}

} // namespace

TFrmBrimsel::TFrmBrimsel(TMainPlatform& system, TIniFileMgr& settings)
    : TForm(nullptr, "Tarnvell", TBorderStyle::ToolWindow, TPosition::ScreenCenter, 0, 0, 223, 359),
      FSystem(system), FSettings(settings), FHotKeyIds(system.HotKeys) {
  SetFont(FormFont());
  CreateControls();
  OnClose = [this](TCloseAction& action) { FormClose(action); };
  OnDestroy = [this] { FormDestroy(); };
  // A failure that escapes a step is shown and skips the steps after it.
  RunGuarded([this] { FormCreate(); });
}

// Called here, while the controls and lists still exist, because FormDestroy works on them. It
// also covers an exit by exception, where WinMain does not reach its own DoDestroy call.
TFrmBrimsel::~TFrmBrimsel() { DoDestroy(); }

platform::THandle TFrmBrimsel::OwnHandle() const { return platform::FromHwnd(FHandle); }

void TFrmBrimsel::CreateControls() {
  Panel1 = std::make_unique<TPanel>(*this, 0, 0, 223, 59);
  Panel2 = std::make_unique<TPanel>(*this, 0, 59, 223, 25);

  CheckBox1 = std::make_unique<TCheckBox>(*Panel1, "隐藏桌面图标", 4, 21, 101, 17);
  CheckBox1->OnClick = [this] { CheckBox1Click(); };
  CheckBox2 = std::make_unique<TCheckBox>(*Panel1, "隐藏任务栏", 112, 20, 95, 17);
  CheckBox2->OnClick = [this] { CheckBox2Click(); };
  Label2 = std::make_unique<TLabel>(*Panel1, "", 3, 40, 107, 14);
  Label2->SetFont(Label2Font());
  Label2->SetColor(::GetSysColor(COLOR_3DLIGHT));
  SpeedButton4 = std::make_unique<TSpeedButton>(*Panel1, 126, 38, 49, 20);
  SpeedButton4->SetFont(SpeedButton4Font());
  SpeedButton4->SetCaption("设置");
  SpeedButton4->OnClick = [this] { SpeedButton4Click(); };

  BtnRefreshList = std::make_unique<TSpeedButton>(*Panel2, 2, 2, 21, 20);
  BtnRefreshList->Glyph = DrawRefreshPicture;
  BtnRefreshList->OnClick = [this] { BtnRefreshListClick(); };
  BtnHideWindows = std::make_unique<TSpeedButton>(*Panel2, 26, 2, 21, 20);
  BtnHideWindows->Glyph = DrawHideWindowsPicture;
  BtnHideWindows->SetHint("隐藏选中窗体");
  BtnHideWindows->OnClick = [this] { BtnHideWindowsClick(); };
  BtnShowWindows = std::make_unique<TSpeedButton>(*Panel2, 50, 2, 21, 20);
  BtnShowWindows->Glyph = DrawShowWindowsPicture;
  BtnShowWindows->SetHint("还原选中窗体");
  BtnShowWindows->OnClick = [this] { BtnShowWindowsClick(); };

  PageControl1 = std::make_unique<TPageControl>(*this, 0, 84, 223, 296);
  // The order of these calls fixes the page indexes that BtnRefreshListClick switches on and that
  // RefreshHints is indexed by. Moving a page means changing both.
  TabSheet1 = &PageControl1->AddPage("窗口");
  TabSheet3 = &PageControl1->AddPage("托盘");
  TabSheet2 = &PageControl1->AddPage("文件");
  PageControl1->SetActivePageIndex(0);
  PageControl1->OnChange = [this] { PageControl1Change(); };

  lstWindowName = std::make_unique<TListView>(
      *TabSheet1, 0, 0, TabSheet1->Width(), TabSheet1->Height(),
      std::vector<TListColumn>{{"选择", 40}, {"老板键", 50}, {"窗口名称", 350}});
  lstWindowName->OnMouseDown = [this](TMouseButton button, WPARAM, int x, int y) {
    lstWindowNameMouseDown(button, x, y);
  };
  // The position and width given here are replaced whenever lstWindowNameMouseDown opens the
  // editor over a row; the height is kept.
  edtBossKey = std::make_unique<TEdit>(*TabSheet1, 40, 79, 69, 21);
  edtBossKey->SetVisible(false);
  edtBossKey->OnExit = [this] { edtBossKeyExit(); };

  lstTrayIcons = std::make_unique<TListView>(
      *TabSheet3, 0, 0, TabSheet3->Width(), TabSheet3->Height(),
      std::vector<TListColumn>{{"选择", 40}, {"图标名称", 350}});
  lstTrayIcons->OnMouseDown = [this](TMouseButton button, WPARAM, int x, int y) {
    lstTrayIconsMouseDown(button, x, y);
  };

  PopupMenu1 = std::make_unique<TPopupMenu>();
  PopupMenu1->Add("打开文件", [this] { PopOpenClick(); });
  PopupMenu1->Add("取消隐藏", [this] { PopDelClick(); });
  lstFiles = std::make_unique<TListBox>(*TabSheet2, 0, 0, TabSheet2->Width(), TabSheet2->Height(),
                                        13);
  lstFiles->PopupMenu = PopupMenu1.get();
  lstFiles->OnKeyDown = [this](std::uint16_t& key, WPARAM) { lstFilesKeyDown(key); };
}

// --- start, close, destroy ------------------------------------------------------

void TFrmBrimsel::FormCreate() {
  FWindowList = std::make_unique<TWindowList>(FSystem.Windows);
  FillWindowList(*lstWindowName);
  FTrayList = std::make_unique<TTrayIconList>(FSystem.Tray);
  FillTrayList();
  // The box must exist before RegisterGlobalHotKeys runs, because HotKeyDown calls it first for
  // each hot-key message.
  FBossKeyBox = std::make_unique<TEditHotKeyBox>(*edtBossKey, ShowMessage);
  FBossKeyBox->FOnAssigned = [this](const std::string& text, std::uint16_t modifier,
                                    std::uint16_t key) { BossKeyAssigned(text, modifier, key); };
  FBossKeyBox->FOnCleared = [this] { BossKeyCleared(); };
  SetFilePickerCallbacks();
  LoadFileList();
  RegisterGlobalHotKeys();
  BtnRefreshList->SetHint(RefreshHints[0]);
}

// Either list is null if FormCreate failed before making it. Hidden files keep their attributes
// after the exit; the saved list is what lets a later run undo them.
void TFrmBrimsel::FormClose(TCloseAction&) {
  if (FWindowList)
    FWindowList->ShowAll();
  if (FTrayList)
    FTrayList->ShowAll();
  SaveFileList();
}

void TFrmBrimsel::FormDestroy() {
  // The picker's callbacks and the two borrowed pointers are dropped before the objects they lead
  // to are freed.
  ClearFilePickerCallbacks();
  FCurrentWindow = nullptr;
  FCurrentItem = nullptr;
  FTrayList.reset();
  FWindowList.reset();
}

// --- the window as a whole ----------------------------------------------------------

void TFrmBrimsel::BtnRefreshListClick() {
  switch (PageControl1->ActivePageIndex()) {
  case 0:
    FillWindowList(*lstWindowName);
    break;
  case 1:
    FillTrayList();
    break;
  // The files page has nothing to read again, so the same button opens the picker there.
  case 2:
    ShowFilePicker();
    break;
  default:
    break;
  }
}

void TFrmBrimsel::PageControl1Change() {
  int page = PageControl1->ActivePageIndex();
  // Both buttons act on checked rows of the windows page, so they show on page 0 and nowhere else.
  BtnHideWindows->SetVisible(page == 0);
  BtnShowWindows->SetVisible(BtnHideWindows->Visible());
  // An index outside the three hints, such as -1, leaves the old hint in place instead of reading
  // beyond the array.
  if (page >= 0 && page < static_cast<int>(RefreshHints.size()))
    BtnRefreshList->SetHint(RefreshHints[static_cast<size_t>(page)]);
}

void TFrmBrimsel::SpeedButton4Click() {
  // The dialog is freed however the steps end; a failure before the modal loop
  // has returned skips the registration.
  auto dialog = std::make_unique<TFrmHelp>(*this, FSettings);
  dialog->InitHotKeyBoxes();
  dialog->ShowModal();
  // How the dialog was closed is not looked at: the keys are read from the settings again either
  // way.
  RegisterGlobalHotKeys();
}

// A checked box means the shell window is hidden, and the caption then names the opposite action.
// The lookup comes first, so if it throws, the caption stays as it was.
void TFrmBrimsel::SetShellWindowShown(TCheckBox& box, const char* className,
                                      const char* captionChecked, const char* captionUnchecked) {
  try {
    platform::THandle window = FSystem.Windows.FindTopLevel(className);
    if (box.Checked()) {
      box.SetCaption(captionChecked);
      FSystem.Windows.Show(window, platform::TShowCommand::Hide);
    } else {
      box.SetCaption(captionUnchecked);
      FSystem.Windows.Show(window, platform::TShowCommand::Restore);
    }
  } catch (...) {
    ShowMessage("失败！");
  }
}

void TFrmBrimsel::CheckBox1Click() {
  SetShellWindowShown(*CheckBox1, "Progman", "显示桌面图标", "隐藏桌面图标");
}

void TFrmBrimsel::CheckBox2Click() {
  SetShellWindowShown(*CheckBox2, "Shell_TrayWnd", "显示任务栏", "隐藏任务栏");
}

// --- windows page ----------------------------------------------------------------

void TFrmBrimsel::CloseBossKeyEditor() {
  if (edtBossKey->Visible()) {
    lstWindowName->SetFocus(); // leaving the editor closes it on its row
    // Still visible means the focus change did not run the exit handler, so it is called directly.
    if (edtBossKey->Visible())
      edtBossKeyExit();
  }
  // Cleared last, because edtBossKeyExit needs both pointers to write the key text into the row.
  FCurrentWindow = nullptr;
  FCurrentItem = nullptr;
}

void TFrmBrimsel::FillWindowList(TListView& list) {
  // The refresh may free windows and the rebuild frees every row: nothing may go on
  // pointing at them, the open editor least of all.
  CloseBossKeyEditor();
  try {
    FWindowList->RefreshWindows(OwnHandle());
    FWindowList->Sort(CompareWindowsByCaption);
    TDrawingSuspended oneDrawingAtTheEnd(list);
    list.Clear();
    int count = FWindowList->Count();
    for (int i = 0; i < count; ++i) {
      TWindow* window = FWindowList->GetItem(i);
      TListItem* row = list.Add(window->FChecked); // with an empty caption
      // The row borrows the window; SetCheckedWindowsVisible and lstWindowNameMouseDown cast this
      // pointer back.
      row->Data = window;
      // Sub-item 0 is the boss-key column and sub-item 1 the caption column. edtBossKeyExit relies
      // on this order when it writes sub-item 0.
      row->AddSubItem(SystemToWide(window->FHotKeyText));
      row->AddSubItem(SystemToWide(window->FCaption));
    }
  } catch (...) {
    list.Clear(); // rows of a half-done refresh may name freed windows
    ShowMessage("初始化窗口列表失败！");
  }
}

void TFrmBrimsel::SetCheckedWindowsVisible(bool visible) {
  int count = lstWindowName->Count();
  for (int i = 0; i < count; ++i) {
    TListItem* row = lstWindowName->Item(i);
    // The check shown in the row decides here, not FChecked, which is a copy kept for the next
    // refill.
    if (row->Checked() && row->Data)
      static_cast<TWindow*>(row->Data)->SetVisible(visible);
  }
}

void TFrmBrimsel::lstWindowNameMouseDown(TMouseButton button, int x, int y) {
  try {
    if (button != TMouseButton::Left)
      return;
    // A press outside the rows leaves the current window and item as they were.
    TListItem* row = lstWindowName->GetItemAt(x, y);
    if (!row)
      return;
    FCurrentWindow = static_cast<TWindow*>(row->Data);
    FCurrentItem = row;
    if (!FCurrentWindow)
      return;
    int checkWidth = lstWindowName->ColumnWidth(0);
    int bossKeyWidth = lstWindowName->ColumnWidth(1);
    // With widths 40 and 50, x = 39 is the check column, 41 to 89 the boss-key column, and 40 or
    // 90 falls elsewhere.
    switch (HitTestWindowRow(x, checkWidth, bossKeyWidth)) {
    case TRowHit::CheckColumn:
      // FillWindowList sets a new row's check from this field, so the tick outlasts a refill as
      // long as the window object does.
      FCurrentWindow->FChecked = row->Checked();
      break;
    case TRowHit::BossKeyColumn:
      // The editor is a sibling of the list on the page, not its child, so row coordinates are
      // shifted by the list's own Left and Top. With default columns it starts 40 pixels in and is
      // 50 wide.
      edtBossKey->SetBounds(checkWidth + lstWindowName->Left(),
                            row->DisplayRect().top + lstWindowName->Top(), bossKeyWidth,
                            edtBossKey->Height());
      edtBossKey->BringToFront();
      edtBossKey->SetVisible(true);
      edtBossKey->SetFocus();
      edtBossKey->SetText(FCurrentWindow->FHotKeyText);
      break;
    case TRowHit::Elsewhere:
      break;
    }
  } catch (...) {
  }
}

// --- tray page -------------------------------------------------------------------

void TFrmBrimsel::FillTrayList() {
  // Works like FillWindowList, but there is no editor to close and no sorting: rows follow the
  // order of FTrayList.
  try {
    FTrayList->Refresh();
    TDrawingSuspended oneDrawingAtTheEnd(*lstTrayIcons);
    lstTrayIcons->Clear();
    int count = FTrayList->Count();
    for (int i = 0; i < count; ++i) {
      TTrayIcon* icon = FTrayList->GetItem(i);
      TListItem* row = lstTrayIcons->Add(icon->FChecked); // with an empty caption
      row->Data = icon;
      row->AddSubItem(SystemToWide(icon->FCaption));
    }
  } catch (...) {
    lstTrayIcons->Clear(); // rows of a half-done refresh may name freed icons
    ShowMessage("初始化托盘列表失败！");
  }
}

// Wherever on the row the left press falls, the row's check is applied to its button.
void TFrmBrimsel::lstTrayIconsMouseDown(TMouseButton button, int x, int y) {
  try {
    if (button != TMouseButton::Left)
      return;
    TListItem* row = lstTrayIcons->GetItemAt(x, y);
    if (!row || !row->Data)
      return;
    auto* icon = static_cast<TTrayIcon*>(row->Data);
    // A check means hidden, hence the negation, and it takes effect at once, unlike on the windows
    // page. FChecked follows afterwards, so it keeps its old value if SetVisible throws.
    icon->SetVisible(!row->Checked());
    icon->FChecked = row->Checked();
  } catch (...) {
  }
}

// --- global hot keys -------------------------------------------------------------

std::uint16_t TFrmBrimsel::AddHotKey(const std::string& text, std::uint16_t modifier,
                                     std::uint16_t key) {
  // The stored modifier code is turned into the flags for registration here; callers pass the code
  // as stored.
  unsigned flags = HotKeyModifierFlags(modifier);
  std::uint16_t id = FHotKeyIds.IdOf(text);
  FSystem.HotKeys.Register(OwnHandle(), id, flags, key);
  return id;
}

// Drops the key registered under idField and registers the stored one. The text is handed back
// through the last parameter, and an empty one means that no key is set.
void TFrmBrimsel::ReplaceHotKey(const TStoredHotKey& stored, std::uint16_t& idField,
                                std::string& text) {
  text = THotKeyBox::HotKeyText(stored.ModifierCode(), stored.KeyCode());
  // The old registration goes first, since an unchanged key may be asked for again right away.
  FSystem.HotKeys.Unregister(OwnHandle(), idField);
  // Stays zero when the text is empty or AddHotKey throws, so the field does not keep the id just
  // released.
  idField = 0;
  if (!text.empty())
    idField = AddHotKey(text, stored.ModifierCode(), stored.KeyCode());
}

void TFrmBrimsel::RegisterGlobalHotKeys() {
  std::string text;
  ReplaceHotKey(ReadGlobalHotKey(FSettings, HideSelfHotKey), FHideSelfHotKeyId, text);
  // The label must be set before the next call, which overwrites the shared text.
  Label2->SetCaption(HideSelfLabelCaption(text));
  ReplaceHotKey(ReadGlobalHotKey(FSettings, HideHotKey), FHideHotKeyId, text);
  ReplaceHotKey(ReadGlobalHotKey(FSettings, ShowHotKey), FShowHotKeyId, text);
}

void TFrmBrimsel::HotKeyDown(WPARAM id) {
  try {
    // The box hears of the press before anything else. While the editor is open the press goes no
    // further, so entering a key that is already taken does not hide or show windows.
    FBossKeyBox->ReportHotKeyInUse();
    if (edtBossKey->Visible())
      return;
    auto pressed = static_cast<std::uint32_t>(id);
    if (pressed == FHideSelfHotKeyId) {
      // Visibility is asked of the system at each press, so one key both hides this window and
      // brings it back.
      if (::IsWindowVisible(FHandle))
        Hide();
      else
        Show();
    } else if (pressed == FHideHotKeyId) {
      SetCheckedWindowsVisible(false);
    } else if (pressed == FShowHotKeyId) {
      SetCheckedWindowsVisible(true);
    } else {
      // An id that is none of the three general keys is looked up among the boss keys of single
      // windows.
      FWindowList->ToggleByHotKey(static_cast<std::uint16_t>(pressed));
    }
  } catch (...) {
    ShowMessage("快捷键操作失败！");
  }
}

LRESULT TFrmBrimsel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled completely here; the base class does not see the message.
  if (message == WM_HOTKEY) {
    HotKeyDown(wParam);
    return 0;
  }
  return TForm::WindowProc(message, wParam, lParam);
}

// --- boss-key editor ---------------------------------------------------------------

void TFrmBrimsel::BossKeyAssigned(const std::string& text, std::uint16_t modifier,
                                  std::uint16_t key) {
  // The target is the window of the row pressed last, or null after a refresh.
  AssignWindowHotKey(text, modifier, key, FCurrentWindow);
}

void TFrmBrimsel::BossKeyCleared() { ClearWindowHotKey(FCurrentWindow); }

void TFrmBrimsel::AssignWindowHotKey(const std::string& text, std::uint16_t modifier,
                                     std::uint16_t key, TWindow* window) {
  if (!window)
    return; // the row went with a refresh
  // An id counts as registered when it is nonzero and some listed window carries it. The window
  // being changed counts too, so giving it a second key releases its first.
  auto HotKeyRegistered = [this](std::uint16_t id) {
    if (id == 0)
      return false;
    for (int i = 0; i < FWindowList->Count(); ++i)
      if (FWindowList->GetItem(i)->FHotKeyId == id)
        return true;
    return false;
  };
  window->FHotKeyText = text;
  window->FModifier = modifier;
  window->FKey = key;
  // This must come before the new id is stored, or the old one would be lost and its key would
  // stay taken.
  if (HotKeyRegistered(window->FHotKeyId))
    FSystem.HotKeys.Unregister(OwnHandle(), window->FHotKeyId);
  window->FHotKeyId = AddHotKey(text, modifier, key);
}

void TFrmBrimsel::ClearWindowHotKey(TWindow* window) {
  if (!window)
    return;
  // Unregistering needs the id, so the fields are reset afterwards. The zero FKey later makes
  // edtBossKeyExit blank the cell.
  FSystem.HotKeys.Unregister(OwnHandle(), window->FHotKeyId);
  window->FHotKeyText.clear();
  window->FModifier = 0;
  window->FKey = 0;
  window->FHotKeyId = 0;
}

void TFrmBrimsel::edtBossKeyExit() {
  // The editor closes even when no row is current, as after a refresh.
  edtBossKey->SetVisible(false);
  if (!FCurrentItem || !FCurrentWindow)
    return;
  // A zero key code means no boss key, so the cell is emptied whatever text the editor holds.
  FCurrentItem->SetSubItem(0, FCurrentWindow->FKey != 0 ? edtBossKey->TextW() : L"");
}
