#pragma once

// Where the drivers find the program, the fixture and the screenshot folder. The build
// knows them as Linux paths; Wine maps the Linux root as drive Z:.

#include <string>

namespace kve2e {

std::wstring WinePath(const std::string& linuxPath);

std::string ProgramLinuxPath();      // Kestrovane.exe as built
std::string FixtureLinuxPath();      // e2e_fixture.exe
std::string TrayFixtureLinuxPath();  // win_tray_fixture.exe, a stand-in taskbar with a tray
std::string RecorderLinuxPath();     // win_attrib_recorder.exe, a stand-in that records starts
std::string ScreenshotLinuxFolder(); // in the build folder, kept for people to look at

} // namespace kve2e
