#include "platform/win32/Win32Platform.h"

#include <vector>

namespace platform {

THandle TWin32WindowManager::GetWindow(THandle window, TWalk walk) {
  return FromHwnd(::GetWindow(ToHwnd(window), static_cast<UINT>(walk)));
}

int TWin32WindowManager::ReadCaption(THandle window, char* buffer, int size) {
  return ::GetWindowTextA(ToHwnd(window), buffer, size);
}

bool TWin32WindowManager::Exists(THandle window) { return ::IsWindow(ToHwnd(window)) != FALSE; }

bool TWin32WindowManager::IsVisible(THandle window) {
  return ::IsWindowVisible(ToHwnd(window)) != FALSE;
}

void TWin32WindowManager::Show(THandle window, TShowCommand command) {
  ::ShowWindow(ToHwnd(window), static_cast<int>(command));
}

THandle TWin32WindowManager::FindTopLevel(const std::string& className) {
  return FromHwnd(::FindWindowA(className.c_str(), nullptr));
}

std::uint16_t TWin32HotKeys::AddGlobalAtom(const std::string& name) {
  return ::GlobalAddAtomA(name.c_str());
}

void TWin32HotKeys::DeleteGlobalAtom(std::uint16_t atom) { ::GlobalDeleteAtom(atom); }

void TWin32HotKeys::Register(THandle window, int id, unsigned modifiers, unsigned key) {
  ::RegisterHotKey(ToHwnd(window), id, modifiers, key);
}

void TWin32HotKeys::Unregister(THandle window, int id) { ::UnregisterHotKey(ToHwnd(window), id); }

std::string TWin32Profile::ReadString(const std::string& file, const std::string& section,
                                      const std::string& key, const std::string& fallback) {
  // The profile functions cut a value to the buffer without saying so: a result
  // of size - 1 may be cut, so read again with a larger buffer until it fits.
  std::vector<char> buffer(2048);
  for (;;) {
    DWORD got = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(),
                                           buffer.data(), static_cast<DWORD>(buffer.size()),
                                           file.c_str());
    if (got + 1 < buffer.size())
      return std::string(buffer.data(), got);
    buffer.resize(buffer.size() * 2);
  }
}

bool TWin32Profile::WriteString(const std::string& file, const std::string& section,
                                const std::string& key, const std::string& value) {
  return ::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) !=
         FALSE;
}

bool TWin32CodePage::IsLeadByte(unsigned char byte) const { return ::IsDBCSLeadByte(byte) != FALSE; }

std::string TWin32Module::ExecutablePath() const {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    DWORD got = ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (got < buffer.size())
      return std::string(buffer.data(), got);
    buffer.resize(buffer.size() * 2);
  }
}

} // namespace platform
