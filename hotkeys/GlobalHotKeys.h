#pragma once

// The three global hot keys: the settings that hold each and what it is when they hold
// nothing. The main window registers them from here and the settings dialog shows and
// stores them here.

#include <array>
#include <cstdint>

#include "hotkeys/uHotKeyBox.h"

class TIniFileMgr;

// Every setting of the program lives in this section.
inline constexpr const char* SettingsSection = "system";

struct TGlobalHotKey {
  const char* ModifierSetting;
  const char* KeySetting;
  std::int32_t DefaultModifier;
  std::int32_t DefaultKey;
};

// In the order in which the main window registers them and the dialog shows them.
inline constexpr std::array<TGlobalHotKey, 3> GlobalHotKeys{{
    {"HideAllHelp", "HideAllWord", AltKeyCode, 'X'}, // shows or hides the main window
    {"HideHelp", "HideWord", AltKeyCode, 'H'},       // hides the checked windows
    {"ShowHelp", "ShowWord", AltKeyCode, 'R'},       // restores them
}};
inline constexpr const TGlobalHotKey& HideSelfHotKey = GlobalHotKeys[0];
inline constexpr const TGlobalHotKey& HideHotKey = GlobalHotKeys[1];
inline constexpr const TGlobalHotKey& ShowHotKey = GlobalHotKeys[2];

// The pair as stored, each setting read with its default.
struct TStoredHotKey {
  std::int32_t Modifier;
  std::int32_t Key;
  // Only the low 16 bits of a stored value are a hot-key code.
  std::uint16_t ModifierCode() const { return static_cast<std::uint16_t>(Modifier); }
  std::uint16_t KeyCode() const { return static_cast<std::uint16_t>(Key); }
};
TStoredHotKey ReadGlobalHotKey(TIniFileMgr& settings, const TGlobalHotKey& hotKey);
// Modifier first: a refused write leaves the key as it was.
void WriteGlobalHotKey(TIniFileMgr& settings, const TGlobalHotKey& hotKey, std::int32_t modifier,
                       std::int32_t key);
