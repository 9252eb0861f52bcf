#include "platform/win32/Win32Platform.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {

namespace {

std::optional<std::wstring> ToWide(const std::string& text, DWORD flags) {
  if (text.empty())
    return std::wstring();
  const int size = static_cast<int>(text.size());
  int length = ::MultiByteToWideChar(CP_ACP, flags, text.data(), size, nullptr, 0);
  if (length == 0)
    return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, flags, text.data(), size, wide.data(), length);
  return wide;
}

// The size of the file in bytes; 0 when unknown or beyond what a 32-bit process holds.
std::size_t FileSize(const std::string& file) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data) || data.nFileSizeHigh)
    return 0;
  return data.nFileSizeLow;
}

} // namespace

std::wstring WideFromSystem(const std::string& text) {
  return ToWide(text, 0).value_or(L"");
}

std::optional<std::wstring> ExactWideFromSystem(const std::string& text) {
  return ToWide(text, MB_ERR_INVALID_CHARS);
}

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
  // The profile functions cut a value to the buffer without saying so: a result of
  // size - 1 may be cut, so read again with a larger buffer until it fits. Each read
  // costs as much as the whole value, so the second one takes room for the whole file,
  // which holds the value.
  std::vector<char> buffer(2048);
  for (;;) {
    DWORD got = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(),
                                           buffer.data(), static_cast<DWORD>(buffer.size()),
                                           file.c_str());
    if (got + 1 < buffer.size())
      return std::string(buffer.data(), got);
    buffer.resize(std::max(buffer.size() * 2, FileSize(file) + 2));
  }
}

bool TWin32Profile::WriteString(const std::string& file, const std::string& section,
                                const std::string& key, const std::string& value) {
  // Under Wine the narrow function faults on values of 32,768 to 65,535 characters and
  // cuts longer ones to their length modulo 65,536; the wide one takes the whole value,
  // and a new file is still written in the system code page.
  return ::WritePrivateProfileStringW(WideFromSystem(section).c_str(), WideFromSystem(key).c_str(),
                                      WideFromSystem(value).c_str(),
                                      WideFromSystem(file).c_str()) != FALSE;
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
