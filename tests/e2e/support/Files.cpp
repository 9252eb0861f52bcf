/*
 * Writes or reads a whole file as raw bytes, so line breaks reach the comparison unchanged.
 */
#include "Files.h"

#include <windows.h>

namespace kve2e {

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  // Share mode 0 makes this fail while another handle has the file open for reading or writing.
  // CREATE_ALWAYS drops the old content.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0;
  BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
  return ok && written == bytes.size();
}

std::string ReadFileBytes(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return "";
  std::string bytes(::GetFileSize(file, nullptr), '\0');
  DWORD got = 0;
  ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  ::CloseHandle(file);
  // Cuts the buffer to what was really read; a failed read gives an empty string.
  bytes.resize(got);
  return bytes;
}

} // namespace kve2e
