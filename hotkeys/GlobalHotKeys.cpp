/*
 * Keeps a hot key as two separate integers in the settings section; reading passes the table
 * entry's default for each, so modifier and key fall back independently of one another.
 */
#include "hotkeys/GlobalHotKeys.h"

#include "settings/uIniFileMgr.h"

TStoredHotKey ReadGlobalHotKey(TIniFileMgr& settings, const TGlobalHotKey& hotKey) {
  std::int32_t modifier =
      settings.ReadInteger(SettingsSection, hotKey.ModifierSetting, hotKey.DefaultModifier);
  std::int32_t key = settings.ReadInteger(SettingsSection, hotKey.KeySetting, hotKey.DefaultKey);
  return {modifier, key};
}

void WriteGlobalHotKey(TIniFileMgr& settings, const TGlobalHotKey& hotKey, std::int32_t modifier,
                       std::int32_t key) {
  settings.WriteInteger(SettingsSection, hotKey.ModifierSetting, modifier);
  settings.WriteInteger(SettingsSection, hotKey.KeySetting, key);
}
