/*
 * Checks how the three global hot keys pass through the settings: read with their defaults,
 * written as a modifier and key pair, and read back. Both tests put a TIniFileMgr on a
 * TFakeProfile in memory, whose Written record shows which keys were asked for and in which order,
 * and whose stored strings show what was saved.
 */
#include "hotkeys/GlobalHotKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeProfile.h"
#include "settings/uIniFileMgr.h"

namespace {

const std::string SettingsFile = "C:\\Kv\\System.ini";

// One global hot key as the settings file holds it.
struct TStoredCase {
  const char* Action;
  const char* ModifierKey;
  const char* KeyKey;
  std::int32_t DefaultModifier;
  std::int32_t DefaultKey;
};

// Show or hide the main window, hide the checked windows, restore them: in this order.
const TStoredCase Stored[] = {
    {"show or hide the main window", "HideAllHelp", "HideAllWord", 18, 88},
    {"hide the checked windows", "HideHelp", "HideWord", 18, 72},
    {"restore the checked windows", "ShowHelp", "ShowWord", 18, 82},
};

TEST(GlobalHotKeysTest, EachKeyIsReadWithItsDefaultsAndWrittenToItsPairModifierFirst) {
  // Row i is checked against GlobalHotKeys[i], so both tables must keep the same order. The
  // profile is new in each pass, which keeps Written free of the previous pair.
  for (std::size_t i = 0; i < std::size(Stored); ++i) {
    const TStoredCase& c = Stored[i];
    SCOPED_TRACE(c.Action);
    TFakeProfile profile;
    TIniFileMgr settings(profile, SettingsFile);

    TStoredHotKey none = ReadGlobalHotKey(settings, GlobalHotKeys[i]);
    EXPECT_EQ(none.Modifier, c.DefaultModifier);
    EXPECT_EQ(none.Key, c.DefaultKey);

    WriteGlobalHotKey(settings, GlobalHotKeys[i], 16, 57);
    EXPECT_EQ(profile.Written, (std::vector<std::string>{c.ModifierKey, c.KeyKey}));
    const std::string* modifier = profile.Find(SettingsFile, "system", c.ModifierKey);
    const std::string* key = profile.Find(SettingsFile, "system", c.KeyKey);
    ASSERT_NE(modifier, nullptr);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(*modifier, "16");
    EXPECT_EQ(*key, "57");
    TStoredHotKey stored = ReadGlobalHotKey(settings, GlobalHotKeys[i]);
    EXPECT_EQ(stored.Modifier, 16);
    EXPECT_EQ(stored.Key, 57);
  }
}

TEST(GlobalHotKeysTest, ARefusedModifierLeavesTheKeyUnwritten) {
  TFakeProfile profile;
  profile.FFault = TWriteFault::Refused;
  TIniFileMgr settings(profile, SettingsFile);

  EXPECT_THROW(WriteGlobalHotKey(settings, HideSelfHotKey, 17, 55), EIniFileException);
  // The fake notes a key before it refuses the write, so a single entry means that HideAllWord was
  // not even tried.
  EXPECT_EQ(profile.Written, std::vector<std::string>{"HideAllHelp"});
}

} // namespace
