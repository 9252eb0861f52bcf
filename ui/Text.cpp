/*
 * Converts between wide text and 8-bit text in UTF-8 or the system code page. Each conversion
 * calls the system twice, first to measure and then to fill a string of that size. These
 * conversions are lenient about bytes that do not decode; SystemToWideExact adds the strict
 * checks.
 */
#include "ui/Text.h"

#include <windows.h>

namespace {

std::wstring ToWide(UINT codePage, const std::string& text) {
  // The system functions treat a length of 0 as an error, so empty text is answered before the
  // call.
  if (text.empty())
    return {};
  int size = ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()),
                                   nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        size);
  return wide;
}

std::string FromWide(UINT codePage, const std::wstring& text) {
  if (text.empty())
    return {};
  int size = ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                   nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        size, nullptr, nullptr);
  return narrow;
}

} // namespace

std::wstring Utf8ToWide(const std::string& text) { return ToWide(CP_UTF8, text); }
std::string WideToUtf8(const std::wstring& text) { return FromWide(CP_UTF8, text); }
std::wstring SystemToWide(const std::string& text) { return ToWide(CP_ACP, text); }
std::string WideToSystem(const std::wstring& text) { return FromWide(CP_ACP, text); }

std::optional<std::wstring> SystemToWideExact(const std::string& text) {
  // A NUL would convert both ways without complaint, so it has to be refused separately.
  if (text.find('\0') != std::string::npos)
    return std::nullopt;
  if (text.empty())
    return std::wstring();
  int size = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(),
                                   static_cast<int>(text.size()), nullptr, 0);
  if (size <= 0)
    return std::nullopt;
  std::wstring wide = SystemToWide(text);
  // Strict decoding is not enough: some code pages decode two byte sequences to the same
  // character, and only one of them comes back. Comparing the round trip catches the other.
  if (WideToSystem(wide) != text)
    return std::nullopt;
  return wide;
}
