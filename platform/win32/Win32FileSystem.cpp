#include "platform/win32/Win32FileSystem.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include "platform/Holders.h"

namespace platform {

namespace {

std::wstring ToWide(const std::string& text) {
  if (text.empty())
    return {};
  int size =
      ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// The 8-bit text the system code page gives for the wide text (a substitute or a
// look-alike for a character it lacks), and whether that text reads back as the same
// wide text.
bool ToSystemExact(const std::wstring& wide, std::string& narrow) {
  narrow.clear();
  if (wide.empty())
    return true;
  const int length = static_cast<int>(wide.size());
  int size = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0)
    return false;
  narrow.resize(static_cast<std::size_t>(size));
  ::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, narrow.data(), size, nullptr, nullptr);
  return ToWide(narrow) == wide;
}

// Searched by the wide functions, so that an entry whose name the code page cannot spell
// is known as such and comes with the short name the volume keeps for it. The short name
// is kept as the search gives it: rebuilt from the 8-bit long name it would name nothing.
void CopyEntry(const WIN32_FIND_DATAW& found, TFoundEntry& entry) {
  entry.Attributes = found.dwFileAttributes;
  entry.NameIsExact = ToSystemExact(found.cFileName, entry.Name);
  entry.ShortName.clear();
  entry.WideName.clear();
  if (entry.NameIsExact)
    return;
  entry.WideName = found.cFileName;
  std::string shortName;
  if (ToSystemExact(found.cAlternateFileName, shortName))
    entry.ShortName = shortName;
}

class TWin32Search final : public IDirectorySearch {
public:
  explicit TWin32Search(HANDLE handle) : FHandle(handle) {}

  bool Next(TFoundEntry& entry) override {
    WIN32_FIND_DATAW found{};
    if (!::FindNextFileW(FHandle.Get(), &found))
      return false;
    CopyEntry(found, entry);
    return true;
  }

private:
  TFindHandle FHandle;
};

// Releases an item identifier list with the shell's allocator.
void FreeItems(PIDLIST_RELATIVE items) {
  if (!items)
    return;
  TComPointer<IMalloc> allocator;
  if (SUCCEEDED(::SHGetMalloc(allocator.Receive())) && allocator)
    allocator->Free(items);
}

// Parses a name against a shell folder: the requested bits that hold, or 0 when the shell
// cannot parse it (the variable would otherwise keep whatever the shell left in it).
std::uint32_t ParseAttributes(IShellFolder& folder, const std::string& name,
                              std::uint32_t requested) {
  std::wstring wide = ToWide(name);
  ULONG eaten = 0;
  PIDLIST_RELATIVE items = nullptr;
  ULONG attributes = requested;
  HRESULT parsed =
      folder.ParseDisplayName(nullptr, nullptr, wide.data(), &eaten, &items, &attributes);
  FreeItems(items);
  // Only the bits asked for, which not every shell keeps to.
  return SUCCEEDED(parsed) ? attributes & requested : 0;
}

class TWin32FolderAttributes final : public IFolderAttributes {
public:
  std::uint32_t Of(const std::string& name, std::uint32_t requested) override {
    return ParseAttributes(*FFolder, name, requested);
  }
  TComPointer<IShellFolder> FFolder;
};

} // namespace

std::unique_ptr<IDirectorySearch> TWin32FileSystem::FindFirst(const std::string& pattern,
                                                              TFoundEntry& first) {
  WIN32_FIND_DATAW found{};
  HANDLE handle = ::FindFirstFileW(ToWide(pattern).c_str(), &found);
  if (handle == INVALID_HANDLE_VALUE)
    return nullptr;
  CopyEntry(found, first);
  return std::make_unique<TWin32Search>(handle);
}

std::uint32_t TWin32FileSystem::LogicalDrives() {
  return ::GetLogicalDrives();
}

std::string TWin32FileSystem::LogicalDriveStrings() {
  DWORD size = ::GetLogicalDriveStringsA(0, nullptr);
  std::string strings(size, '\0');
  if (size > 0)
    ::GetLogicalDriveStringsA(size, strings.data());
  return strings;
}

unsigned TWin32FileSystem::DriveType(const std::string& path) {
  return ::GetDriveTypeA(path.c_str());
}

std::uint32_t TWin32ShellInfo::ShellAttributes(const std::string& path, std::uint32_t requested) {
  TComPointer<IShellFolder> desktop;
  if (FAILED(::SHGetDesktopFolder(desktop.Receive())) || !desktop)
    return 0;
  return ParseAttributes(*desktop, path, requested);
}

std::unique_ptr<IFolderAttributes> TWin32ShellInfo::BindFolder(const std::string& folder) {
  TComPointer<IShellFolder> desktop;
  if (FAILED(::SHGetDesktopFolder(desktop.Receive())) || !desktop)
    return nullptr;
  std::wstring wide = ToWide(folder);
  ULONG eaten = 0;
  PIDLIST_RELATIVE items = nullptr;
  if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, wide.data(), &eaten, &items, nullptr)) ||
      !items)
    return nullptr;
  auto attributes = std::make_unique<TWin32FolderAttributes>();
  HRESULT result = desktop->BindToObject(items, nullptr, IID_IShellFolder,
                                         reinterpret_cast<void**>(attributes->FFolder.Receive()));
  FreeItems(items);
  if (FAILED(result) || !attributes->FFolder)
    return nullptr;
  return attributes;
}

int TWin32ShellInfo::IconIndex(const std::string& path, unsigned flags) {
  SHFILEINFOA info{};
  if (::SHGetFileInfoA(path.c_str(), 0, &info, sizeof(info), flags) == 0)
    return -1;
  return info.iIcon;
}

std::uintptr_t TWin32ShellInfo::SmallImageList() {
  SHFILEINFOA info{};
  return static_cast<std::uintptr_t>(
      ::SHGetFileInfoA("", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

void TWin32ScreenCursor::SetHourGlass() {
  ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

void TWin32ScreenCursor::SetDefault() {
  ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
}

} // namespace platform
