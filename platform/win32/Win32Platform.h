#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/CodePage.h"
#include "platform/HotKeys.h"
#include "platform/Profile.h"
#include "platform/WindowManager.h"

namespace platform {

// 8-bit text in the system code page as the wide functions take it; a byte sequence
// that is no character of the code page becomes the system's substitute.
std::wstring WideFromSystem(const std::string& text);
// The same, but none when the text holds such a sequence.
std::optional<std::wstring> ExactWideFromSystem(const std::string& text);

inline HWND ToHwnd(THandle window) {
  return reinterpret_cast<HWND>(static_cast<UINT_PTR>(window));
}
inline THandle FromHwnd(HWND window) {
  return static_cast<THandle>(reinterpret_cast<UINT_PTR>(window));
}

class TWin32WindowManager final : public IWindowManager {
public:
  THandle GetWindow(THandle window, TWalk walk) override;
  int ReadCaption(THandle window, char* buffer, int size) override;
  bool Exists(THandle window) override;
  bool IsVisible(THandle window) override;
  void Show(THandle window, TShowCommand command) override;
  THandle FindTopLevel(const std::string& className) override;
};

class TWin32HotKeys final : public IHotKeys {
public:
  std::uint16_t AddGlobalAtom(const std::string& name) override;
  void DeleteGlobalAtom(std::uint16_t atom) override;
  void Register(THandle window, int id, unsigned modifiers, unsigned key) override;
  void Unregister(THandle window, int id) override;
};

class TWin32Profile final : public IProfile {
public:
  std::string ReadString(const std::string& file, const std::string& section,
                         const std::string& key, const std::string& fallback) override;
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override;
};

class TWin32CodePage final : public ICodePage {
public:
  bool IsLeadByte(unsigned char byte) const override;
};

class TWin32Module final : public IModule {
public:
  std::string ExecutablePath() const override;
};

} // namespace platform
