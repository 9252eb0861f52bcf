#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/CodePage.h"
#include "platform/Profile.h"

// Raised when a write of the settings file is refused or does not arrive whole.
class EIniFileException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The settings store over System.ini beside the executable.
class TIniFileMgr {
public:
  TIniFileMgr(platform::IProfile& profile, std::string fileName);

  std::int32_t ReadInteger(const std::string& Section, const std::string& Ident,
                           std::int32_t Default);
  void WriteInteger(const std::string& Section, const std::string& Ident, std::int32_t Value);
  // The decoded bytes of the key's hex text; empty when there is none.
  std::string ReadBinaryStream(const std::string& Section, const std::string& Ident);
  void WriteBinaryStream(const std::string& Section, const std::string& Ident,
                         const std::string& bytes);

  const std::string& FileName() const { return FFileName; }

private:
  void Write(const std::string& Section, const std::string& Ident, const std::string& value);

  platform::IProfile& FProfile;
  std::string FFileName;
};

// Folder of the executable with its trailing delimiter; empty until the store exists.
extern std::string AppPath;
extern TIniFileMgr* IniFileMgr;

void CreateSettingsStore(platform::IProfile& profile, const platform::IModule& module,
                         const platform::ICodePage& codePage);
void FreeSettingsStore();

// The plain rules of the value texts.
// Integer text as the store reads it; fallback when it does not convert.
std::int32_t IniTextToInteger(const std::string& text, std::int32_t fallback);
std::string BytesToHexText(const std::string& bytes);
std::string HexTextToBytes(const std::string& text);
// The path cut after its last backslash or colon, double-byte characters respected.
std::string FolderOfPath(const std::string& path, const platform::ICodePage& codePage);
