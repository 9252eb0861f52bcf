#include "filepicker/DrawTreeDemo.h"

#include <shellapi.h>
#include <shlobj.h>

#include "ui/Text.h"

TFilePathEvent OnHideFile;
TFilePathEvent OnUnhideFile;
TFilePathQuery OnIsFileHidden;

namespace {

constexpr int Margin = 4;
constexpr int TextMargin = 4;

TFontSpec SongTiFont() {
  TFontSpec font;
  font.Face = L"\x5B8B\x4F53"; // 宋体
  font.Height = -13;
  font.Charset = GB2312_CHARSET;
  return font;
}

TFontSpec TrebuchetFont() {
  TFontSpec font;
  font.Face = L"Trebuchet MS";
  font.Height = -13;
  return font;
}

// Closes a directory search however the reading ends.
class TFindHandle {
public:
  explicit TFindHandle(HANDLE handle) : FHandle(handle) {}
  ~TFindHandle() {
    if (Valid())
      ::FindClose(FHandle);
  }
  TFindHandle(const TFindHandle&) = delete;
  TFindHandle& operator=(const TFindHandle&) = delete;
  bool Valid() const { return FHandle != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return FHandle; }

private:
  HANDLE FHandle;
};

// The hourglass while a folder is read; the default cursor afterwards, whatever was
// there before.
class THourGlass {
public:
  THourGlass() { ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT)); }
  ~THourGlass() { ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW)); }
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;
};

TDriveType DriveTypeOf(const std::string& path) {
  switch (::GetDriveTypeA(path.c_str())) {
  case DRIVE_REMOVABLE:
    return TDriveType::Removable;
  case DRIVE_FIXED:
    return TDriveType::Fixed;
  default:
    return TDriveType::Other;
  }
}

// Does the search find an entry that a mask of allowed attributes lets through?
bool Passes(const WIN32_FIND_DATAA& found, DWORD allowed) {
  const DWORD skipping =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | 0x08 /* volume */ | FILE_ATTRIBUTE_DIRECTORY;
  return (found.dwFileAttributes & skipping & ~allowed) == 0;
}

COLORREF ColourOf(TNameColour colour) {
  switch (colour) {
  case TNameColour::HighlightText:
    return ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  case TNameColour::Blue:
    return RGB(0, 0, 255);
  case TNameColour::WindowText:
    break;
  }
  return ::GetSysColor(COLOR_WINDOWTEXT);
}

int WideTextWidth(HDC dc, const std::wstring& text) {
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

} // namespace

std::uint32_t GetShellAttributes(const std::string& path) {
  IShellFolder* desktop = nullptr;
  if (FAILED(::SHGetDesktopFolder(&desktop)) || !desktop)
    return 0;
  std::wstring widePath = SystemToWide(path);
  ULONG eaten = 0;
  PIDLIST_RELATIVE items = nullptr;
  ULONG attributes = ShellAttributeMask;
  HRESULT parsed =
      desktop->ParseDisplayName(nullptr, nullptr, widePath.data(), &eaten, &items, &attributes);
  if (items)
    ::CoTaskMemFree(items);
  desktop->Release();
  // A path the shell cannot parse has no known attributes, not the bits asked for.
  // and only the bits asked for, which not every shell keeps to.
  return SUCCEEDED(parsed) ? attributes & ShellAttributeMask : 0;
}

bool HasChildren(const std::string& folder, const platform::ICodePage& codePage) {
  WIN32_FIND_DATAA found{};
  TFindHandle search(::FindFirstFileA((AddBackslash(folder, codePage) + "*.*").c_str(), &found));
  if (!search.Valid())
    return false;
  const DWORD allowed = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                        FILE_ATTRIBUTE_ARCHIVE;
  do {
    if (Passes(found, allowed))
      return true;
  } while (::FindNextFileA(search.Get(), &found));
  return false;
}

int GetIconIndex(const std::string& path, unsigned flags) {
  SHFILEINFOA info{};
  if (::SHGetFileInfoA(path.c_str(), 0, &info, sizeof(info), flags) == 0)
    return -1;
  return info.iIcon;
}

void GetIconIndices(const std::string& path, int& openIndex, int& closedIndex) {
  closedIndex = GetIconIndex(path, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  openIndex = GetIconIndex(path, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON);
}

TDrawTreeForm::TDrawTreeForm(TForm& owner)
    : TForm(owner.Handle(), "", TBorderStyle::Dialog, TPosition::Designed, 0, 0, 263, 300) {
  SetFont(TrebuchetFont());
  SetBounds(0, 0, 271, 330); // outer size
  RECT client;
  ::GetClientRect(FHandle, &client);
  Header = std::make_unique<THeader>(*this, 0, 0, client.right, 20);
  Header->AddColumn("文件路径", 217);
  VDT1 = std::make_unique<TCheckTree>(*this, 0, 20, client.right, 269 - 20, 20);
  VDT1->SetFont(TFontSpec{}); // names in the default 8-point font
  VDT1->NameRight = Header->ColumnRight(0);
  BtnSelFiles = std::make_unique<TButton>(*this, "确定(&O)", 22, 274, 75, 25);
  BtnSelFiles->SetFont(SongTiFont());
  BtnSelFiles->ModalResult = mrOk;

  VDT1->OnInitNode = [this](TTreeNode& node, TNodeInit& init) { VDT1InitNode(node, init); };
  VDT1->OnInitChildren = [this](TTreeNode& node) { VDT1InitChildren(node); };
  VDT1->OnCompareNodes = [this](const TTreeNode& a, const TTreeNode& b) {
    return VDT1CompareNodes(a, b);
  };
  VDT1->OnChecked = [this](TTreeNode& node) { VDT1Checked(node); };
  VDT1->OnGetText = [](const TTreeNode& node) { return SystemToWide(DataOf(node).DisplayName); };
  VDT1->OnGetImageIndex = [this](const TTreeNode& node, bool expanded) {
    return VDT1GetImageIndex(node, expanded);
  };
  VDT1->OnDrawNode = [this](HDC dc, const TTreeNode& node, const RECT& content) {
    VDT1DrawNode(dc, node, content);
  };
  Header->OnColumnLeftClick = [this](int column) { VDT1HeaderClick(column, true); };
  FormCreate();
}

TDrawTreeForm::~TDrawTreeForm() {
  DoDestroy();
}

TShellObjectData& TDrawTreeForm::DataOf(const TTreeNode& node) {
  return static_cast<TShellObjectData&>(*node.Data);
}

void TDrawTreeForm::FormCreate() {
  DWORD size = ::GetLogicalDriveStringsA(0, nullptr);
  FDriveStrings.assign(size, '\0');
  if (size > 0)
    ::GetLogicalDriveStringsA(size, FDriveStrings.data());
  SHFILEINFOA info{};
  SystemImages = reinterpret_cast<HIMAGELIST>(
      ::SHGetFileInfoA("", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  VDT1->SetImageList(SystemImages);
  // Each drive node is bound to its drive when it is made, so that a sort cannot
  // move a drive string to another node.
  int drives = CountDrives(::GetLogicalDrives());
  for (int i = 0; i < drives; ++i) {
    auto data = std::make_unique<TShellObjectData>();
    data->Path = GetDriveString(i);
    data->DisplayName = data->Path;
    VDT1->AddChild(nullptr, std::move(data));
  }
}

std::string TDrawTreeForm::GetDriveString(int index) const {
  return ::GetDriveString(FDriveStrings, index);
}

void TDrawTreeForm::VDT1InitNode(TTreeNode& node, TNodeInit& init) {
  TShellObjectData& data = DataOf(node);
  if (!node.Parent) {
    GetIconIndices(data.Path, data.OpenIconIndex, data.ClosedIconIndex);
  } else {
    init.HasCheckBox = true;
    data.DisplayName = NodeDisplayName(data.Path, FCodePage);
    init.Checked = OnIsFileHidden && OnIsFileHidden(data.Path); // no hide call follows
  }
  if (ShouldAskShellAttributes(DriveTypeOf(data.Path), data.Path, FCodePage))
    data.ShellAttributes = GetShellAttributes(data.Path);
  init.HasChildren =
      NodeHasChildren(data.ShellAttributes, [&] { return HasChildren(data.Path, FCodePage); });
  if (data.ClosedIconIndex != -1)
    init.OverlayImage = OverlayIndex(data.ShellAttributes) + 1;
}

void TDrawTreeForm::VDT1InitChildren(TTreeNode& node) {
  const std::string folder = AddBackslash(DataOf(node).Path, FCodePage);
  WIN32_FIND_DATAA found{};
  TFindHandle search(::FindFirstFileA((folder + "*.*").c_str(), &found));
  if (!search.Valid())
    return; // no children; the cursor stays as it is
  THourGlass hourGlass;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..")
      continue;
    auto data = std::make_unique<TShellObjectData>();
    data->Path = folder + name;
    data->ShellAttributes = GetShellAttributes(data->Path);
    GetIconIndices(data->Path, data->OpenIconIndex, data->ClosedIconIndex);
    VDT1->AddChild(&node, std::move(data));
  } while (::FindNextFileA(search.Get(), &found));
  if (!VDT1->Children(&node).empty())
    VDT1->SortChildren(&node, FSort.Direction == TSortDirection::Descending);
}

int TDrawTreeForm::VDT1CompareNodes(const TTreeNode& node1, const TTreeNode& node2) const {
  const TShellObjectData& a = DataOf(node1);
  const TShellObjectData& b = DataOf(node2);
  return CompareNodes(a.Path, a.ShellAttributes, b.Path, b.ShellAttributes);
}

void TDrawTreeForm::VDT1HeaderClick(int column, bool leftButton) {
  if (column != 0 || !ClickHeader(FSort, column, leftButton))
    return;
  bool descending = FSort.Direction == TSortDirection::Descending;
  VDT1->SortTree(descending);
  Header->SetSortGlyph(0, descending ? THeader::TGlyph::Down : THeader::TGlyph::Up);
}

void TDrawTreeForm::VDT1Checked(TTreeNode& node) {
  const std::string& path = DataOf(node).Path;
  if (node.Checked) {
    if (OnHideFile)
      OnHideFile(path);
  } else if (OnUnhideFile) {
    OnUnhideFile(path);
  }
}

int TDrawTreeForm::VDT1GetNodeWidth(HDC dc, const TTreeNode& node) const {
  const TShellObjectData& data = DataOf(node);
  std::string text = node.Parent ? NodeDisplayName(data.Path, FCodePage) : data.Path;
  SIZE size{};
  ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx + 2 * TextMargin;
}

void TDrawTreeForm::VDT1DrawNode(HDC dc, const TTreeNode& node, const RECT& content) {
  const TShellObjectData& data = DataOf(node);
  HGDIOBJ oldFont = ::SelectObject(
      dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(VDT1->Handle(), WM_GETFONT, 0, 0)));
  ::SetTextColor(dc, ColourOf(NameColour(VDT1->FocusedNode() == &node, data.ShellAttributes)));
  ::SetBkMode(dc, TRANSPARENT);
  TTextRect r = NameRect({content.left, content.top, content.right, content.bottom}, TextMargin);
  std::wstring text = SystemToWide(data.DisplayName);
  if (!text.empty() && NameNeedsShortening(VDT1GetNodeWidth(dc, node), Margin, r.Width()))
    text =
        ShortenName(text, r.Width(), [dc](const std::wstring& t) { return WideTextWidth(dc, t); });
  if (!text.empty()) {
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    RECT clip{r.Left, r.Top, r.Right, r.Bottom};
    UINT oldAlign = ::SetTextAlign(dc, TA_LEFT | TA_TOP);
    ::ExtTextOutW(dc, r.Left, (r.Top + r.Bottom - metrics.tmHeight) / 2, ETO_CLIPPED, &clip,
                  text.c_str(), static_cast<UINT>(text.size()), nullptr);
    ::SetTextAlign(dc, oldAlign);
  }
  ::SelectObject(dc, oldFont);
}

int TDrawTreeForm::VDT1GetImageIndex(const TTreeNode& node, bool expanded) const {
  const TShellObjectData& data = DataOf(node);
  return expanded ? data.OpenIconIndex : data.ClosedIconIndex;
}
