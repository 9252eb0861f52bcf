#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hiding/uWindowsHider.h"
#include "platform/ShellToolbar.h"

// What the tray toolbar in the shell's process is asked, and the layout of the block
// that carries its answers.
namespace trayexchange {

constexpr unsigned ButtonCountMessage = 0x0418;
constexpr unsigned GetButtonMessage = 0x0417;
constexpr unsigned GetButtonTextMessage = 0x042D; // the 8-bit text
constexpr unsigned IsButtonHiddenMessage = 0x040C;
constexpr unsigned HideButtonMessage = 0x0404;

constexpr std::size_t BlockSize = 4096;
constexpr std::size_t RecordSize = 20; // TBBUTTON of a 32-bit program
constexpr std::size_t CommandIdOffset = 4;
constexpr std::size_t TextOffset = 20;
constexpr std::size_t TextRoom = BlockSize - TextOffset;
constexpr std::size_t TextReadSize = 1025;

} // namespace trayexchange

// One button of the tray toolbar. The tray page writes FChecked.
class TTrayIcon {
public:
  TTrayIcon(platform::IShellToolbar& system, platform::THandle toolbar);

  platform::THandle FToolbar;
  std::int32_t FCommandId = 0;
  std::string FCaption; // system code page
  bool FChecked = false;

  // Each gives true when the toolbar reports the wanted state at the end.
  bool SetVisible(bool visible);
  bool HideButton();
  bool ShowButton();

private:
  bool IsHidden() const;

  platform::IShellToolbar* FSystem;
};

// The owning list of TTrayIcon, read from the tray toolbar on demand.
class TTrayIconList {
public:
  // Finds the toolbar; the list starts empty. Destroying it shows no button.
  explicit TTrayIconList(platform::IShellToolbar& system);

  int Count() const { return static_cast<int>(FItems.size()); }
  TTrayIcon* GetItem(int index) const; // raises EListError outside 0 .. Count - 1
  platform::THandle Toolbar() const { return FToolbar; }

  platform::THandle FindTrayToolbar();
  // Appends "id=text" for each button that the toolbar reports as shown.
  void ReadButtons(std::vector<std::string>& lines);
  void Refresh();
  TTrayIcon* AddIcon(std::int32_t commandId, const std::string& text, bool visible);
  TTrayIcon* FindByCommand(std::int32_t commandId) const;
  void ShowAll();

private:
  platform::IShellToolbar& FSystem;
  platform::THandle FToolbar = 0;
  std::vector<std::unique_ptr<TTrayIcon>> FItems;
};
