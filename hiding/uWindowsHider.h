#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/WindowManager.h"

// The object list's index error.
class EListError : public std::out_of_range {
public:
  using std::out_of_range::out_of_range;
};

// One top-level window known to the window list. Its fields are written directly
// by the windows page and the boss-key editor; its visibility is always asked anew.
class TWindow {
public:
  TWindow(platform::IWindowManager& system, platform::THandle handle, std::string caption,
          std::string hotKeyText);

  platform::THandle FHandle;
  std::string FCaption;    // system code page, at most 254 bytes
  std::string FHotKeyText; // "Alt + X" and the like; empty when none
  std::uint16_t FHotKeyId = 0;
  std::int32_t FKey = 0;
  std::int32_t FModifier = 0;
  bool FChecked = false;

  bool GetVisible() const;
  void HideWindow();
  void RestoreWindow();
  void SetVisible(bool visible);

private:
  platform::IWindowManager* FSystem;
};

// The owning list of TWindow, refreshed from the desktop's Z order on demand.
class TWindowList {
public:
  using TCompare = std::function<int(const TWindow& a, const TWindow& b)>;

  explicit TWindowList(platform::IWindowManager& system);

  int Count() const { return static_cast<int>(FItems.size()); }
  TWindow* GetItem(int index) const; // raises EListError outside 0 .. Count - 1
  TWindow* FindByHandle(platform::THandle handle) const;
  TWindow* AddWindow(platform::THandle handle, const std::string& caption,
                     const std::string& hotKeyText);
  void Delete(int index);
  void Sort(const TCompare& compare);

  void RefreshWindows(platform::THandle mainWindow);
  void ToggleByHotKey(std::uint16_t id);
  void ShowAll();

private:
  platform::IWindowManager& FSystem;
  std::vector<std::unique_ptr<TWindow>> FItems;
};
