// Kestrovane: hides other programs' windows, tray buttons, files, the desktop icons
// and the taskbar on demand.

#include <windows.h>

#include <memory>

#include "app/Unit1.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32ShellToolbar.h"
#include "settings/uIniFileMgr.h"
#include "ui/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  static platform::TWin32Profile profile;
  static platform::TWin32Module module;
  static platform::TWin32CodePage codePage;
  static platform::TWin32WindowManager windows;
  static platform::TWin32HotKeys hotKeys;
  static platform::TWin32Shell shell;
  static platform::TWin32ShellToolbar tray; // takes the Windows version now, once

  CreateSettingsStore(profile, module, codePage);
  Application.Initialize();
  Application.SetTitle("Kestrovane");
  {
    // The forms get the one store by reference; it lives until the modules shut down.
    TMainPlatform system{windows, hotKeys, shell, tray};
    auto mainWindow = std::make_unique<TFrmBrimsel>(system, *IniFileMgr);
    FrmBrimsel = mainWindow.get();
    Application.Run(*mainWindow);
    // The exit sequence: the main window is destroyed, then the settings store freed.
    mainWindow->DoDestroy();
    FrmBrimsel = nullptr;
  }
  FreeSettingsStore();
  return 0;
}
