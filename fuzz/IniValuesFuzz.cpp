// Feeds arbitrary value texts to the conversions of the settings store: none may
// crash or overflow, and the hex codec must keep its own promises.
#include "settings/uIniFileMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool IsCapitalHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool IsCapitalHexOfEvenLength(const std::string& text) {
  if (text.size() % 2 != 0)
    return false;
  for (char c : text)
    if (!IsCapitalHexDigit(c))
      return false;
  return true;
}

void Require(bool condition) {
  if (!condition)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // A text that converts gives its value whatever the fallback, and that value
  // survives the store's own decimal form.
  const std::int32_t withOne = IniTextToInteger(text, 1);
  const std::int32_t withTwo = IniTextToInteger(text, 2);
  if (withOne == withTwo)
    Require(IniTextToInteger(std::to_string(withOne), 0) == withOne);
  else
    Require(withOne == 1 && withTwo == 2);

  const std::string bytes = HexTextToBytes(text);
  Require(bytes.size() <= text.size() / 2);
  if (IsCapitalHexOfEvenLength(text)) {
    Require(bytes.size() == text.size() / 2);
    Require(BytesToHexText(bytes) == text);
  }
  Require(HexTextToBytes(BytesToHexText(text)) == text);
  return 0;
}
