/*
 * Exercises the settings store over a fake profile: integers and binary values, failing writes,
 * the cut of a path to its folder, and the store shared through IniFileMgr and AppPath. Tests
 * plant text with Profile.Put and inspect it with Profile.Find, so the stored form is checked as
 * well as the value read back. A fault set in FFault before a write makes it fail, and the store
 * must then raise EIniFileException with the file path. The shared store must be created before
 * use and freed before the profile it was given goes away.
 */
#include "settings/uIniFileMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <tuple>

#include "FakeCodePages.h"
#include "FakeProfile.h"

namespace {

// Answers with a fixed path, so the folder derived from it does not depend on where the tests run.
class TFakeModule : public platform::IModule {
public:
  explicit TFakeModule(std::string path) : FPath(std::move(path)) {}
  std::string ExecutablePath() const override { return FPath; }

private:
  std::string FPath;
};

const std::string SettingsFile = "C:\\Kv\\System.ini";

class IniFileMgrTest : public ::testing::Test {
protected:
  // Declared before Store, which takes it in its constructor: members are built in this order and
  // destroyed in reverse.
  TFakeProfile Profile;
  TIniFileMgr Store{Profile, SettingsFile};
};

// ---- integers ----

struct TIntegerCase {
  const char* text;
  std::int32_t expected;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class ReadIntegerTest : public IniFileMgrTest,
                        public ::testing::WithParamInterface<TIntegerCase> {};

TEST_P(ReadIntegerTest, ConvertsOrFallsBackToDefault) {
  const TIntegerCase& c = GetParam();
  Profile.Put(SettingsFile, "system", "HideWord", c.text);
  // No valid text in the table converts to 72, so a result of 72 means that the text was rejected
  // and the default returned.
  std::int32_t got = Store.ReadInteger("system", "HideWord", 72);
  EXPECT_EQ(got, c.expected) << "text \"" << c.text << "\": got " << got << ", expected "
                             << c.expected;
}

// A minus negates the 32-bit pattern: "-$FFFFFFFF" negates -1 and gives 1, while "-$80000000"
// wraps round to the same lowest value. Leading zeros do not count towards the width, so
// "$00000000FF" is 255, but "$100000000" needs 33 bits and falls back. Blanks are skipped only in
// front of the sign or number; a tab, a trailing blank or a blank after the sign makes the text
// invalid.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadIntegerTest,
    ::testing::Values(
        // The forms a hand-edited key code takes.
        TIntegerCase{"0x58", 88}, TIntegerCase{"0X58", 88}, TIntegerCase{"$58", 88},
        TIntegerCase{"x58", 88}, TIntegerCase{"X58", 88}, TIntegerCase{"88", 88},
        TIntegerCase{" 88", 88}, TIntegerCase{"   0x58", 88}, TIntegerCase{"88a", 72},
        TIntegerCase{"0x", 72}, TIntegerCase{"$", 72}, TIntegerCase{"", 72}, TIntegerCase{"0", 0},
        TIntegerCase{"00088", 88}, TIntegerCase{"$aBc", 0xABC},
        // Hex: a 32-bit pattern, signed.
        TIntegerCase{"$FFFFFFFF", -1}, TIntegerCase{"0xffffffff", -1},
        TIntegerCase{"$7FFFFFFF", 2147483647}, TIntegerCase{"$80000000", -2147483647 - 1},
        TIntegerCase{"$100000000", 72}, TIntegerCase{"00000000FF", 72}, // no prefix: decimal
        TIntegerCase{"$00000000FF", 255}, TIntegerCase{"0x00000000FFFFFFFF", -1},
        TIntegerCase{"-$10", -16}, TIntegerCase{"-0x10", -16}, TIntegerCase{"+$10", 16},
        TIntegerCase{"-$FFFFFFFF", 1}, TIntegerCase{"-$80000000", -2147483647 - 1},
        TIntegerCase{"$G", 72}, TIntegerCase{"$1 ", 72}, TIntegerCase{"$-1", 72},
        // Decimal: the int32 range.
        TIntegerCase{"+5", 5}, TIntegerCase{"-5", -5}, TIntegerCase{"-0", 0},
        TIntegerCase{"2147483647", 2147483647}, TIntegerCase{"-2147483648", -2147483647 - 1},
        TIntegerCase{"2147483648", 72}, TIntegerCase{"-2147483649", 72},
        TIntegerCase{"99999999999999999999", 72}, TIntegerCase{"0002147483647", 2147483647},
        // Signs and blanks.
        TIntegerCase{"--5", 72}, TIntegerCase{"+-5", 72}, TIntegerCase{"+", 72},
        TIntegerCase{"-", 72}, TIntegerCase{" -5", -5}, TIntegerCase{"- 5", 72},
        TIntegerCase{"\t5", 72}, TIntegerCase{"5 ", 72}, TIntegerCase{" ", 72},
        TIntegerCase{"1e3", 72}, TIntegerCase{"1.0", 72}));

TEST_F(IniFileMgrTest, MissingKeyReadsAsDefaultButStoredZeroDoesNot) {
  EXPECT_EQ(Store.ReadInteger("system", "HideAllHelp", 18), 18);
  // Zero is a stored value like the others and must not be taken as a sign that the key is
  // missing.
  Profile.Put(SettingsFile, "system", "HideAllHelp", "0");
  EXPECT_EQ(Store.ReadInteger("system", "HideAllHelp", 18), 0);
}

TEST_F(IniFileMgrTest, SectionAndKeyAreThoseAsked) {
  // Each planted value misses the request in one part: the section, then the file, then the key.
  // If the read does not give 72, the value 1, 2 or 3 tells which part was ignored.
  Profile.Put(SettingsFile, "other", "HideWord", "1");
  Profile.Put("C:\\Elsewhere\\System.ini", "system", "HideWord", "2");
  Profile.Put(SettingsFile, "system", "ShowWord", "3");
  EXPECT_EQ(Store.ReadInteger("system", "HideWord", 72), 72);
}

TEST_F(IniFileMgrTest, WritesIntegersAsPlainDecimalText) {
  const std::pair<std::int32_t, const char*> cases[] = {{0, "0"},
                                                        {88, "88"},
                                                        {-5, "-5"},
                                                        {2147483647, "2147483647"},
                                                        {-2147483647 - 1, "-2147483648"}};
  for (const auto& [value, text] : cases) {
    Store.WriteInteger("system", "HideWord", value);
    // The stored text is compared before the value is read back, so an error that writing and
    // reading share cannot cancel itself out.
    const std::string* got = Profile.Find(SettingsFile, "system", "HideWord");
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(*got, text) << "value " << value;
    EXPECT_EQ(Store.ReadInteger("system", "HideWord", 72), value) << "value " << value;
  }
}

// ---- binary values ----

TEST(HexTextTest, EachByteIsTwoCapitalDigitsHighHalfFirst) {
  // The bytes sit where a conversion can slip: 0x09 and 0x0A at the step from digit to letter,
  // 0x7F and 0x80 where a signed char turns negative.
  const std::pair<unsigned char, const char*> cases[] = {
      {0x00, "00"}, {0x01, "01"}, {0x09, "09"}, {0x0A, "0A"}, {0x0F, "0F"},
      {0x10, "10"}, {0x5C, "5C"}, {0x7F, "7F"}, {0x80, "80"}, {0x9A, "9A"},
      {0xAB, "AB"}, {0xF0, "F0"}, {0xFF, "FF"}};
  for (const auto& [byte, text] : cases)
    EXPECT_EQ(BytesToHexText(std::string(1, static_cast<char>(byte))), text)
        << "byte " << static_cast<int>(byte);
  EXPECT_EQ(BytesToHexText("\r\n\xFF"), "0D0AFF");
  EXPECT_EQ(BytesToHexText(""), "");
}

TEST(HexTextTest, EveryByteComesBackThroughItsText) {
  // The first byte is zero, so the length has to come from the string object and not from a
  // terminator.
  std::string bytes;
  for (int b = 0; b < 256; ++b)
    bytes += static_cast<char>(b);
  std::string text = BytesToHexText(bytes);
  EXPECT_EQ(text.size(), 512u);
  EXPECT_EQ(HexTextToBytes(text), bytes);
}

struct THexCase {
  // Becomes part of the test name through the generator below, so it must be unique and hold no
  // blanks or punctuation.
  const char* name;
  // A std::string and not a char pointer, since one case holds a zero byte in the middle.
  std::string text;
  std::string expected;
};

class HexTextToBytesTest : public ::testing::TestWithParam<THexCase> {};

TEST_P(HexTextToBytesTest, Decodes) {
  const THexCase& c = GetParam();
  EXPECT_EQ(HexTextToBytes(c.text), c.expected) << "text " << ::testing::PrintToString(c.text);
}

// In ASCII '0'..'f' runs from 0x30 to 0x66, so ':', '@', 'G' and '`' lie inside it without being
// hex digits, while '/' (0x2F) and 'g' (0x67) lie just outside. For "::" the sum is -1 * 16 - 1 =
// -17, which is 239 or 0xEF modulo 256. The text of StopAtHigh is joined from two pieces because a
// hex escape would swallow the digit after it.
INSTANTIATE_TEST_SUITE_P(
    Edges, HexTextToBytesTest,
    ::testing::Values(THexCase{"Empty", "", ""}, THexCase{"CrLfFF", "0D0AFF", "\r\n\xFF"},
                      THexCase{"OddLastCharIgnored", "0D0AF", "\r\n"},
                      THexCase{"SingleChar", "F", ""}, THexCase{"LowerCase", "0d0aff", "\r\n\xFF"},
                      THexCase{"MixedCase", "aBcD", "\xAB\xCD"},
                      // Decoding stops at a pair holding a character outside '0'..'f'.
                      THexCase{"StopAtG", "41g142", "A"}, THexCase{"StopAtLowG", "4142g1", "AB"},
                      THexCase{"StopAtBlankSecond", "41 142", "A"},
                      THexCase{"StopAtBlankFirst", "4 4142", ""},
                      THexCase{"StopAtSlash", "41/0", "A"},
                      THexCase{"StopAtHigh", std::string("41\xC1") + "1", "A"},
                      THexCase{"StopAtNul", std::string{'4', '1', '\0', '1', '4', '2'}, "A"},
                      // Inside '0'..'f' a non-digit counts as -1, the byte taken modulo 256.
                      THexCase{"ColonLow", "4:", "\x3F"},      // 4*16 - 1
                      THexCase{"ColonHigh", ":4", "\xF4"},     // -16 + 4
                      THexCase{"BothNonDigits", "@`", "\xEF"}, // -16 - 1
                      THexCase{"CapitalG", "G0", "\xF0"},      // 'G' is inside the range
                      THexCase{"Backtick", "0`", "\xFF"},      // 0 - 1
                      THexCase{"NonDigitsThenHex", "::41", "\xEF\x41"}),
    [](const ::testing::TestParamInfo<THexCase>& info) { return std::string(info.param.name); });

TEST_F(IniFileMgrTest, BinaryValueIsStoredAsHexText) {
  Store.WriteBinaryStream("system", "File", "\r\n\xFF");
  const std::string* got = Profile.Find(SettingsFile, "system", "File");
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(*got, "0D0AFF");
  EXPECT_EQ(Store.ReadBinaryStream("system", "File"), "\r\n\xFF");
}

TEST_F(IniFileMgrTest, NoBytesWriteTheKeyWithAnEmptyValue) {
  // An older value is planted first: a skipped write would leave "4142", and a deleted key would
  // make Find return null.
  Profile.Put(SettingsFile, "system", "File", "4142");
  Store.WriteBinaryStream("system", "File", "");
  const std::string* got = Profile.Find(SettingsFile, "system", "File");
  ASSERT_NE(got, nullptr) << "the key must stay, with an empty value";
  EXPECT_EQ(*got, "");
  EXPECT_EQ(Store.ReadBinaryStream("system", "File"), "");
}

TEST_F(IniFileMgrTest, MissingBinaryValueReadsAsNoBytes) {
  // The same result as for a key with an empty value, so a caller of ReadBinaryStream cannot tell
  // the two apart.
  EXPECT_EQ(Store.ReadBinaryStream("system", "File"), "");
}

TEST_F(IniFileMgrTest, LongBinaryValueComesBackWhole) {
  std::string bytes;
  // As 7 is odd, i * 7 narrowed to a byte runs through all 256 values before it repeats. The 3000
  // bytes become 6000 hex digits in the profile.
  for (int i = 0; i < 3000; ++i)
    bytes += static_cast<char>(i * 7);
  Store.WriteBinaryStream("system", "File", bytes);
  EXPECT_EQ(Store.ReadBinaryStream("system", "File"), bytes);
}

// ---- writes that do not arrive whole ----

// A list text of the given length, entries of varied bytes.
std::string ListTextOfSize(std::size_t size) {
  std::string text;
  for (int i = 0; text.size() < size; ++i)
    text += "C:\\hu\\" + std::to_string(i * 7919) + "\xB2\xE2\r\n";
  // The loop adds whole entries, so the text can overshoot and is cut to size, perhaps inside an
  // entry. For size 10 the first entry has 11 bytes and loses its final line feed; for size 0 the
  // loop never runs.
  text.resize(size);
  return text;
}

// Passes only if the write raises EIniFileException with exactly this message. ADD_FAILURE records
// a failure without leaving the try block by default, and an exception of another type goes on to
// the test itself.
void ExpectWriteRaises(const std::function<void()>& write) {
  const std::string expected = "Unable to write to " + SettingsFile;
  try {
    write();
    ADD_FAILURE() << "the write raised nothing";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(std::string(e.what()), expected);
  }
}

TEST_F(IniFileMgrTest, AListIsWrittenWholeOrTheWriteRaisesWithTheFilePath) {
  struct TCase {
    const char* Name;
    TWriteFault Fault;
    // Length of the list before encoding. The hex text is twice as long: 1,023 bytes give 2,046
    // digits, below 65,536, while 100,000 bytes give 200,000, well above it.
    std::size_t Bytes;
    bool Raises;
  };
  // The dropped empty list is the subtle case: a missing key and an empty value both read as no
  // bytes, so the store has to tell them apart to notice that nothing was stored.
  const TCase cases[] = {
      {"200,000 bytes kept whole", TWriteFault::None, 200000, false},
      {"1,023 bytes fit under the cut", TWriteFault::CutModulo65536, 1023, false},
      {"16,384 bytes cut to nothing", TWriteFault::CutModulo65536, 32768, true},
      {"100,000 bytes cut short", TWriteFault::CutModulo65536, 100000, true},
      {"accepted but never stored", TWriteFault::Dropped, 10, true},
      {"an empty list accepted but never stored", TWriteFault::Dropped, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new profile for each case keeps the fault and the stored text of one case out of the next.
    TFakeProfile profile;
    TIniFileMgr store(profile, SettingsFile);
    profile.FFault = c.Fault;
    const std::string text = ListTextOfSize(c.Bytes);
    if (c.Raises) {
      ExpectWriteRaises([&] { store.WriteBinaryStream("system", "File", text); });
      continue;
    }
    store.WriteBinaryStream("system", "File", text);
    // EXPECT_TRUE on the comparison keeps a mismatch from printing both texts, which can be
    // 200,000 bytes long.
    EXPECT_TRUE(store.ReadBinaryStream("system", "File") == text) << "the list read back differs";
  }
}

TEST_F(IniFileMgrTest, AnIntegerWriteIsCheckedToo) {
  // The profile accepts the write but stores nothing, so an accepted call alone must not count as
  // success.
  Profile.FFault = TWriteFault::Dropped;
  ExpectWriteRaises([&] { Store.WriteInteger("system", "HideWord", 88); });
}

TEST_F(IniFileMgrTest, RefusedWriteRaisesWithTheFilePath) {
  // A refused write must raise the same exception and text as one that was lost, for integers and
  // binary values alike, so callers have one kind of failure to handle.
  Profile.FFault = TWriteFault::Refused;
  const std::string expected = "Unable to write to " + SettingsFile;
  try {
    Store.WriteInteger("system", "HideWord", 88);
    ADD_FAILURE() << "WriteInteger raised nothing";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(std::string(e.what()), expected);
  }
  try {
    Store.WriteBinaryStream("system", "File", "x");
    ADD_FAILURE() << "WriteBinaryStream raised nothing";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(std::string(e.what()), expected);
  }
}

// ---- the executable's folder ----

struct TFolderCase {
  const char* name;
  std::string path;
  std::string expected;
  bool doubleByte;
};

class FolderOfPathTest : public ::testing::TestWithParam<TFolderCase> {};

TEST_P(FolderOfPathTest, CutsAfterTheLastDelimiter) {
  const TFolderCase& c = GetParam();
  TSingleByteCodePage singleByte;
  TDoubleByteCodePage doubleByte;
  // The cast gives both branches the type of the shared base; the two code page classes would
  // otherwise have no common type for the conditional.
  const platform::ICodePage& codePage =
      c.doubleByte ? static_cast<const platform::ICodePage&>(doubleByte) : singleByte;
  std::string got = FolderOfPath(c.path, codePage);
  EXPECT_EQ(got, c.expected) << "path \"" << c.path << "\"";
}

// The delimiter, a backslash or a colon, stays in the result, and a path without one gives an
// empty folder. Characters have to be followed from the start of the path: a look at only the byte
// before a backslash would take the second 0x81 of "\x81\x81\\" for a lead byte and miss the
// delimiter. A lead byte at the very end has no partner, and the scan must stop there.
INSTANTIATE_TEST_SUITE_P(
    Paths, FolderOfPathTest,
    ::testing::Values(TFolderCase{"Plain", "C:\\Tools\\Kv\\Kestrovane.exe", "C:\\Tools\\Kv\\",
                                  false},
                      TFolderCase{"DriveRoot", "C:\\x.exe", "C:\\", false},
                      TFolderCase{"DriveColonOnly", "C:x.exe", "C:", false},
                      TFolderCase{"NoDelimiter", "x.exe", "", false},
                      TFolderCase{"Empty", "", "", false},
                      TFolderCase{"TrailingDelimiter", "C:\\Tools\\", "C:\\Tools\\", false},
                      TFolderCase{"Unc", "\\\\server\\share\\x.exe", "\\\\server\\share\\", false},
                      // 0x81 0x5C is one character whose trailing byte is no delimiter.
                      TFolderCase{"TrailByteBackslash", "C:\\\x81\\x.exe", "C:\\", true},
                      TFolderCase{"TrailByteBackslashAtEnd", "C:\\Kv\\\x81\\", "C:\\Kv\\", true},
                      TFolderCase{"SameBytesSingleByte", "C:\\\x81\\x.exe", "C:\\\x81\\", false},
                      // A lead byte taken as a trailing byte: the backslash after the pair counts.
                      TFolderCase{"LeadByteAsTrail", "C:\\\x81\x81\\x.exe", "C:\\\x81\x81\\", true},
                      TFolderCase{"DoubleByteFolder", "D:\\\xB2\xE2\xCA\xD4\\x.exe",
                                  "D:\\\xB2\xE2\xCA\xD4\\", true},
                      TFolderCase{"LoneLeadByteAtEnd", "C:\\\x81", "C:\\", true}),
    [](const ::testing::TestParamInfo<TFolderCase>& info) { return std::string(info.param.name); });

// ---- the one store of the run ----

class SettingsStoreTest : public ::testing::Test {
protected:
  // IniFileMgr and AppPath outlive a single test, so they are reset here even after a failed
  // assertion. TearDown runs before the fixture's members are destroyed, so the store is freed
  // while Profile still exists.
  void TearDown() override { FreeSettingsStore(); }
  TFakeProfile Profile;
  TDoubleByteCodePage CodePage;
};

TEST_F(SettingsStoreTest, StoreSitsBesideTheExecutable) {
  // 0x81 0x5C is one character of the folder name in this code page, and both bytes must reach
  // AppPath and the file name unchanged.
  TFakeModule module("C:\\\x81\\Kv\\Kestrovane.exe");
  CreateSettingsStore(Profile, module, CodePage);
  EXPECT_EQ(AppPath, "C:\\\x81\\Kv\\");
  ASSERT_NE(IniFileMgr, nullptr);
  EXPECT_EQ(IniFileMgr->FileName(), "C:\\\x81\\Kv\\System.ini");

  // Writing through the shared pointer shows that the store works on the profile handed to
  // CreateSettingsStore, under the file name built from AppPath.
  IniFileMgr->WriteInteger("system", "HideWord", 75);
  const std::string* got = Profile.Find("C:\\\x81\\Kv\\System.ini", "system", "HideWord");
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(*got, "75");
}

TEST_F(SettingsStoreTest, FreeingClearsBoth) {
  TFakeModule module("C:\\Kv\\Kestrovane.exe");
  CreateSettingsStore(Profile, module, CodePage);
  // TearDown calls this again, so freeing must also be allowed when no store is left.
  FreeSettingsStore();
  EXPECT_EQ(IniFileMgr, nullptr);
  EXPECT_EQ(AppPath, "");
}

} // namespace
