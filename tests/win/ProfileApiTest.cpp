// The settings store over the real profile functions, in a fresh folder per test.
#include "platform/win32/Win32Platform.h"

#include "settings/uIniFileMgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

bool FileExists(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class ProfileApiTest : public ::testing::Test {
protected:
  void SetUp() override {
    char temp[MAX_PATH + 1];
    DWORD length = ::GetTempPathA(sizeof temp, temp);
    ASSERT_GT(length, 0u) << "GetTempPathA failed, error " << ::GetLastError();
    static int serial = 0;
    FFolder = std::string(temp, length) + "kv-profile-" + std::to_string(::GetCurrentProcessId()) +
              "-" + std::to_string(::GetTickCount()) + "-" + std::to_string(++serial) + "\\";
    ASSERT_TRUE(::CreateDirectoryA(FFolder.c_str(), nullptr))
        << "CreateDirectoryA(" << FFolder << ") failed, error " << ::GetLastError();
    FSettingsFile = FFolder + "System.ini";
  }

  void TearDown() override {
    ::DeleteFileA(FSettingsFile.c_str());
    ::RemoveDirectoryA(FFolder.c_str());
  }

  // Expects the write to be refused with the store's message for its file.
  template <typename TWrite> void ExpectRefused(const std::string& file, TWrite write) {
    TIniFileMgr store(FProfile, file);
    const std::string expected = "Unable to write to " + file;
    try {
      write(store);
      ADD_FAILURE() << "the write to " << file << " raised nothing";
    } catch (const EIniFileException& e) {
      EXPECT_EQ(std::string(e.what()), expected)
          << "got \"" << e.what() << "\", expected \"" << expected << "\"";
    }
  }

  platform::TWin32Profile FProfile;
  std::string FFolder;
  std::string FSettingsFile;
};

TEST_F(ProfileApiTest, NoFileGivesTheDefaultsAndCreatesNothing) {
  TIniFileMgr store(FProfile, FSettingsFile);
  const std::pair<const char*, std::int32_t> keys[] = {{"HideAllHelp", 18}, {"HideAllWord", 88},
                                                       {"HideHelp", 18},    {"HideWord", 72},
                                                       {"ShowHelp", 18},    {"ShowWord", 82}};
  for (const auto& [key, fallback] : keys) {
    std::int32_t got = store.ReadInteger("system", key, fallback);
    EXPECT_EQ(got, fallback) << key << ": got " << got << ", expected " << fallback;
  }
  std::string bytes = store.ReadBinaryStream("system", "File");
  EXPECT_EQ(bytes.size(), 0u) << "got " << bytes.size() << " bytes, expected none";
  EXPECT_FALSE(FileExists(FSettingsFile)) << "reading must not create " << FSettingsFile;
}

TEST_F(ProfileApiTest, FirstWriteCreatesTheFileWithTheSection) {
  TIniFileMgr store(FProfile, FSettingsFile);
  store.WriteInteger("system", "HideAllHelp", 17);
  store.WriteInteger("system", "HideAllWord", -5);
  std::string text = ReadWholeFile(FSettingsFile);
  EXPECT_NE(text.find("[system]"), std::string::npos) << "got file text:\n" << text;
  EXPECT_NE(text.find("HideAllHelp=17"), std::string::npos) << "got file text:\n" << text;
  EXPECT_NE(text.find("HideAllWord=-5"), std::string::npos) << "got file text:\n" << text;
  std::int32_t got = store.ReadInteger("system", "HideAllWord", 88);
  EXPECT_EQ(got, -5) << "got " << got << ", expected -5";
}

TEST_F(ProfileApiTest, HandWrittenSectionIsFoundWhateverItsCase) {
  WriteWholeFile(FSettingsFile, "[SYSTEM]\r\nHIDEWORD=0x58\r\nShowWord= 75\r\nHideHelp=0\r\n");
  TIniFileMgr store(FProfile, FSettingsFile);
  const std::tuple<const char*, std::int32_t, std::int32_t> cases[] = {
      {"HideWord", 72, 88}, {"ShowWord", 82, 75}, {"HideHelp", 18, 0}, {"ShowHelp", 18, 18}};
  for (const auto& [key, fallback, expected] : cases) {
    std::int32_t got = store.ReadInteger("system", key, fallback);
    EXPECT_EQ(got, expected) << key << ": got " << got << ", expected " << expected;
  }
}

TEST_F(ProfileApiTest, LongValueIsReadWhole) {
  std::string value;
  for (int i = 0; i < 5000; ++i)
    value += static_cast<char>('A' + i % 26);
  ASSERT_TRUE(FProfile.WriteString(FSettingsFile, "system", "File", value))
      << "WritePrivateProfileStringA failed, error " << ::GetLastError();
  std::string got = FProfile.ReadString(FSettingsFile, "system", "File", "");
  EXPECT_EQ(got.size(), value.size())
      << "got " << got.size() << " characters, expected " << value.size();
  EXPECT_TRUE(got == value) << "the value read differs from the value written";
}

TEST_F(ProfileApiTest, LongBinaryValueComesBackWhole) {
  std::string bytes;
  for (int i = 0; i < 3000; ++i)
    bytes += static_cast<char>(i * 37 % 256);
  TIniFileMgr store(FProfile, FSettingsFile);
  store.WriteBinaryStream("system", "File", bytes);
  std::string got = store.ReadBinaryStream("system", "File");
  EXPECT_EQ(got.size(), bytes.size())
      << "got " << got.size() << " bytes, expected " << bytes.size();
  EXPECT_TRUE(got == bytes) << "the bytes read differ from the bytes written";
}

TEST_F(ProfileApiTest, NoBytesLeaveTheKeyWithAnEmptyValue) {
  TIniFileMgr store(FProfile, FSettingsFile);
  store.WriteBinaryStream("system", "File", "");
  std::string got = FProfile.ReadString(FSettingsFile, "system", "File", "absent");
  EXPECT_EQ(got, "") << "got \"" << got << "\", expected the empty value";
  EXPECT_EQ(store.ReadBinaryStream("system", "File").size(), 0u);
}

TEST_F(ProfileApiTest, WriteToMissingFolderIsRefused) {
  const std::string file = FFolder + "missing\\System.ini";
  ExpectRefused(file, [](TIniFileMgr& store) { store.WriteInteger("system", "HideWord", 88); });
  ExpectRefused(file, [](TIniFileMgr& store) { store.WriteBinaryStream("system", "File", "x"); });
}

TEST_F(ProfileApiTest, WriteToFileHeldOpenIsRefused) {
  HANDLE held = ::CreateFileA(FSettingsFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << "CreateFileA failed, error " << ::GetLastError();
  ExpectRefused(FSettingsFile,
                [](TIniFileMgr& store) { store.WriteInteger("system", "HideWord", 88); });
  ::CloseHandle(held);
}

} // namespace
