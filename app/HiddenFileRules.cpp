#include "app/HiddenFileRules.h"

#include <algorithm>
#include <cstddef>

namespace {

// How a text ends, read by whole characters of the code page.
struct TTextEnd {
  std::size_t Kept = 0;         // the length without the final backslashes
  bool KeptEndsInColon = false; // what is kept ends in a drive colon
  bool LoneLeadByte = false;    // the last byte is a lead byte with no second byte
};

TTextEnd EndOf(const std::string& text, const platform::ICodePage& codePage) {
  TTextEnd end;
  std::size_t i = 0;
  while (i < text.size()) {
    const bool lead = codePage.IsLeadByte(static_cast<unsigned char>(text[i]));
    const std::size_t next = lead ? i + 2 : i + 1;
    if (lead && next > text.size())
      end.LoneLeadByte = true;
    if (lead || text[i] != '\\') {
      end.Kept = std::min(next, text.size());
      end.KeptEndsInColon = !lead && text[i] == ':';
    }
    i = next;
  }
  return end;
}

// Characters after which the quoted argument would not end where it should.
bool HasArgumentBreaker(const std::string& text) {
  return text.find_first_of(std::string("\"\0", 2)) != std::string::npos;
}

bool HasWildcard(const std::string& text) {
  return text.find_first_of("?*") != std::string::npos;
}

bool IsSwitchStart(char c) {
  return c == '/' || c == '+' || c == '-';
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

} // namespace

std::string FileListText(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries)
    text += entry + "\r\n";
  return text;
}

std::vector<std::string> FileListEntries(const std::string& text) {
  std::string content = text.substr(0, text.find('\0'));
  std::vector<std::string> entries;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < content.size()) {
    char byte = content[i];
    if (byte != '\r' && byte != '\n') {
      ++i;
      continue;
    }
    entries.push_back(content.substr(start, i - start));
    ++i;
    if (byte == '\r' && i < content.size() && content[i] == '\n')
      ++i; // CR LF is one break; LF CR is two
    start = i;
  }
  if (start < content.size())
    entries.push_back(content.substr(start));
  return entries;
}

std::optional<std::string> AttribCommandLine(const std::string& systemFolder, bool clearAttributes,
                                             const std::string& path,
                                             const platform::ICodePage& codePage) {
  const TTextEnd folderEnd = EndOf(systemFolder, codePage);
  const TTextEnd pathEnd = EndOf(path, codePage);
  if (systemFolder.empty() || HasArgumentBreaker(systemFolder) || folderEnd.LoneLeadByte)
    return std::nullopt;
  if (path.empty() || HasArgumentBreaker(path) || HasWildcard(path) || IsSwitchStart(path[0]) ||
      pathEnd.LoneLeadByte)
    return std::nullopt;

  std::string program = systemFolder;
  if (folderEnd.Kept == systemFolder.size())
    program += '\\';
  program += "attrib.exe";

  std::string argument = path.substr(0, pathEnd.Kept);
  if (pathEnd.Kept < path.size() && (argument.empty() || pathEnd.KeptEndsInColon))
    argument = path + path.substr(pathEnd.Kept); // a root: each final backslash doubled

  const char* switches = clearAttributes ? " -h -s " : " +h +s ";
  return Quoted(program) + switches + Quoted(argument);
}

int FilePickerLeft(int screenWidth, int mainLeft, int mainWidth, int pickerWidth) {
  if (screenWidth < mainLeft + mainWidth + pickerWidth)
    return mainLeft - mainWidth;
  return mainLeft + mainWidth;
}
