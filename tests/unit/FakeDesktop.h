#pragma once

// A desktop of top-level windows in Z order, standing in for the window manager.

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/WindowManager.h"

class TFakeDesktop : public platform::IWindowManager {
public:
  using THandle = platform::THandle;
  using TShowCommand = platform::TShowCommand;

  struct TShown {
    THandle Window;
    TShowCommand Command;
    bool operator==(const TShown&) const = default;
  };

  // Called with the window asked about, before each GetWindow answers, so a test
  // can change the desktop in the middle of a walk.
  std::function<void(THandle)> OnGetWindow;
  // Every Show command, in order, also those sent to windows that are gone.
  std::vector<TShown> Shown;
  // Makes every Show command fail with an exception.
  bool FailShow = false;

  // Opens a window at the bottom of the Z order.
  THandle Open(const std::string& caption, bool visible = true) {
    const THandle handle = NextHandle();
    FWindows[handle] = {caption, visible, false};
    FPlace[handle] = FZOrder.insert(FZOrder.end(), handle);
    return handle;
  }

  // Opens a window at the top of the Z order, where new windows usually start.
  THandle OpenOnTop(const std::string& caption, bool visible = true) {
    const THandle handle = NextHandle();
    FWindows[handle] = {caption, visible, false};
    FPlace[handle] = FZOrder.insert(FZOrder.begin(), handle);
    return handle;
  }

  void Destroy(THandle window) {
    FWindows.erase(window);
    if (auto place = FPlace.find(window); place != FPlace.end()) {
      FZOrder.erase(place->second);
      FPlace.erase(place);
    }
    FNextOverride.erase(window);
  }

  void MoveToBottom(THandle window) { FZOrder.splice(FZOrder.end(), FZOrder, FPlace.at(window)); }

  void MoveBelow(THandle window, THandle above) {
    FZOrder.splice(std::next(FPlace.at(above)), FZOrder, FPlace.at(window));
  }

  THandle Top() const { return FZOrder.empty() ? 0 : FZOrder.front(); }

  // Makes GetWindow's next after `from` answer `to`, as a broken chain would.
  void LinkNext(THandle from, THandle to) { FNextOverride[from] = to; }

  void SetCaption(THandle window, const std::string& caption) {
    FWindows.at(window).Caption = caption;
  }
  void SetVisible(THandle window, bool visible) { FWindows.at(window).Visible = visible; }
  bool IsMinimized(THandle window) const { return FWindows.at(window).Minimized; }
  int GetWindowCalls() const { return FGetWindowCalls; }

  THandle GetWindow(THandle window, platform::TWalk walk) override {
    ++FGetWindowCalls;
    if (OnGetWindow)
      OnGetWindow(window);
    if (walk == platform::TWalk::First)
      return FZOrder.empty() ? 0 : FZOrder.front();
    if (auto link = FNextOverride.find(window); link != FNextOverride.end())
      return link->second;
    const auto place = FPlace.find(window);
    if (place == FPlace.end())
      return 0; // as for a handle that names no window
    const auto next = std::next(place->second);
    return next == FZOrder.end() ? 0 : *next;
  }

  int ReadCaption(THandle window, char* buffer, int size) override {
    const auto found = FWindows.find(window);
    if (found == FWindows.end() || size <= 0)
      return 0;
    const std::string& caption = found->second.Caption;
    const std::size_t copied = std::min(caption.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, caption.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
  }

  bool Exists(THandle window) override { return FWindows.count(window) != 0; }

  bool IsVisible(THandle window) override {
    const auto found = FWindows.find(window);
    return found != FWindows.end() && found->second.Visible;
  }

  void Show(THandle window, TShowCommand command) override {
    if (FailShow)
      throw std::runtime_error("Show refused");
    Shown.push_back({window, command});
    const auto found = FWindows.find(window);
    if (found == FWindows.end())
      return;
    TWindowState& state = found->second;
    switch (command) {
    case TShowCommand::Minimize: // shows the window, minimised
      state.Visible = true;
      state.Minimized = true;
      break;
    case TShowCommand::Hide:
      state.Visible = false;
      break;
    case TShowCommand::Restore:
      state.Visible = true;
      state.Minimized = false;
      break;
    }
  }

  THandle FindTopLevel(const std::string&) override { return 0; }

private:
  struct TWindowState {
    std::string Caption;
    bool Visible;
    bool Minimized;
  };

  THandle NextHandle() { return FLastHandle += 4; }

  THandle FLastHandle = 0x10000;
  std::unordered_map<THandle, TWindowState> FWindows;
  std::list<THandle> FZOrder;
  std::unordered_map<THandle, std::list<THandle>::iterator> FPlace;
  std::map<THandle, THandle> FNextOverride;
  int FGetWindowCalls = 0;
};
