// Feeds arbitrary bytes to the hidden-file list as stored text and to the attribute
// command: a list saved once saves the same bytes again and survives the settings
// store whole, and every command line holds the system attrib and exactly one argument
// that names the path, as the command reads its line.
#include "app/HiddenFileRules.h"
#include "settings/uIniFileMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition) {
  if (!condition)
    std::abort();
}

// Lead bytes as in the double-byte code pages of East Asia.
class TDoubleByteCodePage : public platform::ICodePage {
public:
  bool IsLeadByte(unsigned char byte) const override { return byte >= 0x81 && byte <= 0xFE; }
};

// One settings file in memory.
class TMemoryProfile : public platform::IProfile {
public:
  std::string ReadString(const std::string&, const std::string& section, const std::string& key,
                         const std::string& fallback) override {
    auto found = FValues.find(section + "/" + key);
    return found == FValues.end() ? fallback : found->second;
  }
  bool WriteString(const std::string&, const std::string& section, const std::string& key,
                   const std::string& value) override {
    FValues[section + "/" + key] = value;
    return true;
  }

private:
  std::map<std::string, std::string> FValues;
};

const TDoubleByteCodePage CodePage;
const std::string SystemFolder = "C:\\WINDOWS\\system32";
const std::string AttribProgram = "C:\\WINDOWS\\system32\\attrib.exe";

// The text split into its characters: a lead byte takes the byte after it.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t width = CodePage.IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    characters.push_back(text.substr(i, width));
    i += width;
  }
  return characters;
}

std::string WithoutFinalBackslashes(const std::string& text) {
  std::vector<std::string_view> characters = Characters(text);
  std::size_t kept = text.size();
  while (!characters.empty() && characters.back() == "\\") {
    characters.pop_back();
    --kept;
  }
  return text.substr(0, kept);
}

// Nothing, or a drive colon as the last character.
bool IsRoot(const std::string& kept) {
  return kept.empty() || Characters(kept).back() == ":";
}

// The arguments after the program as the command's start-up code splits its line:
// 2n backslashes before a quote give n and the quote opens or closes a quoted part,
// 2n + 1 give n and a quote of the text; blanks outside quotes end an argument. None
// when a quote lands in an argument or a quoted part stays open.
std::optional<std::vector<std::string>> SplitArguments(const std::string& line) {
  std::vector<std::string> arguments;
  std::vector<std::string_view> characters = Characters(line);
  std::size_t i = 0;
  auto isBlank = [&](std::size_t at) { return characters[at] == " " || characters[at] == "\t"; };
  while (i < characters.size()) {
    while (i < characters.size() && isBlank(i))
      ++i;
    if (i == characters.size())
      break;
    std::string argument;
    bool quoted = false;
    while (i < characters.size() && (quoted || !isBlank(i))) {
      std::size_t backslashes = 0;
      while (i < characters.size() && characters[i] == "\\") {
        ++backslashes;
        ++i;
      }
      if (i < characters.size() && characters[i] == "\"") {
        argument.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1)
          return std::nullopt; // a stray quote
        quoted = !quoted;
        ++i;
        continue;
      }
      argument.append(backslashes, '\\');
      if (i < characters.size() && (quoted || !isBlank(i)))
        argument += characters[i++];
    }
    if (quoted)
      return std::nullopt; // unterminated
    arguments.push_back(argument);
  }
  return arguments;
}

bool Refused(const std::string& path) {
  if (path.empty() || path.find_first_of(std::string("?*\"\0", 4)) != std::string::npos)
    return true;
  if (path[0] == '/' || path[0] == '+' || path[0] == '-')
    return true;
  std::vector<std::string_view> characters = Characters(path);
  return characters.back().size() == 1 &&
         CodePage.IsLeadByte(static_cast<unsigned char>(characters.back()[0]));
}

void CheckAttribCommand(bool clearAttributes, const std::string& path) {
  std::optional<std::string> line =
      AttribCommandLine(SystemFolder, clearAttributes, path, CodePage);
  Require(line.has_value() != Refused(path));
  if (!line)
    return;

  // The program: the first quoted part, taken as it stands.
  const std::string program = "\"" + AttribProgram + "\"";
  Require(line->compare(0, program.size(), program) == 0);
  std::optional<std::vector<std::string>> arguments = SplitArguments(line->substr(program.size()));
  Require(arguments.has_value());
  Require(arguments->size() == 3);
  Require((*arguments)[0] == (clearAttributes ? "-h" : "+h"));
  Require((*arguments)[1] == (clearAttributes ? "-s" : "+s"));

  const std::string& argument = (*arguments)[2];
  Require(argument.find_first_of(std::string("?*\"\0", 4)) == std::string::npos);
  const std::string kept = WithoutFinalBackslashes(path);
  // The path itself, or the path less final backslashes where that names the same folder.
  Require(argument == path || (argument == kept && !IsRoot(kept)));
  // A final backslash only after a root.
  Require(WithoutFinalBackslashes(argument) == argument || IsRoot(kept));
}

// Every CR followed by LF, every LF after a CR, no NUL, and a break at the end.
bool IsSavedForm(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ||
        (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')))
      return false;
  }
  return text.empty() || text.back() == '\n';
}

void CheckListText(const std::string& text) {
  const std::vector<std::string> entries = FileListEntries(text);
  for (const std::string& entry : entries)
    Require(entry.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);

  const std::string saved = FileListText(entries);
  Require(FileListEntries(saved) == entries);
  Require(FileListText(FileListEntries(saved)) == saved);
  if (IsSavedForm(text))
    Require(saved == text);

  TMemoryProfile profile;
  TIniFileMgr store(profile, "C:\\Kv\\System.ini");
  store.WriteBinaryStream("system", "File", saved);
  Require(store.ReadBinaryStream("system", "File") == saved);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckListText(bytes);
  CheckAttribCommand(size % 2 == 1, bytes);
  return 0;
}
