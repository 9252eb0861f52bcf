/*
 * Records a hot key from raw key events in two steps: a modifier going down is remembered, and a
 * letter or digit that follows completes the pair. FModifierText is the state between the steps;
 * while it is empty, letters and digits are ignored.
 */
#include "hotkeys/uHotKeyBox.h"

#include <utility>

const char* const Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char* const Digits = "0123456789";

namespace {

constexpr std::uint16_t BackspaceKeyCode = 8;
constexpr std::uint16_t DeleteKeyCode = 46;

} // namespace

THotKeyBox::THotKeyBox(IHotKeyEdit& AEdit, TShowMessage showMessage)
    : FEdit(AEdit), FShowMessage(std::move(showMessage)) {
  // The handlers hold this box's address, so the edit must send it no keys once the box is gone.
  FEdit.SetKeyHandlers([this](std::uint16_t& Key) { EditKeyDown(Key); },
                       [this](char& Key) { EditKeyPress(Key); },
                       [this](std::uint16_t& Key) { EditKeyUp(Key); });
}

std::string THotKeyBox::ModifierText(std::uint16_t AKey) {
  if (AKey == AltKeyCode)
    return "Alt + ";
  if (AKey == CtrlKeyCode)
    return "Ctrl + ";
  if (AKey == ShiftKeyCode)
    return "Shift + ";
  return "";
}

std::string THotKeyBox::KeyText(std::uint16_t AKey) {
  // Virtual-key codes of letters and digits equal their ASCII codes: 72 is 'H' and picks
  // Letters[7]. Keypad digits have other codes and give no text.
  if (AKey >= 'A' && AKey <= 'Z')
    return std::string(1, Letters[AKey - 'A']);
  if (AKey >= '0' && AKey <= '9')
    return std::string(1, Digits[AKey - '0']);
  return "";
}

std::string THotKeyBox::HotKeyText(std::uint16_t AModifier, std::uint16_t AKey) {
  std::string modifier = ModifierText(AModifier);
  std::string key = KeyText(AKey);
  if (modifier.empty() || key.empty())
    return "";
  return modifier + key;
}

void THotKeyBox::EditKeyDown(std::uint16_t& Key) {
  // Cleared first, so that the edit handles no key itself even when a callback throws.
  const std::uint16_t code = Key;
  Key = 0;
  if (code == BackspaceKeyCode || code == DeleteKeyCode) {
    FEdit.SetText("");
    if (FOnCleared)
      FOnCleared();
    FModifierText.clear();
    return;
  }
  const std::string keyText = KeyText(code);
  if (FModifierText.empty()) {
    if (!keyText.empty())
      return;
    // A key that is no modifier has no text: it blanks the edit and remembers nothing.
    FModifierText = ModifierText(code);
    FEdit.SetText(FModifierText);
    // Read back only while a modifier is remembered, when it holds that modifier's code.
    FEdit.SetTag(code);
    return;
  }
  // A repeat of the held modifier, or a second one, ends here, so the first wins: Ctrl, Shift, A
  // gives "Ctrl + A".
  if (keyText.empty())
    return;
  // The modifier stays remembered, so pressing H and then R with Alt held assigns twice and the
  // last one stands.
  FEdit.SetText(FModifierText + keyText);
  if (FOnAssigned)
    FOnAssigned(FEdit.GetText(), static_cast<std::uint16_t>(FEdit.GetTag()), code);
}

void THotKeyBox::EditKeyPress(char& Key) {
  Key = '\0';
}

void THotKeyBox::EditKeyUp(std::uint16_t& Key) {
  // Releasing any modifier ends the capture, also one other than the remembered one.
  if (!ModifierText(Key).empty())
    FModifierText.clear();
}

void THotKeyBox::ReportHotKeyInUse() {
  if (!FEdit.GetVisible())
    return;
  if (FShowMessage)
    FShowMessage("当前快捷键已使用！");
  FModifierText.clear();
}
