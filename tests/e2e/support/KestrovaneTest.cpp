/*
 * Starts the fixture and the program for a test and ends the program afterwards. StartFixture
 * comes first when the program has to list the fixture's windows; StartKestrovane then builds the
 * view from the handles that a successful start leaves behind. TearDown also runs after a failed
 * start, so it asks whether the process runs before it tries a normal close.
 */
#include "KestrovaneTest.h"

namespace kve2e {

::testing::AssertionResult TextIs(const std::wstring& got, const std::string& expected) {
  if (Utf8(got) == expected)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got \"" << Utf8(got) << "\", expected \"" << expected << "\"";
}

const char* Shows(HWND window) {
  return ::IsWindowVisible(window) ? "visible" : "hidden";
}

void KestrovaneTest::StartFixture(const std::vector<std::wstring>& captions) {
  FFixture = std::make_unique<TFixtureProcess>(captions);
  std::string error;
  ASSERT_TRUE(FFixture->Start(error)) << "fixture: " << error;
}

void KestrovaneTest::StartKestrovane() {
  std::string error;
  ASSERT_TRUE(FProgram.Start(error)) << "Kestrovane.exe: " << error;
  // The view copies both handles, so it is built after Start has set them; a failed assertion
  // above returns and leaves FView null.
  FView = std::make_unique<TMainWindowView>(FProgram.MainWindow(), FProgram.Process().Handle());
}

void KestrovaneTest::TearDown() {
  TChildProcess& process = FProgram.Process();
  if (!process.Running())
    return;
  // A box left open is something a user would see and have to answer.
  std::wstring box = ShownMessageBoxText(process.Id());
  EXPECT_TRUE(box.empty()) << "Kestrovane shows a message box at the end: " << Utf8(box);
  if (box.empty()) {
    EXPECT_TRUE(FProgram.CloseAndWait(ExitTimeoutMs))
        << "Kestrovane.exe was still running " << ExitTimeoutMs << " ms after WM_CLOSE";
  }
  // Does nothing after a successful close; otherwise it ends a program held up by its box or a
  // slow exit.
  process.Terminate();
}

} // namespace kve2e
