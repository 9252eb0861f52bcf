#pragma once

// The shell's windows and a tray toolbar in another process, standing in for the
// platform: window classes, one process with a memory block, and the toolbar's answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hiding/uTrayIconHider.h"
#include "platform/ShellToolbar.h"

class TFakeTrayToolbar : public platform::IShellToolbar {
public:
  using THandle = platform::THandle;

  struct TButton {
    std::int32_t Id;
    std::string Text;
    bool Hidden = false;
    bool WritesText = true; // false: the toolbar leaves the text area as it was
    bool WritesNul = true;  // false: the text arrives without its terminating zero
  };

  struct TSent {
    THandle Window;
    unsigned Message;
    std::uintptr_t WParam;
    std::intptr_t LParam;
  };

  // The shell's process and the toolbar's answers.
  std::vector<TButton> Buttons;
  platform::TWindowsVersion Version{6, 1};
  bool FailOpen = false;
  bool FailAllocate = false;
  bool Obeys = true;        // false: TB_HIDEBUTTON changes nothing
  bool WideRecords = false; // a 64-bit toolbar writes a 32-byte record
  std::vector<TSent> Sent;  // every message, in order
  // Called before each message is answered, so a test can change the toolbar mid-read.
  std::function<void(const TSent&)> OnSend;

  // What the reader did with the process and its memory.
  int Opened = 0;
  int Closed = 0;
  int Allocated = 0;
  int Freed = 0;
  int OutOfBlock = 0; // transfers or toolbar writes that reach outside the block
  std::vector<std::size_t> AllocatedSizes;

  // Windows: the taskbar's chain down to the toolbar, each step optional.
  THandle AddWindow(const std::string& className, THandle parent = 0) {
    const THandle handle = FLastHandle += 4;
    FWindows.push_back({handle, className, parent});
    return handle;
  }
  // "Shell_TrayWnd" > "TrayNotifyWnd" > "SysPager" > "ToolbarWindow32"; the toolbar.
  THandle BuildShell() {
    const THandle taskbar = AddWindow("Shell_TrayWnd");
    const THandle notifyArea = AddWindow("TrayNotifyWnd", taskbar);
    const THandle pager = AddWindow("SysPager", notifyArea);
    return Toolbar = AddWindow("ToolbarWindow32", pager);
  }
  // The window that answers as the toolbar; other windows answer 0 to everything.
  THandle Toolbar = 0;

  TButton* ButtonById(std::int32_t id) {
    auto found = std::find_if(Buttons.begin(), Buttons.end(),
                              [id](const TButton& button) { return button.Id == id; });
    return found == Buttons.end() ? nullptr : &*found;
  }
  bool IsHidden(std::int32_t id) { return ButtonById(id)->Hidden; }
  int CountSent(unsigned message) const {
    return static_cast<int>(std::count_if(
        Sent.begin(), Sent.end(), [message](const TSent& s) { return s.Message == message; }));
  }

  THandle FindTopLevelWindow(const std::string& className) override {
    return FindChildWindow(0, className);
  }

  THandle FindChildWindow(THandle parent, const std::string& className) override {
    for (const TWindow& window : FWindows)
      if (window.Parent == parent && window.ClassName == className)
        return window.Handle;
    return 0;
  }

  platform::TProcessId OwnerProcessId(THandle window) override {
    return window != 0 ? ShellProcessId : 0;
  }

  platform::TProcessHandle OpenProcessMemory(platform::TProcessId process) override {
    if (FailOpen || process != ShellProcessId)
      return 0;
    ++Opened;
    FOpen.insert(++FLastProcessHandle);
    return FLastProcessHandle;
  }

  void CloseProcess(platform::TProcessHandle process) override {
    EXPECT_EQ(FOpen.erase(process), 1u) << "a process handle closed that is not open";
    EXPECT_EQ(FBlockAddress, 0u) << "the process closed before its block was released";
    ++Closed;
  }

  platform::TRemoteAddress AllocateBlock(platform::TProcessHandle process,
                                         std::size_t size) override {
    EXPECT_TRUE(FOpen.count(process)) << "a block asked of a process that is not open";
    AllocatedSizes.push_back(size);
    if (FailAllocate)
      return 0;
    ++Allocated;
    FBlock.assign(size, 0xCC); // what the shell's memory happened to hold
    FBlockAddress = BlockBase + static_cast<platform::TRemoteAddress>(Allocated) * 0x10000;
    return FBlockAddress;
  }

  void FreeBlock(platform::TProcessHandle process, platform::TRemoteAddress block) override {
    EXPECT_TRUE(FOpen.count(process)) << "a block freed through a closed process handle";
    EXPECT_EQ(block, FBlockAddress) << "freed a block that is not the live one";
    FBlockAddress = 0;
    ++Freed;
  }

  bool WriteMemory(platform::TProcessHandle process, platform::TRemoteAddress at, const void* data,
                   std::size_t size) override {
    unsigned char* target = InBlock(process, at, size);
    if (!target)
      return false;
    std::memcpy(target, data, size);
    return true;
  }

  bool ReadMemory(platform::TProcessHandle process, platform::TRemoteAddress at, void* data,
                  std::size_t size) override {
    unsigned char* source = InBlock(process, at, size);
    if (!source)
      return false;
    std::memcpy(data, source, size);
    return true;
  }

  std::intptr_t SendToWindow(THandle window, unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) override {
    const TSent sent{window, message, wParam, lParam};
    Sent.push_back(sent);
    if (OnSend)
      OnSend(sent);
    if (window == 0 || window != Toolbar)
      return 0;
    const auto id = static_cast<std::int32_t>(wParam);
    switch (message) {
    case trayexchange::ButtonCountMessage:
      return static_cast<std::intptr_t>(Buttons.size());
    case trayexchange::GetButtonMessage:
      return WriteRecord(wParam, lParam);
    case trayexchange::GetButtonTextMessage:
      return WriteText(id, lParam);
    case trayexchange::IsButtonHiddenMessage: {
      const TButton* button = ButtonById(id);
      return button && button->Hidden ? 8 : 0;
    }
    case trayexchange::HideButtonMessage:
      if (TButton* button = ButtonById(id); button && Obeys)
        button->Hidden = lParam != 0;
      return ButtonById(id) ? 1 : 0;
    default:
      ADD_FAILURE() << "unexpected message " << message;
      return 0;
    }
  }

  platform::TWindowsVersion WindowsVersion() const override { return Version; }

  static constexpr platform::TProcessId ShellProcessId = 1234;
  static constexpr platform::TRemoteAddress BlockBase = 0x40000000;

private:
  struct TWindow {
    THandle Handle;
    std::string ClassName;
    THandle Parent;
  };

  unsigned char* InBlock(platform::TProcessHandle process, platform::TRemoteAddress at,
                         std::size_t size) {
    if (!FOpen.count(process) || FBlockAddress == 0 || at < FBlockAddress ||
        at + size > FBlockAddress + FBlock.size()) {
      ++OutOfBlock;
      return nullptr;
    }
    return FBlock.data() + (at - FBlockAddress);
  }

  // As the toolbar writes it in its own process: where the address says, unchecked.
  bool ToolbarWrites(std::intptr_t at, const void* data, std::size_t size) {
    const auto address = static_cast<platform::TRemoteAddress>(at);
    if (FBlockAddress == 0 || address < FBlockAddress ||
        address + size > FBlockAddress + FBlock.size()) {
      ++OutOfBlock;
      return false;
    }
    std::memcpy(FBlock.data() + (address - FBlockAddress), data, size);
    return true;
  }

  std::intptr_t WriteRecord(std::uintptr_t index, std::intptr_t at) {
    if (index >= Buttons.size())
      return 0;
    unsigned char record[32] = {};
    const auto id = static_cast<std::uint32_t>(Buttons[index].Id);
    for (int i = 0; i < 4; ++i)
      record[4 + i] = static_cast<unsigned char>(id >> (8 * i));
    return ToolbarWrites(at, record, WideRecords ? 32 : 20) ? 1 : 0;
  }

  std::intptr_t WriteText(std::int32_t id, std::intptr_t at) {
    const TButton* button = ButtonById(id);
    if (!button)
      return -1;
    const auto length = static_cast<std::intptr_t>(button->Text.size());
    if (at == 0 || !button->WritesText)
      return length;
    std::string bytes = button->Text;
    if (button->WritesNul)
      bytes.push_back('\0');
    ToolbarWrites(at, bytes.data(), bytes.size());
    return length;
  }

  std::vector<TWindow> FWindows;
  THandle FLastHandle = 0x20000;
  std::set<platform::TProcessHandle> FOpen;
  platform::TProcessHandle FLastProcessHandle = 0x100;
  std::vector<unsigned char> FBlock;
  platform::TRemoteAddress FBlockAddress = 0;
};
