#pragma once

#include <string>

// Conversions at the toolkit's edge: the interface literals are UTF-8, the system's
// own text (captions, paths, settings) is 8-bit in the system code page.
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
std::wstring SystemToWide(const std::string& text);
std::string WideToSystem(const std::wstring& text);
