// The file picker's file system and shell over the real API: searches, drives, and the
// shell attributes of a folder's entries parsed against the folder itself.

#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "filepicker/ShellTree.h"
#include "platform/win32/Win32FileSystem.h"

namespace {

using TNames = std::vector<std::string>;

// A folder with a subfolder, a plain file and a hidden system file, removed afterwards.
class TFixtureFolder {
public:
  TFixtureFolder() {
    Path = "C:\\kv-fs-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(Path.c_str(), nullptr);
    ::CreateDirectoryA((Path + "\\sub").c_str(), nullptr);
    for (const char* name : {"plain.txt", "h.sys", "sub\\inner.txt"})
      ::CloseHandle(::CreateFileA((Path + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ::SetFileAttributesA((Path + "\\h.sys").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  }
  ~TFixtureFolder() {
    ::SetFileAttributesA((Path + "\\h.sys").c_str(), FILE_ATTRIBUTE_NORMAL);
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(Path), ignored);
  }
  std::string Path; // no final backslash
};

// Every entry of the folder but "." and "..".
TNames EntriesOf(platform::IFileSystem& files, const std::string& folder) {
  TNames names;
  platform::TFoundEntry entry;
  auto search = files.FindFirst(folder + "\\*.*", entry);
  if (!search)
    return names;
  do {
    if (entry.Name != "." && entry.Name != "..")
      names.push_back(entry.Name);
  } while (search->Next(entry));
  return names;
}

class PickerFileSystemApiTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

  TFixtureFolder Fixture;
  platform::TWin32FileSystem Files;
  platform::TWin32ShellInfo Shell;
};

TEST_F(PickerFileSystemApiTest, ASearchGivesEveryEntryWithItsAttributes) {
  platform::TFoundEntry entry;
  auto search = Files.FindFirst(Fixture.Path + "\\*.*", entry);
  ASSERT_NE(search, nullptr);
  std::vector<std::pair<std::string, std::uint32_t>> found;
  do {
    found.emplace_back(entry.Name,
                       entry.Attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                                           FILE_ATTRIBUTE_SYSTEM));
  } while (search->Next(entry));
  std::sort(found.begin(), found.end());
  const std::vector<std::pair<std::string, std::uint32_t>> expected = {
      {".", FILE_ATTRIBUTE_DIRECTORY},
      {"..", FILE_ATTRIBUTE_DIRECTORY},
      {"h.sys", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
      {"plain.txt", 0},
      {"sub", FILE_ATTRIBUTE_DIRECTORY}};
  EXPECT_EQ(found, expected);
  EXPECT_EQ(Files.FindFirst(Fixture.Path + "\\missing\\*.*", entry), nullptr);
}

TEST_F(PickerFileSystemApiTest, DrivesComeAsTheirRootsWithTheSystemsTypes) {
  std::string strings = Files.LogicalDriveStrings();
  ASSERT_GE(strings.size(), 5u);
  EXPECT_EQ(strings.substr(strings.size() - 2), std::string(2, '\0'));
  EXPECT_NE(strings.find(std::string("C:\\") + '\0'), std::string::npos);
  EXPECT_NE(Files.LogicalDrives() & (1u << ('C' - 'A')), 0u);
  EXPECT_EQ(Files.DriveType("C:\\"), platform::DriveFixed);
  EXPECT_EQ(Files.DriveType(Fixture.Path), platform::DriveFixed);
}

TEST_F(PickerFileSystemApiTest, AnEntryParsedAgainstItsFolderHasTheBitsOfTheDesktopsParse) {
  for (const std::string& folder : {Fixture.Path, std::string("C:\\windows")}) {
    SCOPED_TRACE(folder);
    auto bound = Shell.BindFolder(folder);
    ASSERT_NE(bound, nullptr);
    TNames names = EntriesOf(Files, folder);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
      std::uint32_t fromDesktop = Shell.ShellAttributes(folder + "\\" + name, ShellAttributeMask);
      EXPECT_EQ(bound->Of(name, ShellAttributeMask), fromDesktop) << name;
    }
  }
  auto bound = Shell.BindFolder(Fixture.Path);
  ASSERT_NE(bound, nullptr);
  EXPECT_NE(bound->Of("sub", ShellAttributeMask) & SfgaoFolder, 0u);
  EXPECT_EQ(bound->Of("plain.txt", ShellAttributeMask) & SfgaoFolder, 0u);
}

TEST_F(PickerFileSystemApiTest, WhatTheShellCannotParseHasNoBitsAndNoIcon) {
  const std::string missing = Fixture.Path + "\\missing";
  EXPECT_EQ(Shell.ShellAttributes(missing + "\\x.txt", ShellAttributeMask), 0u);
  EXPECT_EQ(Shell.BindFolder(missing), nullptr);
  auto bound = Shell.BindFolder(Fixture.Path);
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound->Of("missing.txt", ShellAttributeMask), 0u);
  EXPECT_EQ(Shell.IconIndex(missing + "\\x.txt", ClosedIconFlags), -1);
  EXPECT_GE(Shell.IconIndex(Fixture.Path, ClosedIconFlags), 0);
  EXPECT_NE(Shell.SmallImageList(), 0u);
}

} // namespace
