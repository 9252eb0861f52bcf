#pragma once

// The base of every end-to-end test: Kestrovane.exe started fresh for the test, its
// main window at hand, and at the end closed as a user closes it, or terminated.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Input.h"
#include "MainWindowView.h"
#include "Processes.h"
#include "RemoteControls.h"
#include "WinTestSupport.h"

namespace kve2e {

// Bounded waits for effects the program shows through the window manager.
const int EffectTimeoutMs = 5000;
// Closing restores windows and may write settings before the process ends.
const int ExitTimeoutMs = 15000;

class KestrovaneTest : public ::testing::Test {
protected:
  // Call as ASSERT_NO_FATAL_FAILURE(StartKestrovane()), after any fixture it must list.
  void StartKestrovane();
  // Shows the fixture windows; call before StartKestrovane so that they are listed.
  void StartFixture(const std::vector<std::wstring>& captions);
  void TearDown() override;

  HWND Main() const { return FProgram.MainWindow(); }
  // System.ini beside the program's copy.
  std::wstring SettingsPath() const { return FProgram.Folder() + L"\\System.ini"; }
  TMainWindowView& View() { return *FView; }
  TKestrovaneProcess& Program() { return FProgram; }
  TFixtureProcess& Fixture() { return *FFixture; }

private:
  TKestrovaneProcess FProgram;
  std::unique_ptr<TMainWindowView> FView;
  std::unique_ptr<TFixtureProcess> FFixture;
};

// The text the program shows against the expected UTF-8 text; the failure prints both
// as text, where a plain comparison would print escaped bytes.
::testing::AssertionResult TextIs(const std::wstring& got, const std::string& expected);

// "visible" or "hidden", for failure messages.
const char* Shows(HWND window);

} // namespace kve2e
