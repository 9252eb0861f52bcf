// The files page of the main window: the hidden-file list, its attribute command and
// its storage in the settings.

#include "app/Unit1.h"

#include "app/HiddenFileRules.h"
#include "filepicker/DrawTreeDemo.h"
#include "hotkeys/GlobalHotKeys.h"
#include "platform/win32/Win32Platform.h"
#include "settings/uIniFileMgr.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Text.h"

namespace {

// LoadFileList and SaveFileList must use the same key; with a new name, a list stored earlier
// would no longer be found.
const char* const FileListKey = "File";

} // namespace

bool TFrmBrimsel::IsFileHidden(const std::string& path) {
  return lstFiles->FindExact(path) != -1;
}

// Adding does not look for an equal entry, so hiding a path twice lists it twice; UnhideFile
// removes both.
void TFrmBrimsel::HideFile(const std::string& path) {
  lstFiles->Add(path);
  RunAttrib(false, path);
}

void TFrmBrimsel::UnhideFile(const std::string& path) {
  RunAttrib(true, path);
  // Runs backwards because a deletion moves later entries down. With equal paths at 1 and 2, a
  // forward loop would delete 1 and then step over the other.
  for (int i = lstFiles->Count() - 1; i >= 0; --i)
    if (lstFiles->Item(i) == path)
      lstFiles->Delete(i);
}

void TFrmBrimsel::RunAttrib(bool clearAttributes, const std::string& path) {
  // The list changes whether or not the command runs; nothing is reported.
  try {
    const platform::TWin32CodePage codePage;
    if (auto commandLine =
            AttribCommandLine(FSystem.Shell.SystemFolder(), clearAttributes, path, codePage))
      FSystem.Shell.RunHidden(*commandLine);
  } catch (...) {
  }
}

void TFrmBrimsel::LoadFileList() {
  // Read before the list is cleared, so a read that throws leaves the entries standing.
  std::string text = FSettings.ReadBinaryStream(SettingsSection, FileListKey);
  TDrawingSuspended oneDrawingAtTheEnd(*lstFiles);
  lstFiles->Clear();
  for (const std::string& entry : FileListEntries(text))
    lstFiles->Add(entry);
}

// Stores the complete list in its shown order, equal entries included.
void TFrmBrimsel::SaveFileList() {
  std::vector<std::string> entries;
  for (int i = 0; i < lstFiles->Count(); ++i)
    entries.push_back(lstFiles->Item(i));
  FSettings.WriteBinaryStream(SettingsSection, FileListKey, FileListText(entries));
}

void TFrmBrimsel::UnhideSelectedFile() {
  int index = lstFiles->ItemIndex();
  if (index == -1)
    return;
  std::string path = lstFiles->Item(index);
  // The fixed words are UTF-8 and the path is in the system's code page, so each part is converted
  // separately before joining.
  std::wstring question =
      Utf8ToWide("确定取消路径[") + SystemToWide(path) + Utf8ToWide("]的隐藏吗");
  // Any other answer leaves both the attributes and the entry alone.
  if (ConfirmDlg(question) != mrYes)
    return;
  RunAttrib(true, path);
  lstFiles->Delete(index); // only this entry: equal ones elsewhere stay
}

void TFrmBrimsel::PopOpenClick() {
  int index = lstFiles->ItemIndex();
  if (index == -1)
    return;
  try {
    FSystem.Shell.OpenInExplorer(OwnHandle(), lstFiles->Item(index));
  } catch (...) {
  }
}

void TFrmBrimsel::PopDelClick() {
  UnhideSelectedFile();
}

void TFrmBrimsel::lstFilesKeyDown(std::uint16_t& key) {
  if (key == VK_DELETE)
    UnhideSelectedFile();
}

// The callbacks capture this window, so they are valid until FormDestroy clears them.
void TFrmBrimsel::SetFilePickerCallbacks() {
  OnHideFile = [this](const std::string& path) { HideFile(path); };
  OnUnhideFile = [this](const std::string& path) { UnhideFile(path); };
  OnIsFileHidden = [this](const std::string& path) { return IsFileHidden(path); };
}

void TFrmBrimsel::ClearFilePickerCallbacks() {
  // A picker made after this window has gone must not call into it.
  OnHideFile = nullptr;
  OnUnhideFile = nullptr;
  OnIsFileHidden = nullptr;
}

void TFrmBrimsel::ShowFilePicker() {
  try {
    // Freed however the steps below end.
    auto picker = FSystem.Picker ? std::make_unique<TDrawTreeForm>(*this, *FSystem.Picker)
                                 : std::make_unique<TDrawTreeForm>(*this);
    RECT main;
    ::GetWindowRect(FHandle, &main);
    RECT own;
    ::GetWindowRect(picker->Handle(), &own);
    int width = own.right - own.left;
    // On a screen 1024 wide, with a main window of 223 and a picker of 300, a main Left of 400
    // gives 623. A Left of 600 would need 1123, so the picker opens at 377.
    int left =
        FilePickerLeft(::GetSystemMetrics(SM_CXSCREEN), main.left, main.right - main.left, width);
    picker->SetBounds(left, main.top, width, own.bottom - own.top);
    picker->ShowModal();
  } catch (...) {
    ShowMessage("初始化文件列表失败！");
  }
}
