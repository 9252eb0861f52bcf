#include "hiding/uTrayIconHider.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "platform/Holders.h"

using platform::THandle;
using namespace trayexchange;

// --- one button --------------------------------------------------------------------

TTrayIcon::TTrayIcon(platform::IShellToolbar& system, THandle toolbar)
    : FToolbar(toolbar), FSystem(&system) {}

bool TTrayIcon::IsHidden() const {
  return FSystem->SendToWindow(FToolbar, IsButtonHiddenMessage,
                               static_cast<std::uint32_t>(FCommandId), 0) != 0;
}

// No second try: a toolbar that ignored the message (a window that is gone, an id that
// is no longer on it) would ignore it again.
bool TTrayIcon::HideButton() {
  if (IsHidden())
    return true;
  FSystem->SendToWindow(FToolbar, HideButtonMessage, static_cast<std::uint32_t>(FCommandId), 1);
  return IsHidden();
}

bool TTrayIcon::ShowButton() {
  if (!IsHidden())
    return true;
  FSystem->SendToWindow(FToolbar, HideButtonMessage, static_cast<std::uint32_t>(FCommandId), 0);
  return !IsHidden();
}

bool TTrayIcon::SetVisible(bool visible) {
  return visible ? ShowButton() : HideButton();
}

// --- reading the toolbar -------------------------------------------------------------

namespace {

bool ReadsButtons(platform::TWindowsVersion version) {
  return version.Major > 5 || (version.Major == 5 && version.Minor >= 1);
}

void PutLittleEndian(unsigned char* at, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::int32_t GetInt32(const unsigned char* at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;)
    value = (value << 8) | at[i];
  return static_cast<std::int32_t>(value);
}

// One read's exchange with the toolbar through the block in the shell's process.
class TButtonReader {
public:
  TButtonReader(platform::IShellToolbar& system, THandle toolbar, platform::TProcessHandle process,
                platform::TRemoteAddress block)
      : FSystem(system), FToolbar(toolbar), FProcess(process), FBlock(block) {}

  int ButtonCount() { return static_cast<int>(Send(ButtonCountMessage, 0, 0)); }

  // None when the record does not arrive: the index went since the count, or a
  // transfer failed. A record full of the zeros written before would read as id 0.
  std::optional<std::int32_t> CommandIdAt(int index) {
    std::array<unsigned char, RecordSize> record{};
    if (!FSystem.WriteMemory(FProcess, FBlock, record.data(), record.size()))
      return std::nullopt;
    if (Send(GetButtonMessage, static_cast<std::uint32_t>(index),
             static_cast<std::intptr_t>(FBlock)) == 0)
      return std::nullopt;
    if (!FSystem.ReadMemory(FProcess, FBlock, record.data(), record.size()))
      return std::nullopt;
    return GetInt32(record.data() + CommandIdOffset);
  }

  // One message that carries the size of the text area, so that the toolbar can't
  // write past it whatever changes between two messages. Asked by index, so that a
  // button that shares its id with an earlier one reads its own text; an answer for
  // another button (a toolbar that takes the index for an id, or one that changed
  // since the record) is asked again by id. Empty when no text arrives.
  std::string TextOf(int index, std::int32_t commandId) {
    std::optional<std::int32_t> answered =
        AskInfo(static_cast<std::uint32_t>(index), InfoText | InfoCommand | InfoByIndex);
    if (answered != commandId)
      answered = AskInfo(static_cast<std::uint32_t>(commandId), InfoText | InfoCommand);
    if (answered != commandId)
      return {};
    std::array<char, TextReadSize> text{};
    if (!FSystem.ReadMemory(FProcess, FBlock + TextOffset, text.data(), text.size()))
      return {};
    return std::string(text.data(), std::find(text.begin(), text.end(), '\0'));
  }

  bool IsHidden(std::int32_t commandId) {
    return Send(IsButtonHiddenMessage, static_cast<std::uint32_t>(commandId), 0) != 0;
  }

private:
  // The command id that the answer names; none when the toolbar refused the record.
  // A toolbar takes only the layout of its own build and refuses the other's size;
  // the one that worked is tried first for the next button. In either layout the
  // other's address and count fall on zeros, so a toolbar that misreads the record
  // finds no text area at all.
  std::optional<std::int32_t> AskInfo(std::uintptr_t button, std::uint32_t mask) {
    for (int tries = 0; tries < 2; ++tries, FWideInfo = !FWideInfo) {
      const TInfoLayout& layout = FWideInfo ? Info64 : Info32;
      // The record and the text area's first byte: a text that is not written reads
      // empty rather than as the button before.
      std::array<unsigned char, TextOffset + 1> info{};
      PutLittleEndian(&info[0], layout.Size, 4);
      PutLittleEndian(&info[InfoMaskOffset], mask, 4);
      PutLittleEndian(&info[layout.TextAddressOffset], FBlock + TextOffset, layout.TextAddressSize);
      PutLittleEndian(&info[layout.TextCountOffset], TextCount, 4);
      if (!FSystem.WriteMemory(FProcess, FBlock, info.data(), info.size()))
        return std::nullopt;
      if (Send(GetButtonInfoMessage, button, static_cast<std::intptr_t>(FBlock)) == -1)
        continue;
      if (!FSystem.ReadMemory(FProcess, FBlock, info.data(), InfoCommandOffset + 4))
        return std::nullopt;
      return GetInt32(&info[InfoCommandOffset]);
    }
    return std::nullopt;
  }

  std::intptr_t Send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    return FSystem.SendToWindow(FToolbar, message, wParam, lParam);
  }

  platform::IShellToolbar& FSystem;
  THandle FToolbar;
  platform::TProcessHandle FProcess;
  platform::TRemoteAddress FBlock;
  bool FWideInfo = false;
};

struct TButtonLine {
  std::int32_t CommandId;
  std::string Text;
};

// The id never holds "=", the text may: a line divides at its first "=".
std::optional<TButtonLine> ParseLine(const std::string& line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos)
    return std::nullopt;
  std::int32_t id = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + equals, id);
  if (error != std::errc() || end != line.data() + equals)
    return std::nullopt;
  return TButtonLine{id, line.substr(equals + 1)};
}

} // namespace

TTrayIconList::TTrayIconList(platform::IShellToolbar& system)
    : FSystem(system), FToolbar(FindTrayToolbar()) {}

TTrayIcon* TTrayIconList::GetItem(int index) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<std::size_t>(index)].get();
}

THandle TTrayIconList::FindTrayToolbar() {
  const THandle taskbar = FSystem.FindTopLevelWindow("Shell_TrayWnd");
  if (taskbar == 0)
    return 0;
  const THandle notifyArea = FSystem.FindChildWindow(taskbar, "TrayNotifyWnd");
  if (notifyArea == 0)
    return 0;
  const THandle pager = FSystem.FindChildWindow(notifyArea, "SysPager");
  const THandle parent = pager != 0 ? pager : notifyArea;
  const THandle toolbar = FSystem.FindChildWindow(parent, "ToolbarWindow32");
  return toolbar != 0 ? toolbar : parent;
}

void TTrayIconList::ReadButtons(std::vector<std::string>& lines) {
  FToolbar = FindTrayToolbar();
  if (FToolbar == 0)
    return;
  platform::TProcessHolder process(FSystem, FSystem.OwnerProcessId(FToolbar));
  if (!process)
    return;
  platform::TRemoteBlockHolder block(FSystem, process, BlockSize);
  if (!block)
    return;
  // Before 5.1 the notification area is no toolbar of this kind: nothing is listed.
  if (!ReadsButtons(FSystem.WindowsVersion()))
    return;
  TButtonReader reader(FSystem, FToolbar, process.Get(), block.Get());
  const int count = reader.ButtonCount();
  for (int index = 0; index < count; ++index) {
    const std::optional<std::int32_t> id = reader.CommandIdAt(index);
    if (!id)
      continue;
    std::string text = reader.TextOf(index, *id);
    if (!reader.IsHidden(*id))
      lines.push_back(std::to_string(*id) + "=" + text);
  }
}

void TTrayIconList::Refresh() {
  std::vector<std::string> lines;
  ShowAll();
  ReadButtons(lines);
  std::vector<TButtonLine> buttons;
  for (const std::string& line : lines)
    if (std::optional<TButtonLine> button = ParseLine(line))
      buttons.push_back(std::move(*button));

  const auto onToolbar = [&buttons](std::int32_t id) {
    return std::any_of(buttons.begin(), buttons.end(),
                       [id](const TButtonLine& button) { return button.CommandId == id; });
  };
  // Icons of another toolbar are gone with it, even where the new one reuses their ids:
  // their buttons are not the ones that the new toolbar gives those ids.
  std::erase_if(FItems, [&](const auto& icon) {
    return icon->FToolbar != FToolbar || !onToolbar(icon->FCommandId);
  });

  // The buttons that the user checked are hidden again, so that each row's check and
  // its button agree.
  for (const auto& icon : FItems)
    if (icon->FChecked)
      icon->HideButton();
  for (const TButtonLine& button : buttons)
    if (!FindByCommand(button.CommandId))
      AddIcon(button.CommandId, button.Text, true);
}

TTrayIcon* TTrayIconList::AddIcon(std::int32_t commandId, const std::string& text, bool visible) {
  auto icon = std::make_unique<TTrayIcon>(FSystem, FToolbar);
  icon->FCommandId = commandId;
  icon->FCaption = text;
  icon->SetVisible(visible);
  icon->FChecked = false;
  FItems.push_back(std::move(icon));
  return FItems.back().get();
}

TTrayIcon* TTrayIconList::FindByCommand(std::int32_t commandId) const {
  for (const auto& icon : FItems)
    if (icon->FCommandId == commandId)
      return icon.get();
  return nullptr;
}

void TTrayIconList::ShowAll() {
  for (const auto& icon : FItems)
    icon->SetVisible(true);
}
