// The settings store over the real profile functions, in a fresh folder per test.
#include "platform/win32/Win32Platform.h"

#include "WinTestSupport.h"
#include "settings/uIniFileMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

namespace {

// Binary mode keeps line ends as they are on disk, so tests can compare exact bytes and sizes. A
// file that cannot be opened gives an empty text.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces what the file held. Binary mode matters because text mode would turn each \r\n into
// \r\r\n.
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
    // Tests can start within the same tick of the clock, so this counter, which lives as long as
    // the process, keeps their folder names different.
    static int serial = 0;
    // GetTempPathA returns a path that ends in a backslash, so the name is joined on directly. The
    // folder's own final backslash is needed too, as file names are appended to it as they stand.
    FFolder = std::string(temp, length) + "kv-profile-" + std::to_string(::GetCurrentProcessId()) +
              "-" + std::to_string(::GetTickCount()) + "-" + std::to_string(++serial) + "\\";
    ASSERT_TRUE(::CreateDirectoryA(FFolder.c_str(), nullptr))
        << "CreateDirectoryA(" << FFolder << ") failed, error " << ::GetLastError();
    // Only the path is set; the file does not exist until a test writes it.
    FSettingsFile = FFolder + "System.ini";
  }

  // The file goes first because RemoveDirectoryA removes only an empty folder. In tests that wrote
  // nothing the delete simply fails.
  void TearDown() override {
    ::DeleteFileA(FSettingsFile.c_str());
    ::RemoveDirectoryA(FFolder.c_str());
  }

  // Expects the write to be refused with the store's message for its file.
  template <typename TWrite> void ExpectRefused(const std::string& file, TWrite write) {
    TIniFileMgr store(FProfile, file);
    const std::string expected = "Unable to write to " + file;
    try {
      // Reaching the line after this one means that nothing was thrown, which counts as a failure.
      // An exception of another type is not caught here and fails the test through the framework.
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
  // Checked after both the integer and the binary reads, so neither of them may have left a file
  // behind.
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
  // The fallback 88 differs from the stored value, so getting -5 proves that it was read from the
  // file with its sign.
  std::int32_t got = store.ReadInteger("system", "HideAllWord", 88);
  EXPECT_EQ(got, -5) << "got " << got << ", expected -5";
}

TEST_F(ProfileApiTest, HandWrittenSectionIsFoundWhateverItsCase) {
  // Each line tries one rule: hexadecimal 0x58 is 5 * 16 + 8 = 88, the blank before 75 is skipped,
  // and a stored 0 counts as a value and does not give way to the fallback 18. ShowHelp is left
  // out, so it must fall back.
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
  // The size is checked on its own first, so a value cut short is reported by its length.
  EXPECT_EQ(got.size(), value.size())
      << "got " << got.size() << " characters, expected " << value.size();
  // Compared inside EXPECT_TRUE so that a failure prints the message and not two values of 5000
  // characters.
  EXPECT_TRUE(got == value) << "the value read differs from the value written";
}

TEST_F(ProfileApiTest, LongBinaryValueComesBackWhole) {
  std::string bytes;
  // 37 and 256 have no common factor, so the first 256 steps pass through all byte values,
  // including null, line ends and bytes above 127.
  for (int i = 0; i < 3000; ++i)
    bytes += static_cast<char>(i * 37 % 256);
  TIniFileMgr store(FProfile, FSettingsFile);
  store.WriteBinaryStream("system", "File", bytes);
  std::string got = store.ReadBinaryStream("system", "File");
  EXPECT_EQ(got.size(), bytes.size())
      << "got " << got.size() << " bytes, expected " << bytes.size();
  EXPECT_TRUE(got == bytes) << "the bytes read differ from the bytes written";
}

// A list text of the given length: paths with blanks and double-byte characters.
std::string ListText(std::size_t size) {
  std::string text;
  // Whole lines are added until the size is reached or passed.
  for (int i = 0; text.size() < size; ++i)
    text += "C:\\My Files\\\xB2\xE2\xCA\xD4 " + std::to_string(i) + ".txt\r\n";
  // Cuts the text to the exact size, which may split the last line or even a double-byte
  // character; the store has to keep such bytes unchanged.
  text.resize(size);
  return text;
}

bool IsCapitalHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

double Seconds() {
  LARGE_INTEGER frequency, now;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&now);
  // The counter divided by its ticks per second. The starting point is arbitrary, so only the
  // difference between two calls has a meaning.
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

TEST_F(ProfileApiTest, AListOfAnySizeIsWrittenWholeAndReadBackWhole) {
  // Under Wine the narrow write faults on the first two and cuts the others.
  const std::size_t sizes[] = {16384, 32768, 100000, 5000000};
  // What surrounds the value in the file: 10 characters for the section line, 5 for the key with
  // its equals sign and 2 for the last line end, 17 in all.
  const std::string frame = "[system]\r\nFile=\r\n";
  for (std::size_t size : sizes) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    const std::string bytes = ListText(size);
    // The file stays from one size to the next, so from the second round on the write replaces an
    // existing value.
    TIniFileMgr store(FProfile, FSettingsFile);

    const double start = Seconds();
    store.WriteBinaryStream("system", "File", bytes);
    const double written = Seconds();
    const std::string got = store.ReadBinaryStream("system", "File");
    const double read = Seconds();
    // The times are printed for information only; no limit is checked.
    std::printf("list of %zu bytes: checked write %.0f ms, read %.0f ms\n", size,
                (written - start) * 1000, (read - written) * 1000);

    EXPECT_EQ(got.size(), size) << "bytes read back";
    EXPECT_TRUE(got == bytes) << "the list read back differs from the list written";
    const std::string file = ReadWholeFile(FSettingsFile);
    // Each byte takes two hex digits, so 16384 bytes give 17 + 32768 = 32785. An exact match also
    // rules out remains of the previous round's value.
    ASSERT_EQ(file.size(), frame.size() + 2 * size) << "the file holds more or less than the list";
    // The first 15 characters are the frame up to the equals sign; the next 6 are the digits of
    // the first three bytes, 43, 3A and 5C.
    EXPECT_EQ(file.substr(0, 21), "[system]\r\nFile=433A5C") << "starts with C:\\ in hex";
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
    const std::string value = file.substr(15, 2 * size);
    EXPECT_TRUE(std::all_of(value.begin(), value.end(), IsCapitalHex))
        << "the value is not all capital hex digits";
  }
}

TEST_F(ProfileApiTest, TextInTheCodePageIsWrittenInItsOwnBytes) {
  ASSERT_EQ(::GetACP(), 936u) << "the test needs code page 936";
  const std::string chinese = "\xB2\xE2\xCA\xD4"; // two Chinese characters
  ASSERT_TRUE(FProfile.WriteString(FSettingsFile, "system", "Note", chinese))
      << "the write failed, error " << ::GetLastError();
  // The whole file is compared, so a byte order mark or a conversion to another encoding would
  // show up here.
  EXPECT_EQ(ReadWholeFile(FSettingsFile), "[system]\r\nNote=" + chinese + "\r\n");
  EXPECT_EQ(FProfile.ReadString(FSettingsFile, "system", "Note", ""), chinese);
}

TEST_F(ProfileApiTest, NoBytesLeaveTheKeyWithAnEmptyValue) {
  TIniFileMgr store(FProfile, FSettingsFile);
  store.WriteBinaryStream("system", "File", "");
  // The fallback is a word that was never stored, which tells a key with an empty value from a key
  // that is not there.
  std::string got = FProfile.ReadString(FSettingsFile, "system", "File", "absent");
  EXPECT_EQ(got, "") << "got \"" << got << "\", expected the empty value";
  EXPECT_EQ(store.ReadBinaryStream("system", "File").size(), 0u);
}

TEST_F(ProfileApiTest, WriteToMissingFolderIsRefused) {
  // The folder in this path is never created, so the file cannot be created either.
  const std::string file = FFolder + "missing\\System.ini";
  ExpectRefused(file, [](TIniFileMgr& store) { store.WriteInteger("system", "HideWord", 88); });
  // Both kinds of write must raise the same message, so the binary one is tried as well as the
  // integer one.
  ExpectRefused(file, [](TIniFileMgr& store) { store.WriteBinaryStream("system", "File", "x"); });
}

TEST_F(ProfileApiTest, WriteToFileHeldOpenIsRefused) {
  kvtest::TFileHeldOpen held(FSettingsFile);
  // Without the file really being held, the write would go through and the failure below would
  // point to the wrong cause.
  ASSERT_TRUE(held.Held()) << "CreateFileA failed, error " << held.Error();
  ExpectRefused(FSettingsFile,
                [](TIniFileMgr& store) { store.WriteInteger("system", "HideWord", 88); });
}

} // namespace
