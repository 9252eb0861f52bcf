#pragma once

// A main window of the program inside the test process, over the real platform, with
// a settings file of its own and a record of every hot-key registration.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "RecordingShell.h"
#include "WinTestSupport.h"
#include "app/Unit1.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/Win32ShellToolbar.h"
#include "settings/uIniFileMgr.h"

namespace kvtest {

// Passes every call to the real hot keys and writes it down.
class TRecordingHotKeys : public platform::IHotKeys {
public:
  struct TCall {
    bool Register;
    int Id;
    unsigned Modifiers;
    unsigned Key;
    bool operator==(const TCall&) const = default;
    friend void PrintTo(const TCall& call, std::ostream* out) {
      *out << (call.Register ? "Register(" : "Unregister(") << call.Id;
      if (call.Register)
        *out << ", " << call.Modifiers << ", " << call.Key;
      *out << ")";
    }
  };
  std::uint16_t AddGlobalAtom(const std::string& name) override { return FReal.AddGlobalAtom(name); }
  void DeleteGlobalAtom(std::uint16_t atom) override { FReal.DeleteGlobalAtom(atom); }
  void Register(platform::THandle window, int id, unsigned modifiers, unsigned key) override {
    Calls.push_back({true, id, modifiers, key});
    FReal.Register(window, id, modifiers, key);
  }
  void Unregister(platform::THandle window, int id) override {
    Calls.push_back({false, id, 0, 0});
    FReal.Unregister(window, id);
  }
  std::vector<TCall> Calls;

private:
  platform::TWin32HotKeys FReal;
};

// A fresh folder for System.ini, removed with its files afterwards.
class TTempFolder {
public:
  TTempFolder();
  ~TTempFolder();
  const std::string& Path() const { return FPath; } // with a trailing backslash

private:
  std::string FPath;
};

class MainWindowFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Writes System.ini lines (section "system") before the window is made.
  void WriteSetting(const std::string& key, const std::string& value);
  // Makes and shows the main window and waits until it is in front.
  void CreateMainWindow();
  // The row of the windows page that shows the window, or nullptr.
  TListItem* RowOf(HWND window) const;
  // Client point of a row's cell at the given x.
  POINT RowPoint(TListItem* row, int x) const;
  bool MainVisible() const { return ::IsWindowVisible(Main->Handle()) != FALSE; }
  void CloseEditor(); // moves the focus to the list, as a press on it would

  // The calls since the mark, in order.
  std::vector<TRecordingHotKeys::TCall> HotKeyCallsSince(std::size_t mark) const;

  // Answers every message box, so that none can stall a test; a test that expects
  // boxes looks at what it saw and sets ExpectBoxes.
  std::unique_ptr<TMessageBoxWatcher> Boxes;
  bool ExpectBoxes = false;
  TTempFolder Folder;
  platform::TWin32Profile Profile;
  platform::TWin32WindowManager Windows;
  TRecordingHotKeys HotKeys;
  TRecordingShell Shell; // no test runs a real command
  platform::TWin32ShellToolbar Tray;
  // What the main window is made over: a test may put doubles in before it makes it.
  std::unique_ptr<TMainPlatform> System;
  std::unique_ptr<TIniFileMgr> Store;
  std::unique_ptr<TFrmBrimsel> Main;
  std::unique_ptr<TStallGuard> Guard; // from the main window's making on
};

} // namespace kvtest
