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
constexpr unsigned GetButtonInfoMessage = 0x0441; // the 8-bit form
constexpr unsigned IsButtonHiddenMessage = 0x040C;
constexpr unsigned HideButtonMessage = 0x0404;

constexpr std::size_t BlockSize = 4096;
constexpr std::size_t RecordSize = 20; // TBBUTTON of a 32-bit program; a 64-bit one writes 32
constexpr std::size_t CommandIdOffset = 4;

// TBBUTTONINFOA, written at the start of the block over the record. Its size and the
// places of the text's address and count depend on the toolbar's build.
constexpr std::uint32_t InfoText = 0x02;          // TBIF_TEXT
constexpr std::uint32_t InfoCommand = 0x20;       // TBIF_COMMAND
constexpr std::uint32_t InfoByIndex = 0x80000000; // TBIF_BYINDEX
constexpr std::size_t InfoMaskOffset = 4;
constexpr std::size_t InfoCommandOffset = 8;

struct TInfoLayout {
  std::uint32_t Size;
  std::size_t TextAddressOffset;
  std::size_t TextAddressSize;
  std::size_t TextCountOffset;
};
constexpr TInfoLayout Info32{32, 24, 4, 28};
constexpr TInfoLayout Info64{48, 32, 8, 40};

// The text follows the larger layout. The toolbar copies at most TextCount - 1 bytes
// and a NUL there, so a text holds at most TextReadSize bytes.
constexpr std::size_t TextOffset = 48;
constexpr std::size_t TextReadSize = 1025;
constexpr std::size_t TextCount = TextReadSize + 1;
static_assert(TextOffset >= Info64.Size && TextOffset + TextCount <= BlockSize);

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
  // Shows every listed button, reads the toolbar again, drops the icons whose buttons
  // are gone (all of them when the toolbar found is another one) and appends new ones.
  void Refresh();
  TTrayIcon* AddIcon(std::int32_t commandId, const std::string& text, bool visible);
  TTrayIcon* FindByCommand(std::int32_t commandId) const;
  void ShowAll();

private:
  platform::IShellToolbar& FSystem;
  platform::THandle FToolbar = 0;
  std::vector<std::unique_ptr<TTrayIcon>> FItems;
};
