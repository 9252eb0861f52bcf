#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/HotKeys.h"

// Global hot-key ids: the number of the global atom "MyHotKey_" + the hot key's
// text, less 0xC000, as 16 bits. Equal texts share one id; 0 stands for none.
constexpr std::uint16_t FailedAtomHotKeyId = 0x4000;
// The atom 0xC000 would give 0, which means none; it gets an id of its own.
constexpr std::uint16_t FirstAtomHotKeyId = 0x4001;

std::uint16_t HotKeyIdOfAtom(std::uint16_t atom);
// MOD_ALT, MOD_CONTROL or MOD_SHIFT for 18, 17 or 16; 0 for any other code.
unsigned HotKeyModifierFlags(std::uint16_t modifierCode);

// Hands out ids, adding each text's atom once per run and releasing every atom
// it added when it is destroyed.
class THotKeyIds {
public:
  explicit THotKeyIds(platform::IHotKeys& system) : FSystem(system) {}
  ~THotKeyIds();
  THotKeyIds(const THotKeyIds&) = delete;
  THotKeyIds& operator=(const THotKeyIds&) = delete;

  std::uint16_t IdOf(const std::string& hotKeyText);

private:
  platform::IHotKeys& FSystem;
  std::map<std::string, std::uint16_t> FAtoms; // text -> atom added
};
