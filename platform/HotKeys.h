#pragma once

#include <cstdint>
#include <string>

#include "platform/WindowManager.h"

namespace platform {

// The values are those of RegisterHotKey's modifier flags.
enum : unsigned { ModAlt = 1, ModControl = 2, ModShift = 4 };

// Global atoms and the global hot keys registered for a window.
class IHotKeys {
public:
  virtual ~IHotKeys() = default;
  // The atom of the name, its count raised; 0 when it cannot be added.
  virtual std::uint16_t AddGlobalAtom(const std::string& name) = 0;
  virtual void DeleteGlobalAtom(std::uint16_t atom) = 0;
  virtual void Register(THandle window, int id, unsigned modifiers, unsigned key) = 0;
  virtual void Unregister(THandle window, int id) = 0;
};

} // namespace platform
