#pragma once

// The file picker's plain rules: paths, drives, node order, the sort state of its
// header, and how a node's name is coloured and shortened.

#include <cstdint>
#include <functional>
#include <string>

#include "filepicker/TreeModel.h"
#include "platform/CodePage.h"

// --- paths (8-bit text in the system code page) --------------------------------------

// True when the last byte is a backslash standing as a character of its own, not as
// the second byte of a double-byte character.
bool EndsInSeparator(const std::string& path, const platform::ICodePage& codePage);
std::string AddBackslash(const std::string& path, const platform::ICodePage& codePage);
std::string RemoveBackslash(const std::string& path, const platform::ICodePage& codePage);
// The text after the last backslash or colon of its own; the whole text without one.
std::string LastPathComponent(const std::string& path, const platform::ICodePage& codePage);
// The name a node below the drives shows: the last component, a final separator dropped.
std::string NodeDisplayName(const std::string& path, const platform::ICodePage& codePage);
// Whether the text holds "A:\" starting at a character of its own.
bool ContainsDriveA(const std::string& path, const platform::ICodePage& codePage);

// --- drives ---------------------------------------------------------------------------

// Drives A to Z in the system's drive mask; higher bits do not count.
int CountDrives(std::uint32_t driveMask);
// The index-th root in the system's drive strings ("C:\" NUL "D:\" NUL NUL); empty
// past the last.
std::string GetDriveString(const std::string& driveStrings, int index);

enum class TDriveType { Removable, Fixed, Other };
// The system's drive type numbers: 2 removable, 3 fixed.
TDriveType DriveTypeOf(unsigned systemDriveType);
// Only removable and fixed drives are asked for shell attributes, and never drive A.
bool ShouldAskShellAttributes(TDriveType type, const std::string& path,
                              const platform::ICodePage& codePage);

// --- nodes ----------------------------------------------------------------------------

constexpr std::uint32_t SfgaoHasSubfolder = 0x80000000u;
constexpr std::uint32_t SfgaoFolder = 0x20000000u;
constexpr std::uint32_t SfgaoCompressed = 0x04000000u;
constexpr std::uint32_t SfgaoShare = 0x00020000u;
constexpr std::uint32_t SfgaoLink = 0x00010000u;
// Every query asks for these bits.
constexpr std::uint32_t ShellAttributeMask = 0xF40F0000u;

// Folders first; then the paths byte by byte with a-z taken as A-Z; then the shorter.
int CompareNodes(const std::string& path1, std::uint32_t attributes1, const std::string& path2,
                 std::uint32_t attributes2);

// A subfolder, or a folder that holds a file. The folder is searched only when the
// attributes leave it open.
bool NodeHasChildren(std::uint32_t attributes, const std::function<bool()>& folderHoldsAFile);

// --- the directory search ---------------------------------------------------------------

constexpr std::uint32_t FileAttributeHidden = 0x02;
constexpr std::uint32_t FileAttributeSystem = 0x04;
constexpr std::uint32_t FileAttributeVolume = 0x08;
constexpr std::uint32_t FileAttributeFolder = 0x10;
// Every name: read-only, hidden, system, volume label, folder, archive.
constexpr std::uint32_t SearchEveryEntry = 0x3F;
// Files only: read-only, hidden, system, archive.
constexpr std::uint32_t SearchFilesOnly = 0x27;

// The search skips an entry that is hidden, system, a volume label or a folder when the
// mask lacks that bit; read-only and archive never make it skip.
bool PassesAttributeMask(std::uint32_t attributes, std::uint32_t mask);

// --- the header's sort state --------------------------------------------------------

// A left click on a column: the first one sorts ascending, each later one flips the
// direction. Returns whether the tree is to be sorted anew.
bool ClickHeader(TTreeHeader& header, int column, bool leftButton);

// --- painting ---------------------------------------------------------------------------

enum class TNameColour { HighlightText, Blue, WindowText };
TNameColour NameColour(bool focusedCell, std::uint32_t attributes);

// -1 for none; 0 the shared-item mark, 1 the shortcut arrow; shared wins.
int OverlayIndex(std::uint32_t attributes);

struct TTextRect {
  int Left, Top, Right, Bottom;
  int Width() const { return Right - Left; }
};
// The content rectangle less the text margin on both sides, one more pixel off the
// right and the bottom.
TTextRect NameRect(const TTextRect& content, int textMargin);

// Whether the name needs shortening: strictly wider than the rectangle.
bool NameNeedsShortening(int nodeWidth, int margin, int rectWidth);

// The longest prefix that fits with "..." after it, followed by "..."; empty when the
// width holds no more than "..."; never the whole text.
std::wstring ShortenName(const std::wstring& text, int width,
                         const std::function<int(const std::wstring&)>& measure);
