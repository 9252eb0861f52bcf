#include "settings/uIniFileMgr.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

std::string AppPath;
TIniFileMgr* IniFileMgr = nullptr;

namespace {

constexpr std::uint32_t Int32MaxMagnitude = 2147483648u; // of -2147483648

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Eats a hex prefix; false when there is none.
bool SkipHexPrefix(std::string_view& rest) {
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (StartsWith(rest, prefix)) {
      rest.remove_prefix(prefix.size());
      return true;
    }
  }
  return false;
}

// The digits as a 32-bit pattern; none when empty, not all hex, or wider than 32 bits.
std::optional<std::uint32_t> ParseHexPattern(std::string_view digits) {
  if (digits.empty())
    return std::nullopt;
  std::uint32_t pattern = 0;
  int significant = 0;
  for (char c : digits) {
    int value = HexDigitValue(c);
    if (value < 0)
      return std::nullopt;
    if (pattern != 0 || value != 0)
      ++significant;
    if (significant > 8)
      return std::nullopt;
    pattern = pattern << 4 | static_cast<std::uint32_t>(value);
  }
  return pattern;
}

// The magnitude of a decimal number; none when empty, not all digits, or past the
// largest magnitude an int32 can hold with either sign.
std::optional<std::uint32_t> ParseDecimalMagnitude(std::string_view digits) {
  if (digits.empty())
    return std::nullopt;
  std::uint32_t magnitude = 0;
  for (char c : digits) {
    if (c < '0' || c > '9')
      return std::nullopt;
    std::uint32_t digit = static_cast<std::uint32_t>(c - '0');
    if (magnitude > (Int32MaxMagnitude - digit) / 10)
      return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  return magnitude;
}

// Unsigned arithmetic wraps; the conversion to int32 keeps the bit pattern.
std::int32_t Negated(std::uint32_t pattern) {
  return static_cast<std::int32_t>(0u - pattern);
}

std::optional<std::int32_t> ParseInteger(std::string_view rest) {
  while (StartsWith(rest, " "))
    rest.remove_prefix(1);
  bool negative = false;
  if (StartsWith(rest, "+") || StartsWith(rest, "-")) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (SkipHexPrefix(rest)) {
    std::optional<std::uint32_t> pattern = ParseHexPattern(rest);
    if (!pattern)
      return std::nullopt;
    return negative ? Negated(*pattern) : static_cast<std::int32_t>(*pattern);
  }
  std::optional<std::uint32_t> magnitude = ParseDecimalMagnitude(rest);
  if (!magnitude || (!negative && *magnitude == Int32MaxMagnitude))
    return std::nullopt;
  return negative ? Negated(*magnitude) : static_cast<std::int32_t>(*magnitude);
}

bool IsPathDelimiter(char c) {
  return c == '\\' || c == ':';
}

} // namespace

std::int32_t IniTextToInteger(const std::string& text, std::int32_t fallback) {
  std::string converted = text;
  if (converted.size() > 2 && (StartsWith(converted, "0x") || StartsWith(converted, "0X")))
    converted.replace(0, 2, "$");
  return ParseInteger(converted).value_or(fallback);
}

std::string BytesToHexText(const std::string& bytes) {
  static constexpr char HexDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    text += HexDigits[byte >> 4];
    text += HexDigits[byte & 0x0F];
  }
  return text;
}

std::string HexTextToBytes(const std::string& text) {
  // Characters outside '0'..'f' end the decoding; those inside that are no hex digit
  // count as -1, as the settings file has always been read.
  auto inDecodableRange = [](char c) { return c >= '0' && c <= 'f'; };
  std::string bytes;
  const std::size_t count = text.size() / 2;
  bytes.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    char high = text[2 * i];
    char low = text[2 * i + 1];
    if (!inDecodableRange(high) || !inDecodableRange(low))
      break;
    int value = HexDigitValue(high) * 16 + HexDigitValue(low);
    bytes += static_cast<char>(static_cast<unsigned char>(value & 0xFF));
  }
  return bytes;
}

std::string FolderOfPath(const std::string& path, const platform::ICodePage& codePage) {
  std::size_t folderLength = 0;
  std::size_t i = 0;
  while (i < path.size()) {
    if (codePage.IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      i += 2;
      continue;
    }
    if (IsPathDelimiter(path[i]))
      folderLength = i + 1;
    ++i;
  }
  return path.substr(0, folderLength);
}

TIniFileMgr::TIniFileMgr(platform::IProfile& profile, std::string fileName)
    : FProfile(profile), FFileName(std::move(fileName)) {}

std::int32_t TIniFileMgr::ReadInteger(const std::string& Section, const std::string& Ident,
                                      std::int32_t Default) {
  return IniTextToInteger(FProfile.ReadString(FFileName, Section, Ident, ""), Default);
}

void TIniFileMgr::WriteInteger(const std::string& Section, const std::string& Ident,
                               std::int32_t Value) {
  Write(Section, Ident, std::to_string(Value));
}

std::string TIniFileMgr::ReadBinaryStream(const std::string& Section, const std::string& Ident) {
  return HexTextToBytes(FProfile.ReadString(FFileName, Section, Ident, ""));
}

void TIniFileMgr::WriteBinaryStream(const std::string& Section, const std::string& Ident,
                                    const std::string& bytes) {
  Write(Section, Ident, BytesToHexText(bytes));
}

void TIniFileMgr::Write(const std::string& Section, const std::string& Ident,
                        const std::string& value) {
  // A write the system accepts may still have cut the value: only what reads back
  // whole counts as written. The fallback differs from the value, so that a key the
  // write never reached is no match either.
  const std::string absent = value.empty() ? "-" : "";
  if (!FProfile.WriteString(FFileName, Section, Ident, value) ||
      FProfile.ReadString(FFileName, Section, Ident, absent) != value)
    throw EIniFileException("Unable to write to " + FFileName);
}

void CreateSettingsStore(platform::IProfile& profile, const platform::IModule& module,
                         const platform::ICodePage& codePage) {
  FreeSettingsStore();
  AppPath = FolderOfPath(module.ExecutablePath(), codePage);
  IniFileMgr = new TIniFileMgr(profile, AppPath + "System.ini");
}

void FreeSettingsStore() {
  delete IniFileMgr;
  IniFileMgr = nullptr;
  AppPath.clear();
}
