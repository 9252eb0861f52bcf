#pragma once

#include <string>

namespace platform {

// The system code page's rules for 8-bit text.
class ICodePage {
public:
  virtual ~ICodePage() = default;
  virtual bool IsLeadByte(unsigned char byte) const = 0;
};

// The running program itself.
class IModule {
public:
  virtual ~IModule() = default;
  // Full path of the executable of the process's main module.
  virtual std::string ExecutablePath() const = 0;
};

} // namespace platform
