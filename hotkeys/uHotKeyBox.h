#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Hot-key codes: virtual-key codes of the modifier and of a letter or digit key.
extern const char* const Letters; // "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
extern const char* const Digits;  // "0123456789"
constexpr std::int32_t AltKeyCode = 18;
constexpr std::int32_t CtrlKeyCode = 17;
constexpr std::int32_t ShiftKeyCode = 16;

using TKeyEvent = std::function<void(std::uint16_t& Key)>;
using TKeyPressEvent = std::function<void(char& Key)>;

// What a capture box needs of the edit field it serves; the toolkit's edit provides it.
class IHotKeyEdit {
public:
  virtual ~IHotKeyEdit() = default;
  virtual std::string GetText() const = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual std::int32_t GetTag() const = 0;
  virtual void SetTag(std::int32_t tag) = 0;
  virtual bool GetVisible() const = 0; // the edit's own flag, not its form's
  // Replaces the edit's key-down, key-press and key-up handlers.
  virtual void SetKeyHandlers(TKeyEvent onKeyDown, TKeyPressEvent onKeyPress,
                              TKeyEvent onKeyUp) = 0;
};

using THotKeyAssignedEvent =
    std::function<void(const std::string& AText, std::uint16_t AModifier, std::uint16_t AKey)>;
using THotKeyClearedEvent = std::function<void()>;
// Shows a message box with one text (UTF-8) and an OK button; returns when it is closed.
using TShowMessage = std::function<void(const std::string& text)>;

// Turns an edit field into a recorder of one modifier plus one letter or digit.
// The remembered modifier's code lives in the edit's Tag.
class THotKeyBox {
public:
  THotKeyBox(IHotKeyEdit& AEdit, TShowMessage showMessage);
  THotKeyBox(const THotKeyBox&) = delete;
  THotKeyBox& operator=(const THotKeyBox&) = delete;

  THotKeyAssignedEvent FOnAssigned;
  THotKeyClearedEvent FOnCleared;

  void EditKeyDown(std::uint16_t& Key);
  void EditKeyPress(char& Key);
  void EditKeyUp(std::uint16_t& Key);
  void ReportHotKeyInUse();

  static std::string ModifierText(std::uint16_t AKey);
  static std::string KeyText(std::uint16_t AKey);
  static std::string HotKeyText(std::uint16_t AModifier, std::uint16_t AKey);

  const std::string& ModifierTextRemembered() const { return FModifierText; }

private:
  IHotKeyEdit& FEdit;
  std::string FModifierText;
  TShowMessage FShowMessage;
};
