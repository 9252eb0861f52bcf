#pragma once

// The plain rules of the files page: the stored text of the hidden-file list, the
// attribute command and where the file picker opens.

#include <optional>
#include <string>
#include <vector>

#include "platform/CodePage.h"

// Every entry followed by CR LF, the last one too; empty for an empty list.
std::string FileListText(const std::vector<std::string>& entries);

// The entries of a stored text: it ends at its first NUL; a line ends at CR LF, a lone
// CR or a lone LF; a last line without a break counts, a final break adds nothing.
std::vector<std::string> FileListEntries(const std::string& text);

// The attribute command for one path: the system's attrib.exe by its full path, then
// "+h +s" to hide or "-h -s" to unhide, then the path as one quoted argument that names
// exactly that entry. Final backslashes are dropped where the rest names the same
// folder (attrib finds no "C:\dir\"); after a root they stay, doubled, so that none
// escapes the closing quote ("D:\" is written "D:\\"). None where attrib would act on
// something else: an empty path; a "?" or "*" (wildcards); a double quote or a NUL
// (the argument would end early); a first "/", "+" or "-" (a switch: attrib then acts
// on the whole current folder); a last lead byte with no second byte (it would take the
// closing quote); and none without a system folder.
std::optional<std::string> AttribCommandLine(const std::string& systemFolder, bool clearAttributes,
                                             const std::string& path,
                                             const platform::ICodePage& codePage);

// The picker's Left: right of the main window, edge to edge, when it fits on the
// screen; otherwise the main window's Left less the main window's width.
int FilePickerLeft(int screenWidth, int mainLeft, int mainWidth, int pickerWidth);
