/*
 * Rules that work on their arguments alone; only ClickHeader changes one, the header passed to it.
 * The path functions walk the text by whole characters through ForEachCharacter, so a separator
 * byte inside a double-byte character is never taken for a real one. The tree code builds search
 * patterns and node names with them, and picks drives, order and images with the rest.
 */
#include "filepicker/PickerRules.h"

#include <algorithm>

namespace {

// The cast keeps bytes from 0x80 up positive where char is signed.
bool IsLead(const platform::ICodePage& codePage, char byte) {
  return codePage.IsLeadByte(static_cast<unsigned char>(byte));
}

// Calls visit(index) for the first byte of every character of the text.
template <class TVisit>
void ForEachCharacter(const std::string& text, const platform::ICodePage& codePage, TVisit visit) {
  std::size_t i = 0;
  while (i < text.size()) {
    visit(i);
    // A lead byte in the last position counts as one character, so the index cannot step past the
    // end. For the bytes 83 5C with 83 as a lead byte, only index 0 is visited and the 5C is never
    // seen as a backslash.
    i += IsLead(codePage, text[i]) && i + 1 < text.size() ? 2 : 1;
  }
}

// Folds a-z only and ignores the locale, so the node order does not vary with it.
unsigned char FoldAsciiUpper(char byte) {
  auto value = static_cast<unsigned char>(byte);
  return value >= 'a' && value <= 'z' ? static_cast<unsigned char>(value - 'a' + 'A') : value;
}

} // namespace

bool EndsInSeparator(const std::string& path, const platform::ICodePage& codePage) {
  bool ends = false;
  // Each character overwrites the result, so the last one decides; empty text leaves it false.
  ForEachCharacter(path, codePage,
                   [&](std::size_t i) { ends = path[i] == '\\' && i + 1 == path.size(); });
  return ends;
}

std::string AddBackslash(const std::string& path, const platform::ICodePage& codePage) {
  return EndsInSeparator(path, codePage) ? path : path + "\\";
}

std::string RemoveBackslash(const std::string& path, const platform::ICodePage& codePage) {
  return EndsInSeparator(path, codePage) ? path.substr(0, path.size() - 1) : path;
}

std::string LastPathComponent(const std::string& path, const platform::ICodePage& codePage) {
  std::size_t start = 0;
  // The last separator wins: for "C:\Docs\a.txt" start moves to 2, 3 and then 8, which leaves
  // "a.txt".
  ForEachCharacter(path, codePage, [&](std::size_t i) {
    if (path[i] == '\\' || path[i] == ':')
      start = i + 1;
  });
  return path.substr(start);
}

// The separator has to go first, or "C:\Docs\" would give an empty name. A bare root such as "C:\"
// still gives one, so drive nodes show their path instead.
std::string NodeDisplayName(const std::string& path, const platform::ICodePage& codePage) {
  return LastPathComponent(RemoveBackslash(path, codePage), codePage);
}

bool ContainsDriveA(const std::string& path, const platform::ICodePage& codePage) {
  bool found = false;
  ForEachCharacter(path, codePage,
                   [&](std::size_t i) { found = found || path.compare(i, 3, "A:\\") == 0; });
  return found;
}

int CountDrives(std::uint32_t driveMask) {
  int count = 0;
  for (int bit = 0; bit < 26; ++bit)
    if (driveMask & (1u << bit))
      ++count;
  return count;
}

std::string GetDriveString(const std::string& driveStrings, int index) {
  if (index < 0)
    return {};
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    // Each pass steps over one root and its NUL. With "C:\" NUL "D:\" NUL NUL, index 1 moves start
    // from 0 to 4; index 2 moves it on to 8, where the closing NUL means there is no such drive.
    std::size_t end = driveStrings.find('\0', start);
    if (end == std::string::npos)
      return {};
    start = end + 1;
    if (start >= driveStrings.size() || driveStrings[start] == '\0')
      return {};
  }
  if (start >= driveStrings.size())
    return {};
  // Without a final NUL the count becomes huge and substr cuts it at the end of the text.
  return driveStrings.substr(start, driveStrings.find('\0', start) - start);
}

TDriveType DriveTypeOf(unsigned systemDriveType) {
  switch (systemDriveType) {
  case 2:
    return TDriveType::Removable;
  case 3:
    return TDriveType::Fixed;
  default:
    return TDriveType::Other;
  }
}

bool ShouldAskShellAttributes(TDriveType type, const std::string& path,
                              const platform::ICodePage& codePage) {
  return (type == TDriveType::Removable || type == TDriveType::Fixed) &&
         !ContainsDriveA(path, codePage);
}

int CompareNodes(const std::string& path1, std::uint32_t attributes1, const std::string& path2,
                 std::uint32_t attributes2) {
  bool folder1 = (attributes1 & SfgaoFolder) != 0;
  bool folder2 = (attributes2 & SfgaoFolder) != 0;
  if (folder1 != folder2)
    return folder1 ? -1 : 1;
  std::size_t shorter = std::min(path1.size(), path2.size());
  for (std::size_t i = 0; i < shorter; ++i) {
    // Only the sign of the result matters to the sort. Paths that differ in ASCII case alone
    // compare equal.
    int difference = FoldAsciiUpper(path1[i]) - FoldAsciiUpper(path2[i]);
    if (difference != 0)
      return difference;
  }
  return static_cast<int>(path1.size()) - static_cast<int>(path2.size());
}

bool NodeHasChildren(std::uint32_t attributes, const std::function<bool()>& folderHoldsAFile) {
  if (attributes & SfgaoHasSubfolder)
    return true;
  return (attributes & SfgaoFolder) && folderHoldsAFile();
}

bool PassesAttributeMask(std::uint32_t attributes, std::uint32_t mask) {
  const std::uint32_t skipping =
      FileAttributeHidden | FileAttributeSystem | FileAttributeVolume | FileAttributeFolder;
  // A nonzero rest is a reason to skip. A hidden folder, 0x12, under the files-only mask 0x27
  // leaves 0x10 and is skipped; under 0x3F nothing is left and it passes.
  return (attributes & skipping & ~mask) == 0;
}

bool ClickHeader(TTreeHeader& header, int column, bool leftButton) {
  if (!leftButton)
    return false;
  // -1 means that no column was clicked yet. Later clicks keep the column and flip only the
  // direction.
  if (header.SortColumn == -1) {
    header.SortColumn = column;
    header.SortDirection = TSortDirection::Ascending;
  } else {
    header.SortDirection = header.SortDirection == TSortDirection::Ascending
                               ? TSortDirection::Descending
                               : TSortDirection::Ascending;
  }
  return true;
}

TNameColour NameColour(bool focusedCell, std::uint32_t attributes) {
  if (focusedCell)
    return TNameColour::HighlightText;
  if (attributes & SfgaoCompressed)
    return TNameColour::Blue;
  return TNameColour::WindowText;
}

int OverlayIndex(std::uint32_t attributes) {
  if (attributes & SfgaoShare)
    return 0;
  if (attributes & SfgaoLink)
    return 1;
  return -1;
}

TTextRect NameRect(const TTextRect& content, int textMargin) {
  return {content.Left + textMargin, content.Top, content.Right - textMargin - 1,
          content.Bottom - 1};
}

// The margin counts on both sides: a node 100 wide with margin 4 needs 92, too much for a
// rectangle of 91.
bool NameNeedsShortening(int nodeWidth, int margin, int rectWidth) {
  return nodeWidth - 2 * margin > rectWidth;
}

std::wstring ShortenName(const std::wstring& text, int width,
                         const std::function<int(const std::wstring&)>& measure) {
  const std::wstring ellipsis = L"...";
  if (text.empty() || width <= 0)
    return {};
  int ellipsisWidth = measure(ellipsis);
  if (width <= ellipsisWidth)
    return {};
  // Binary search for the prefix length. A prefix of low characters fits, starting with none, and
  // high stops one short of the whole text. With 5 pixels a character, eight characters and a
  // width of 32, it tries 4, 2 and 3 and settles on 3.
  std::size_t low = 0;
  std::size_t high = text.size() - 1;
  while (low < high) {
    // Rounding up makes middle greater than low; otherwise low = middle could repeat forever once
    // the two are neighbours.
    std::size_t middle = (low + high + 1) / 2;
    if (measure(text.substr(0, middle)) + ellipsisWidth <= width)
      low = middle;
    else
      high = middle - 1;
  }
  return text.substr(0, low) + ellipsis;
}
