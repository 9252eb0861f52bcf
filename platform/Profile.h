#pragma once

#include <string>

namespace platform {

// Key-by-key access to an initialization file (the system's profile functions).
class IProfile {
public:
  virtual ~IProfile() = default;
  // The whole value of the key, however long; fallback when there is none.
  virtual std::string ReadString(const std::string& file, const std::string& section,
                                 const std::string& key, const std::string& fallback) = 0;
  // Writes the whole value, however long; false when the system refuses the write.
  virtual bool WriteString(const std::string& file, const std::string& section,
                           const std::string& key, const std::string& value) = 0;
};

} // namespace platform
