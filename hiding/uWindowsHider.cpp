#include "hiding/uWindowsHider.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

using platform::THandle;
using platform::TShowCommand;
using platform::TWalk;

namespace {

// 254 bytes of caption and the terminating zero.
constexpr int CaptionBufferSize = 255;

// The window manager's handle table holds at most 65,536 objects, so a walk that goes
// on past that many distinct windows is one that the desktop keeps feeding.
constexpr std::size_t MostWindowsInOneWalk = 65536;

struct TCaptionRead {
  bool HasCaption = false;
  std::string Text;
};

TCaptionRead ReadCaption(platform::IWindowManager& system, THandle window) {
  char buffer[CaptionBufferSize] = {};
  const int copied = system.ReadCaption(window, buffer, CaptionBufferSize);
  if (copied <= 0)
    return {};
  char* end = std::find(buffer, buffer + CaptionBufferSize - 1, '\0');
  return {true, std::string(buffer, end)};
}

} // namespace

TWindow::TWindow(platform::IWindowManager& system, THandle handle, std::string caption,
                 std::string hotKeyText)
    : FHandle(handle), FCaption(std::move(caption)), FHotKeyText(std::move(hotKeyText)),
      FSystem(&system) {}

bool TWindow::GetVisible() const {
  return FSystem->IsVisible(FHandle);
}

void TWindow::HideWindow() {
  try {
    FSystem->Show(FHandle, TShowCommand::Minimize);
    FSystem->Show(FHandle, TShowCommand::Hide);
  } catch (...) {
    // A window that refuses the command is left as it is; nobody is told.
  }
}

void TWindow::RestoreWindow() {
  try {
    FSystem->Show(FHandle, TShowCommand::Restore);
  } catch (...) {
    // As for HideWindow.
  }
}

void TWindow::SetVisible(bool visible) {
  if (visible)
    RestoreWindow();
  else
    HideWindow();
}

TWindowList::TWindowList(platform::IWindowManager& system) : FSystem(system) {}

TWindow* TWindowList::GetItem(int index) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<std::size_t>(index)].get();
}

TWindow* TWindowList::FindByHandle(THandle handle) const {
  for (const auto& window : FItems)
    if (window->FHandle == handle)
      return window.get();
  return nullptr;
}

TWindow* TWindowList::AddWindow(THandle handle, const std::string& caption,
                                const std::string& hotKeyText) {
  FItems.push_back(std::make_unique<TWindow>(FSystem, handle, caption, hotKeyText));
  return FItems.back().get();
}

void TWindowList::Delete(int index) {
  GetItem(index);
  FItems.erase(FItems.begin() + index);
}

void TWindowList::Sort(const TCompare& compare) {
  std::sort(FItems.begin(), FItems.end(),
            [&compare](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
}

namespace {

// Asks first and removes after, so that a failing question leaves the list whole.
void PruneDestroyed(platform::IWindowManager& system,
                    std::vector<std::unique_ptr<TWindow>>& items) {
  std::vector<bool> destroyed(items.size());
  for (std::size_t i = items.size(); i-- > 0;)
    destroyed[i] = !system.Exists(items[i]->FHandle);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!destroyed[i])
      items[kept++] = std::move(items[i]);
  items.resize(kept);
}

// The first entry of each handle, as FindByHandle would find it.
std::unordered_map<THandle, TWindow*>
IndexByHandle(const std::vector<std::unique_ptr<TWindow>>& items) {
  std::unordered_map<THandle, TWindow*> index;
  index.reserve(items.size());
  for (const auto& window : items)
    index.emplace(window->FHandle, window.get());
  return index;
}

} // namespace

void TWindowList::RefreshWindows(THandle mainWindow) {
  const bool firstFill = FItems.empty();
  PruneDestroyed(FSystem, FItems);
  auto listed = IndexByHandle(FItems);

  // The desktop changes under the walk and a chain can loop: stop at a handle seen twice.
  std::unordered_set<THandle> seen;
  for (THandle h = FSystem.GetWindow(mainWindow, TWalk::First);
       h != 0 && seen.size() < MostWindowsInOneWalk && seen.insert(h).second;
       h = FSystem.GetWindow(h, TWalk::Next)) {
    const TCaptionRead caption = ReadCaption(FSystem, h);
    if (!caption.HasCaption || h == mainWindow)
      continue;
    const bool visible = FSystem.IsVisible(h);
    if (!firstFill) {
      const auto found = listed.find(h);
      if (found != listed.end()) {
        found->second->FCaption = caption.Text;
        continue;
      }
    }
    if (visible)
      listed.emplace(h, AddWindow(h, caption.Text, ""));
  }
}

void TWindowList::ToggleByHotKey(std::uint16_t id) {
  // 0 stands for no boss key: the windows without one are not bound to it.
  if (id == 0)
    return;
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    TWindow& window = *FItems[static_cast<std::size_t>(i)];
    if (window.FHotKeyId == id)
      window.SetVisible(!window.GetVisible());
  }
}

void TWindowList::ShowAll() {
  for (const auto& window : FItems)
    if (!window->GetVisible())
      window->SetVisible(true);
}
