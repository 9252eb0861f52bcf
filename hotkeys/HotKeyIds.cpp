/*
 * Turns a hot key's text into an id by way of a global atom, and a modifier's key code into its
 * registration flag. IdOf remembers each atom it added, and the destructor gives back exactly
 * those.
 */
#include "hotkeys/HotKeyIds.h"

#include "hotkeys/uHotKeyBox.h"

namespace {

constexpr std::uint16_t FirstStringAtom = 0xC000;
const std::string AtomNamePrefix = "MyHotKey_";

} // namespace

std::uint16_t HotKeyIdOfAtom(std::uint16_t atom) {
  if (atom == 0)
    return FailedAtomHotKeyId;
  if (atom == FirstStringAtom)
    return FirstAtomHotKeyId;
  // String atoms run from 0xC000 to 0xFFFF, so this gives 1 to 0x3FFF, below both special ids:
  // atom 0xC012 becomes 0x12.
  return static_cast<std::uint16_t>(atom - FirstStringAtom);
}

unsigned HotKeyModifierFlags(std::uint16_t modifierCode) {
  switch (modifierCode) {
  case AltKeyCode:
    return platform::ModAlt;
  case CtrlKeyCode:
    return platform::ModControl;
  case ShiftKeyCode:
    return platform::ModShift;
  default:
    return 0;
  }
}

THotKeyIds::~THotKeyIds() {
  for (const auto& [text, atom] : FAtoms)
    FSystem.DeleteGlobalAtom(atom);
}

std::uint16_t THotKeyIds::IdOf(const std::string& hotKeyText) {
  auto known = FAtoms.find(hotKeyText);
  if (known != FAtoms.end())
    return HotKeyIdOfAtom(known->second);
  std::uint16_t atom = FSystem.AddGlobalAtom(AtomNamePrefix + hotKeyText);
  // A failed add is not kept, so that the next request tries again.
  if (atom != 0)
    FAtoms.emplace(hotKeyText, atom);
  return HotKeyIdOfAtom(atom);
}
