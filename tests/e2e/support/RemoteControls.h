#pragma once

// Reading the windows of another process from outside. Plain window facts come from
// the window manager; the texts and rects of list views and tabs live in the other
// process, so the messages that ask for them carry a buffer allocated there.

#include <windows.h>

#include <string>
#include <vector>

namespace kve2e {

// SendMessage that gives up after a few seconds instead of hanging on a stuck program.
LRESULT SendBounded(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// The text the control itself reports (WM_GETTEXT): for another process's edit or
// tooltip the window manager's own copy of the text is not what it shows.
std::wstring ControlText(HWND control);

std::wstring ClassNameOf(HWND window);
RECT RectInParent(HWND window);
DWORD ProcessOf(HWND window);

// Direct children of the class, top to bottom, then left to right.
std::vector<HWND> ChildrenOfClass(HWND parent, const wchar_t* className);
// Every descendant of the class, in the order the window manager enumerates them.
std::vector<HWND> DescendantsOfClass(HWND root, const wchar_t* className);
// The first descendant of the class that shows the text; 0 when there is none.
HWND FindDescendant(HWND root, const wchar_t* className, const std::wstring& text);
// The top-level windows of the process with the class (all classes when null).
std::vector<HWND> TopLevelWindowsOf(DWORD processId, const wchar_t* className = nullptr);

// A block of memory in another process, freed with this object.
class TRemoteBuffer {
public:
  TRemoteBuffer(HANDLE process, size_t size);
  ~TRemoteBuffer();
  TRemoteBuffer(const TRemoteBuffer&) = delete;
  TRemoteBuffer& operator=(const TRemoteBuffer&) = delete;

  bool Valid() const { return FAddress != nullptr; }
  // The address as the other process sees it, at an offset into the block.
  LPARAM At(size_t offset = 0) const;
  void Write(const void* data, size_t size, size_t offset = 0);
  void Read(void* data, size_t size, size_t offset = 0) const;

private:
  HANDLE FProcess;
  void* FAddress;
};

// A report-style list view of another process.
class TRemoteListView {
public:
  TRemoteListView(HWND list, HANDLE process) : FList(list), FProcess(process) {}
  HWND Handle() const { return FList; }
  int Count() const;
  int ColumnCount() const;
  int ColumnWidth(int column) const;
  std::wstring Text(int row, int column) const;
  // The first row whose column shows the text; -1 when none does.
  int FindRow(int column, const std::wstring& text) const;
  RECT RowRect(int row) const; // the whole row, in the list's client area
  bool Checked(int row) const;
  // Every row's text in the column, for failure messages.
  std::wstring Describe(int column) const;

private:
  HWND FList;
  HANDLE FProcess;
};

// A tab control of another process.
class TRemoteTabControl {
public:
  TRemoteTabControl(HWND tabs, HANDLE process) : FTabs(tabs), FProcess(process) {}
  HWND Handle() const { return FTabs; }
  int Count() const;
  int Selected() const;
  std::wstring Caption(int index) const;
  RECT TabRect(int index) const; // in the tab control's client area

private:
  HWND FTabs;
  HANDLE FProcess;
};

// A header control of another process.
class TRemoteHeader {
public:
  TRemoteHeader(HWND header, HANDLE process) : FHeader(header), FProcess(process) {}
  HWND Handle() const { return FHeader; }
  RECT ItemRect(int index) const; // in the header's client area
  int Format(int index) const;    // HDF_ flags: HDF_SORTUP, HDF_SORTDOWN and the rest

private:
  HWND FHeader;
  HANDLE FProcess;
};

// The entries of another process's list box, in order.
std::vector<std::wstring> ListBoxItems(HWND list);
// For failure messages: the entries quoted, in brackets.
std::string Describe(const std::vector<std::wstring>& entries);

} // namespace kve2e
