#include "app/HiddenFileRules.h"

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

std::optional<std::string> AttribCommandLine(bool clearAttributes, const std::string& path) {
  if (path.find_first_of(std::string("\"\0", 2)) != std::string::npos)
    return std::nullopt;
  const char* switches = clearAttributes ? "attrib -h -s " : "attrib +h +s ";
  return switches + ("\"" + path + "\"");
}

int FilePickerLeft(int screenWidth, int mainLeft, int mainWidth, int pickerWidth) {
  if (screenWidth < mainLeft + mainWidth + pickerWidth)
    return mainLeft - mainWidth;
  return mainLeft + mainWidth;
}
