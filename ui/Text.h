#pragma once

#include <optional>
#include <string>

// Conversions at the toolkit's edge: the interface literals are UTF-8, the system's
// own text (captions, paths, settings) is 8-bit in the system code page.
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
std::wstring SystemToWide(const std::string& text);
std::string WideToSystem(const std::wstring& text);
// The wide text of bytes that the system code page decodes and encodes back unchanged;
// nothing for any other bytes (one the code page does not decode, a lead byte without
// its second byte, a NUL).
std::optional<std::wstring> SystemToWideExact(const std::string& text);
