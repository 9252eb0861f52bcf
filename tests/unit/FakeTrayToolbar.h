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
  bool WideRecords = false; // a 64-bit toolbar: 32-byte TBBUTTON, 48-byte TBBUTTONINFOA
  bool KnowsByIndex = true; // false: an old toolbar takes every wParam for a command id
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
    case trayexchange::GetButtonInfoMessage:
      return AnswerInfo(wParam, lParam);
    case trayexchange::IsButtonHiddenMessage: {
      // As comctl32 under Wine: an id that is not on the toolbar answers as hidden.
      const TButton* button = ButtonById(id);
      return !button || button->Hidden ? 8 : 0;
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

  // The toolbar reaches its own memory where an address says, unchecked; here a reach
  // outside the block is counted and comes to nothing.
  unsigned char* ToolbarMemory(std::uint64_t address, std::size_t size) {
    if (FBlockAddress == 0 || address < FBlockAddress ||
        address + size > FBlockAddress + FBlock.size()) {
      ++OutOfBlock;
      return nullptr;
    }
    return FBlock.data() + (address - FBlockAddress);
  }
  bool ToolbarWrites(std::uint64_t address, const void* data, std::size_t size) {
    unsigned char* target = ToolbarMemory(address, size);
    if (target)
      std::memcpy(target, data, size);
    return target != nullptr;
  }

  static std::uint64_t Get(const unsigned char* bytes, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;)
      value = (value << 8) | bytes[at + i];
    return value;
  }
  static void Put(unsigned char* bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
      bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
  }

  std::intptr_t WriteRecord(std::uintptr_t index, std::intptr_t at) {
    if (index >= Buttons.size())
      return 0;
    unsigned char record[32] = {};
    Put(record, 4, static_cast<std::uint32_t>(Buttons[index].Id));
    return ToolbarWrites(static_cast<std::uintptr_t>(at), record, WideRecords ? 32 : 20) ? 1 : 0;
  }

  // TB_GETBUTTONINFOA as comctl32 answers it: the record in the toolbar's own layout
  // only (cbSize; dwMask at 4; idCommand at 8; then pszText and cchText at 24 and 28,
  // or at 32 and 40 in the 64-bit layout), the text cut to cchText - 1 bytes and a NUL,
  // the answer the button's index or -1.
  std::intptr_t AnswerInfo(std::uintptr_t which, std::intptr_t at) {
    const std::size_t size = WideRecords ? 48 : 32;
    unsigned char* info = ToolbarMemory(static_cast<std::uintptr_t>(at), size);
    if (!info || Get(info, 0, 4) != size)
      return -1;
    const std::uint64_t mask = Get(info, 4, 4);
    const bool byIndex = KnowsByIndex && (mask & 0x80000000u);
    std::size_t index = 0;
    while (index < Buttons.size() &&
           (byIndex ? index != which : Buttons[index].Id != static_cast<std::int32_t>(which)))
      ++index;
    if (index >= Buttons.size())
      return -1;
    const TButton& button = Buttons[index];
    if (mask & 0x20) // TBIF_COMMAND
      Put(info, 8, static_cast<std::uint32_t>(button.Id));
    const std::uint64_t text = WideRecords ? Get(info, 32, 8) : Get(info, 24, 4);
    const std::uint64_t count = WideRecords ? Get(info, 40, 4) : Get(info, 28, 4);
    if ((mask & 0x02) && button.WritesText && text != 0 && count > 0) { // TBIF_TEXT
      std::string bytes = button.Text.substr(0, static_cast<std::size_t>(count - 1));
      bytes.push_back('\0');
      ToolbarWrites(text, bytes.data(), bytes.size());
    }
    return static_cast<std::intptr_t>(index);
  }

  std::vector<TWindow> FWindows;
  THandle FLastHandle = 0x20000;
  std::set<platform::TProcessHandle> FOpen;
  platform::TProcessHandle FLastProcessHandle = 0x100;
  std::vector<unsigned char> FBlock;
  platform::TRemoteAddress FBlockAddress = 0;
};
