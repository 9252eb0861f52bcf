#pragma once

// The plain rules of the files page: the stored text of the hidden-file list, the
// attribute command and where the file picker opens.

#include <optional>
#include <string>
#include <vector>

// Every entry followed by CR LF, the last one too; empty for an empty list.
std::string FileListText(const std::vector<std::string>& entries);

// The entries of a stored text: it ends at its first NUL; a line ends at CR LF, a lone
// CR or a lone LF; a last line without a break counts, a final break adds nothing.
std::vector<std::string> FileListEntries(const std::string& text);

// "attrib +h +s "path"" to hide, "attrib -h -s "path"" to unhide. None for a path that
// could not stay one quoted argument (a double quote or a NUL in it): no Windows path
// holds either, and such a path would change what the command does.
std::optional<std::string> AttribCommandLine(bool clearAttributes, const std::string& path);

// The picker's Left: right of the main window, edge to edge, when it fits on the
// screen; otherwise the main window's Left less the main window's width.
int FilePickerLeft(int screenWidth, int mainLeft, int mainWidth, int pickerWidth);
