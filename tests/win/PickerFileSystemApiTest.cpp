// The file picker's file system and shell over the real API: searches, drives, the
// shell attributes of a folder's entries parsed against the folder itself, and names
// that the code page cannot spell.

#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "filepicker/ShellTree.h"
#include "platform/win32/Win32FileSystem.h"
#include "ui/Text.h"

namespace {

using TNames = std::vector<std::string>;

// A folder with a subfolder, a plain file and a hidden system file, removed afterwards.
class TFixtureFolder {
public:
  // The process id in the name keeps two runs at the same time apart, but fixtures made by one
  // process share the path, so one must be removed before the next is made.
  TFixtureFolder() {
    Path = "C:\\kv-fs-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(Path.c_str(), nullptr);
    ::CreateDirectoryA((Path + "\\sub").c_str(), nullptr);
    // The folder sub has to exist by now, since inner.txt is created inside it. The handles are
    // closed at once and leave empty files behind.
    for (const char* name : {"plain.txt", "h.sys", "sub\\inner.txt"})
      ::CloseHandle(::CreateFileA((Path + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ::SetFileAttributesA((Path + "\\h.sys").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  }
  // The hidden and system attributes are taken off h.sys before the tree is removed.
  ~TFixtureFolder() {
    ::SetFileAttributesA((Path + "\\h.sys").c_str(), FILE_ATTRIBUTE_NORMAL);
    // With an error_code argument a failed removal is reported there and not thrown, since an
    // exception leaving a destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(Path), ignored);
  }
  std::string Path; // no final backslash
};

// Every entry of the folder but "." and "..".
TNames EntriesOf(platform::IFileSystem& files, const std::string& folder) {
  TNames names;
  platform::TFoundEntry entry;
  // FindFirst already fills the entry with the first match, so the loop below uses the entry
  // before it asks for the next one.
  auto search = files.FindFirst(folder + "\\*.*", entry);
  // A search that finds nothing gives an empty list, the same as a folder with no entries, so
  // callers that need entries have to check for that.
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
  // Runs once before the first test of the suite and gives the thread a single-threaded apartment
  // for the shell's COM objects.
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
    // Other bits are masked away because the system may add its own, such as the archive bit on a
    // new file; plain.txt then compares as 0.
    found.emplace_back(entry.Name,
                       entry.Attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                                           FILE_ATTRIBUTE_SYSTEM));
  } while (search->Next(entry));
  // The order of a search is up to the file system, so the result is sorted to match the expected
  // list, where the dots come before the letters.
  std::sort(found.begin(), found.end());
  const std::vector<std::pair<std::string, std::uint32_t>> expected = {
      {".", FILE_ATTRIBUTE_DIRECTORY},
      {"..", FILE_ATTRIBUTE_DIRECTORY},
      {"h.sys", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
      {"plain.txt", 0},
      {"sub", FILE_ATTRIBUTE_DIRECTORY}};
  EXPECT_EQ(found, expected);
  // A search in a folder that does not exist gives a null search, which is what EntriesOf relies
  // on for its early return.
  EXPECT_EQ(Files.FindFirst(Fixture.Path + "\\missing\\*.*", entry), nullptr);
}

TEST_F(PickerFileSystemApiTest, DrivesComeAsTheirRootsWithTheSystemsTypes) {
  std::string strings = Files.LogicalDriveStrings();
  // The shortest possible list is one root: three characters for C:\, the null that ends it and
  // the null that ends the list, 5 in all.
  ASSERT_GE(strings.size(), 5u);
  EXPECT_EQ(strings.substr(strings.size() - 2), std::string(2, '\0'));
  EXPECT_NE(strings.find(std::string("C:\\") + '\0'), std::string::npos);
  // Bit 0 stands for drive A, so C is bit 2 and the mask is 4.
  EXPECT_NE(Files.LogicalDrives() & (1u << ('C' - 'A')), 0u);
  EXPECT_EQ(Files.DriveType("C:\\"), platform::DriveFixed);
  // A folder's path, even without a final backslash, must give the type of the drive it lies on.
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
      // The same entry is asked for in two ways: here by its full path, below by its bare name
      // within the bound folder. With the same mask both must give the same bits.
      std::uint32_t fromDesktop = Shell.ShellAttributes(folder + "\\" + name, ShellAttributeMask);
      EXPECT_EQ(bound->Of(name, ShellAttributeMask), fromDesktop) << name;
    }
  }
  // Two parses that both failed would agree on 0, so the folder bit is also checked against
  // entries whose kind is known.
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
  // The folder itself binds here and just the name is missing, unlike the two checks above, where
  // the folder is missing too.
  EXPECT_EQ(bound->Of("missing.txt", ShellAttributeMask), 0u);
  // Index 0 is a valid icon, so failure is told by -1 and the success below is checked as 0 or
  // more.
  EXPECT_EQ(Shell.IconIndex(missing + "\\x.txt", ClosedIconFlags), -1);
  EXPECT_GE(Shell.IconIndex(Fixture.Path, ClosedIconFlags), 0);
  EXPECT_NE(Shell.SmallImageList(), 0u);
}

// Plain names, a Chinese name, and a Korean file and folder, which code page 936 lacks;
// made through the wide functions and removed afterwards.
class TNamesFolder {
public:
  TNamesFolder() {
    Path = L"C:\\kv-names-" + std::to_wstring(::GetCurrentProcessId());
    // The empty suffix makes the main folder itself and must come first, as the Korean subfolder
    // is created inside it.
    for (const wchar_t* folder : {L"", L"\\\uD55C\uAD6D"})
      ::CreateDirectoryW((Path + folder).c_str(), nullptr);
    for (const wchar_t* name :
         {L"a.txt", L"\u4E2D\u6587.txt", L"\uD55C.txt", L"\uD55C\uAD6D\\inner.txt"})
      ::CloseHandle(::CreateFileW((Path + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  ~TNamesFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(Path), ignored);
  }
  std::wstring Path; // no final backslash; ASCII, so also its 8-bit path
  // Copies each wide character into one byte, which is right only while Path stays ASCII.
  std::string Narrow() const { return std::string(Path.begin(), Path.end()); }
};

// The volume's own number for the file that the path opens; 0 when it opens none.
ULONGLONG FileIdOf(HANDLE file) {
  // Takes over the handle and closes it, whether or not the query succeeds; a failed open may be
  // passed in and gives 0.
  BY_HANDLE_FILE_INFORMATION info{};
  bool known = file != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(file, &info);
  if (file != INVALID_HANDLE_VALUE)
    ::CloseHandle(file);
  // The two 32-bit halves form one number: high 1 and low 2 give 4294967298.
  return known ? (ULONGLONG{info.nFileIndexHigh} << 32 | info.nFileIndexLow) : 0;
}
ULONGLONG FileIdOf(const std::string& path) {
  // No access rights are requested because only the file's information is read. The backup flag is
  // what lets CreateFile open a folder as well, and OPEN_EXISTING keeps a wrong path from creating
  // a file.
  return FileIdOf(::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}
ULONGLONG FileIdOf(const std::wstring& path) {
  return FileIdOf(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

class ExactNamesApiTest : public ::testing::Test {
protected:
  // The byte strings expected below are spelled in code page 936. A fatal failure here makes the
  // framework skip the test body.
  void SetUp() override { ASSERT_EQ(::GetACP(), 936u) << "these tests need code page 936"; }

  // The folder's entries by their wide names.
  std::map<std::wstring, platform::TFoundEntry> Entries(const std::string& folder) {
    std::map<std::wstring, platform::TFoundEntry> entries;
    platform::TFoundEntry entry;
    auto search = Files.FindFirst(folder + "\\*.*", entry);
    if (!search)
      return entries;
    do {
      // An exact name is converted back to wide characters, any other entry brings its own wide
      // name, so a lookup works the same way for both kinds.
      entries[entry.NameIsExact ? SystemToWide(entry.Name) : entry.WideName] = entry;
    } while (search->Next(entry));
    return entries;
  }

  TNamesFolder Fixture;
  platform::TWin32FileSystem Files;
  platform::TWin32ShellInfo Shell;
};

TEST_F(ExactNamesApiTest, ANameOutsideTheCodePageComesWithAShortNameThatOpensThatEntry) {
  auto entries = Entries(Fixture.Narrow());
  // The two dot entries, three files and the Korean folder make 6; inner.txt lies one level down
  // and is not counted.
  ASSERT_EQ(entries.size(), 6u);
  // What the code page spells comes as its bytes, as the 8-bit search gives them.
  struct TSpelled {
    std::wstring Wide;
    std::string Bytes;
  };
  for (const TSpelled& name :
       {TSpelled{L"a.txt", "a.txt"}, TSpelled{L"\u4E2D\u6587.txt", "\xD6\xD0\xCE\xC4.txt"}}) {
    SCOPED_TRACE(name.Bytes);
    auto found = entries.find(name.Wide);
    ASSERT_NE(found, entries.end());
    EXPECT_TRUE(found->second.NameIsExact);
    EXPECT_EQ(found->second.Name, name.Bytes);
    EXPECT_TRUE(found->second.ShortName.empty());
  }
  auto korean = entries.find(L"\uD55C.txt");
  ASSERT_NE(korean, entries.end());
  const platform::TFoundEntry& entry = korean->second;
  EXPECT_FALSE(entry.NameIsExact);
  // The single Korean letter became a single question mark, so different names of this kind can
  // end up with the same 8-bit name.
  EXPECT_EQ(entry.Name, "?.txt");
  ASSERT_FALSE(entry.ShortName.empty());
  // Question mark and asterisk are wildcards in a search, so a short name holding one could not
  // serve as a path.
  EXPECT_EQ(entry.ShortName.find_first_of("?*"), std::string::npos) << entry.ShortName;

  const std::wstring widePath = Fixture.Path + L"\\\uD55C.txt";
  const std::string shortPath = Fixture.Narrow() + "\\" + entry.ShortName;
  // The number is first taken through the wide path, which spells the name exactly, and must not
  // be 0, or two failed opens would count as a match.
  ULONGLONG id = FileIdOf(widePath);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(FileIdOf(shortPath), id) << shortPath << " opens another file";
  // The neighbours must have other numbers, which shows that the number really tells the files of
  // this folder apart.
  for (const char* neighbour : {"a.txt", "\xD6\xD0\xCE\xC4.txt"})
    EXPECT_NE(FileIdOf(Fixture.Narrow() + "\\" + neighbour), id);
  // The 8-bit name with its substitute names nothing.
  EXPECT_EQ(::GetFileAttributesA((Fixture.Narrow() + "\\" + entry.Name).c_str()),
            INVALID_FILE_ATTRIBUTES);
  // The short path the wide call gives ends in the same short name.
  wchar_t shortWide[MAX_PATH] = {};
  ASSERT_NE(::GetShortPathNameW(widePath.c_str(), shortWide, MAX_PATH), 0u);
  std::wstring shortName(entry.ShortName.begin(), entry.ShortName.end());
  // The part after the last backslash is the entry's own short name.
  EXPECT_EQ(std::wstring(shortWide).substr(std::wstring(shortWide).rfind(L'\\') + 1), shortName);
}

TEST_F(ExactNamesApiTest, AFolderNamedOutsideTheCodePageIsSearchedAndParsedByItsShortPath) {
  auto entries = Entries(Fixture.Narrow());
  auto korean = entries.find(L"\uD55C\uAD6D");
  ASSERT_NE(korean, entries.end());
  const std::string shortName = korean->second.ShortName;
  ASSERT_FALSE(shortName.empty());
  const std::string shortPath = Fixture.Narrow() + "\\" + shortName;

  // The comparison is with the whole list, so finding the parent's entries instead would fail as
  // well.
  EXPECT_EQ(EntriesOf(Files, shortPath), (TNames{"inner.txt"}));
  auto parent = Shell.BindFolder(Fixture.Narrow());
  ASSERT_NE(parent, nullptr);
  EXPECT_NE(parent->Of(shortName, ShellAttributeMask) & SfgaoFolder, 0u);
  EXPECT_NE(Shell.ShellAttributes(shortPath, ShellAttributeMask) & SfgaoFolder, 0u);
  auto bound = Shell.BindFolder(shortPath);
  ASSERT_NE(bound, nullptr);
  std::uint32_t inner = bound->Of("inner.txt", ShellAttributeMask);
  // A failed parse gives 0, which would also pass the next check for a missing folder bit, so some
  // bit must be set first.
  EXPECT_NE(inner, 0u);
  EXPECT_EQ(inner & SfgaoFolder, 0u);
  EXPECT_GE(Shell.IconIndex(shortPath, ClosedIconFlags), 0);
  EXPECT_EQ(FileIdOf(shortPath + "\\inner.txt"),
            FileIdOf(Fixture.Path + L"\\\uD55C\uAD6D\\inner.txt"));
}

} // namespace
