/*
 * Finds windows of other processes and reads their controls from the driver. The enumeration
 * callbacks fill a search struct that travels through their LPARAM. Messages to controls go
 * through SendBounded, whose time limit keeps a program that hangs from blocking the driver for
 * good. The common controls' messages that take a pointer need an address in the control's own
 * process, so a TRemoteBuffer is written there, passed along and read back. The system carries
 * WM_GETTEXT and the list box messages across itself, so those use local buffers.
 */
#include "RemoteControls.h"

#include <commctrl.h>

#include <algorithm>

#include "WinTestSupport.h"

namespace kve2e {

namespace {

const UINT ReplyTimeoutMs = 5000;
const int TextCapacity = 1024; // characters

struct TChildSearch {
  const wchar_t* ClassName;
  HWND Parent; // only direct children when set
  std::vector<HWND> Found;
};

// A null class name matches every window.
bool HasClass(HWND window, const wchar_t* className) {
  return !className || ClassNameOf(window) == className;
}

// EnumChildWindows visits the whole subtree, so direct children are picked out by comparing
// parents. TRUE keeps the enumeration going.
BOOL CALLBACK CollectChild(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TChildSearch*>(data);
  if ((!search->Parent || ::GetParent(window) == search->Parent) &&
      HasClass(window, search->ClassName))
    search->Found.push_back(window);
  return TRUE;
}

struct TTopLevelSearch {
  DWORD Process;
  const wchar_t* ClassName;
  std::vector<HWND> Found;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TTopLevelSearch*>(data);
  if (ProcessOf(window) == search->Process && HasClass(window, search->ClassName))
    search->Found.push_back(window);
  return TRUE;
}

// A control may answer with pszText pointing at its own copy of the text instead of
// filling the buffer it was given, so the text is read where the pointer now points.
// Read a character at a time: a block read could run past the end of its heap.
std::wstring ReadRemoteText(HANDLE process, const wchar_t* remoteText) {
  std::wstring text;
  // A null pointer gives an empty text, and a text without a terminator is cut at 1024 characters.
  // When a read fails, the part read so far is kept with the marker after it.
  for (int i = 0; remoteText && i < TextCapacity; ++i) {
    wchar_t c = 0;
    if (!::ReadProcessMemory(process, remoteText + i, &c, sizeof(c), nullptr))
      return text + L"<unreadable>";
    if (c == 0)
      break;
    text += c;
  }
  return text;
}

// A rect the control writes into the message's buffer, which starts as given.
RECT AskRect(HWND control, HANDLE process, UINT message, WPARAM wParam, RECT rect = {}) {
  TRemoteBuffer buffer(process, sizeof(RECT));
  // LVM_GETITEMRECT reads the wanted part of the row from the rect's left field, so the rect has
  // to be in place before the message goes out.
  buffer.Write(&rect, sizeof(rect));
  SendBounded(control, message, wParam, buffer.At());
  buffer.Read(&rect, sizeof(rect));
  return rect;
}

} // namespace

// The result starts at 0, so a window that is gone or does not answer within 5 seconds reads as 0,
// which callers cannot tell from a real 0.
LRESULT SendBounded(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, ReplyTimeoutMs, &result);
  return static_cast<LRESULT>(result);
}

// GetWindowText does not fetch the text of a control in another process, but WM_GETTEXT does. The
// text is cut at 1023 characters, as the capacity includes the null.
std::wstring ControlText(HWND control) {
  wchar_t buffer[TextCapacity] = {};
  SendBounded(control, WM_GETTEXT, TextCapacity, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

std::wstring ClassNameOf(HWND window) {
  wchar_t name[256] = {};
  ::GetClassNameW(window, name, 256);
  return name;
}

// The rect is mapped as two points, its top left and bottom right corners, from the screen to the
// parent's client area.
RECT RectInParent(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

DWORD ProcessOf(HWND window) {
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  return process;
}

// The result is in reading order, whereas the enumeration follows the z-order. Windows with top
// and left at (5, 60), (30, 0) and (5, 10) come out as (5, 10), (5, 60), (30, 0).
std::vector<HWND> ChildrenOfClass(HWND parent, const wchar_t* className) {
  TChildSearch search{className, parent, {}};
  ::EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&search));
  std::sort(search.Found.begin(), search.Found.end(), [](HWND a, HWND b) {
    RECT ra = RectInParent(a), rb = RectInParent(b);
    return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
  });
  return search.Found;
}

// No parent is set, so windows at any depth count; they stay in enumeration order, unlike those of
// ChildrenOfClass.
std::vector<HWND> DescendantsOfClass(HWND root, const wchar_t* className) {
  TChildSearch search{className, nullptr, {}};
  ::EnumChildWindows(root, CollectChild, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// The whole text must match, with the ampersand of an access key. The first match wins.
HWND FindDescendant(HWND root, const wchar_t* className, const std::wstring& text) {
  for (HWND window : DescendantsOfClass(root, className))
    if (ControlText(window) == text)
      return window;
  return nullptr;
}

std::vector<HWND> TopLevelWindowsOf(DWORD processId, const wchar_t* className) {
  TTopLevelSearch search{processId, className, {}};
  ::EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// --- remote buffer ------------------------------------------------------------------

TRemoteBuffer::TRemoteBuffer(HANDLE process, size_t size)
    : FProcess(process),
      FAddress(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
}

// MEM_RELEASE frees the whole block and requires the size 0. The process handle is borrowed, so it
// has to stay open for as long as the buffer lives.
TRemoteBuffer::~TRemoteBuffer() {
  if (FAddress)
    ::VirtualFreeEx(FProcess, FAddress, 0, MEM_RELEASE);
}

// The address is valid in the other process; here it may be passed on but not dereferenced.
LPARAM TRemoteBuffer::At(size_t offset) const {
  return reinterpret_cast<LPARAM>(static_cast<char*>(FAddress) + offset);
}

void TRemoteBuffer::Write(const void* data, size_t size, size_t offset) {
  ::WriteProcessMemory(FProcess, reinterpret_cast<void*>(At(offset)), data, size, nullptr);
}

void TRemoteBuffer::Read(void* data, size_t size, size_t offset) const {
  ::ReadProcessMemory(FProcess, reinterpret_cast<void*>(At(offset)), data, size, nullptr);
}

// --- list view ----------------------------------------------------------------------

int TRemoteListView::Count() const {
  return static_cast<int>(SendBounded(FList, LVM_GETITEMCOUNT));
}

int TRemoteListView::ColumnCount() const {
  // A list view has no message for its number of columns, so its header is asked; without a header
  // the count is 0.
  auto header = reinterpret_cast<HWND>(SendBounded(FList, LVM_GETHEADER));
  return header ? static_cast<int>(SendBounded(header, HDM_GETITEMCOUNT)) : 0;
}

int TRemoteListView::ColumnWidth(int column) const {
  return static_cast<int>(SendBounded(FList, LVM_GETCOLUMNWIDTH, column));
}

std::wstring TRemoteListView::Text(int row, int column) const {
  // One block holds the struct and, right behind it, room for the text. The control reads the
  // struct as it lies in memory, so both processes must agree on its layout and pointer size.
  TRemoteBuffer buffer(FProcess, sizeof(LVITEMW) + TextCapacity * sizeof(wchar_t));
  if (!buffer.Valid())
    return L"<no memory in the other process>";
  LVITEMW item{};
  item.iSubItem = column;
  // The control follows this pointer, so it is an address in the control's process.
  item.pszText = reinterpret_cast<LPWSTR>(buffer.At(sizeof(LVITEMW)));
  item.cchTextMax = TextCapacity;
  buffer.Write(&item, sizeof(item));
  buffer.Write(L"", sizeof(wchar_t), sizeof(LVITEMW));
  SendBounded(FList, LVM_GETITEMTEXTW, row, buffer.At());
  buffer.Read(&item, sizeof(item));
  return ReadRemoteText(FProcess, item.pszText);
}

// Gives the first row whose text matches exactly, or -1. Each row costs a remote allocation and
// several calls.
int TRemoteListView::FindRow(int column, const std::wstring& text) const {
  int count = Count();
  for (int row = 0; row < count; ++row)
    if (Text(row, column) == text)
      return row;
  return -1;
}

RECT TRemoteListView::RowRect(int row) const {
  return AskRect(FList, FProcess, LVM_GETITEMRECT, row, RECT{LVIR_BOUNDS, 0, 0, 0});
}

bool TRemoteListView::Checked(int row) const {
  auto state = static_cast<UINT>(SendBounded(FList, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
  // The state image's number lies in bits 12 to 15: 0x2000 gives 2, while 0x1000 gives 1, the
  // empty box.
  return (state & LVIS_STATEIMAGEMASK) >> 12 == 2; // image 2 is the ticked box
}

std::wstring TRemoteListView::Describe(int column) const {
  std::wstring rows;
  int count = Count();
  for (int row = 0; row < count; ++row)
    rows += (row ? L", \"" : L"\"") + Text(row, column) + L"\"";
  return L"[" + rows + L"]";
}

// --- tab control --------------------------------------------------------------------

int TRemoteTabControl::Count() const {
  return static_cast<int>(SendBounded(FTabs, TCM_GETITEMCOUNT));
}

// -1 when no tab is selected.
int TRemoteTabControl::Selected() const {
  return static_cast<int>(SendBounded(FTabs, TCM_GETCURSEL));
}

std::wstring TRemoteTabControl::Caption(int index) const {
  TRemoteBuffer buffer(FProcess, sizeof(TCITEMW) + TextCapacity * sizeof(wchar_t));
  if (!buffer.Valid())
    return L"<no memory in the other process>";
  TCITEMW item{};
  // Unlike LVM_GETITEMTEXT, this message fills in just the fields that the mask names.
  item.mask = TCIF_TEXT;
  item.pszText = reinterpret_cast<LPWSTR>(buffer.At(sizeof(TCITEMW)));
  item.cchTextMax = TextCapacity;
  buffer.Write(&item, sizeof(item));
  buffer.Write(L"", sizeof(wchar_t), sizeof(TCITEMW));
  SendBounded(FTabs, TCM_GETITEMW, index, buffer.At());
  buffer.Read(&item, sizeof(item));
  return ReadRemoteText(FProcess, item.pszText);
}

RECT TRemoteTabControl::TabRect(int index) const {
  return AskRect(FTabs, FProcess, TCM_GETITEMRECT, index);
}

// --- header -------------------------------------------------------------------------

RECT TRemoteHeader::ItemRect(int index) const {
  return AskRect(FHeader, FProcess, HDM_GETITEMRECT, index);
}

int TRemoteHeader::Format(int index) const {
  TRemoteBuffer buffer(FProcess, sizeof(HDITEMW));
  HDITEMW item{};
  item.mask = HDI_FORMAT;
  buffer.Write(&item, sizeof(item));
  SendBounded(FHeader, HDM_GETITEMW, index, buffer.At());
  buffer.Read(&item, sizeof(item));
  // A set of HDF_ flags, so test single bits; it stays 0 when the header does not answer.
  return item.fmt;
}

// --- list box -----------------------------------------------------------------------

// The window manager carries LB_GETTEXT's text across processes itself.
std::vector<std::wstring> ListBoxItems(HWND list) {
  std::vector<std::wstring> entries;
  // LB_ERR is -1, so a failed count gives an empty list.
  auto count = SendBounded(list, LB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    auto length = SendBounded(list, LB_GETTEXTLEN, static_cast<WPARAM>(i));
    // The length leaves out the null that LB_GETTEXT writes: "abc" needs 4 characters and is cut
    // back to 3 below. An error length of -1 counts as 0.
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    SendBounded(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    entries.push_back(text);
  }
  return entries;
}

std::string Describe(const std::vector<std::wstring>& entries) {
  std::wstring text;
  // The quotes make the text non-empty after the first entry, even an empty one, so the commas
  // come out right; no entries give [].
  for (const std::wstring& entry : entries)
    text += (text.empty() ? L"\"" : L", \"") + entry + L"\"";
  return kvtest::Utf8(L"[" + text + L"]");
}

} // namespace kve2e
