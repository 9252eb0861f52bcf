#pragma once

// Whole files as bytes, for the settings file a driver writes and reads back.

#include <string>

namespace kve2e {

bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
// Empty when the file cannot be read.
std::string ReadFileBytes(const std::wstring& path);

} // namespace kve2e
