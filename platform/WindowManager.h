#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A window handle as the logic layer keeps it: 32 bits, converted at the edge.
using THandle = std::uint32_t;

// The values are those of GetWindow's commands.
enum class TWalk : unsigned { First = 0, Next = 2 };

// The values are those of ShowWindow's commands.
enum class TShowCommand : int { Hide = 0, Minimize = 6, Restore = 9 };

// Top-level windows of the desktop: the Z-order walk, captions, visibility.
class IWindowManager {
public:
  virtual ~IWindowManager() = default;
  virtual THandle GetWindow(THandle window, TWalk walk) = 0;
  // Copies at most size - 1 bytes of the caption and a zero into buffer;
  // returns the number of bytes copied, 0 or less when there is none.
  virtual int ReadCaption(THandle window, char* buffer, int size) = 0;
  virtual bool Exists(THandle window) = 0;
  virtual bool IsVisible(THandle window) = 0;
  virtual void Show(THandle window, TShowCommand command) = 0;
  // The top-level window of the class, whatever its title; 0 when none.
  virtual THandle FindTopLevel(const std::string& className) = 0;
};

} // namespace platform
