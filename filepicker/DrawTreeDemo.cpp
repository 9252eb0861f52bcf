/*
 * Builds the file picker's dialog, a tree of drives and folders above an OK button, and draws the
 * tree's names. The form owns the tree control and a shell tree that works on the control's model;
 * the control's events come back to the form, which asks the shell tree for texts and images and
 * does the measuring and painting itself. The control must exist before the shell tree, and both
 * before FormCreate adds the drives. System services come in through a platform object, so a
 * caller can supply its own.
 */
#include "filepicker/DrawTreeDemo.h"

#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Platform.h"
#include "ui/Text.h"

// These three are handed to the shell tree in the form's constructor.
TFilePathEvent OnHideFile;
TFilePathEvent OnUnhideFile;
TFilePathQuery OnIsFileHidden;

namespace {

// Ends 5 pixels above the button, which is placed at 274.
constexpr int TreeHeight = 269;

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

// Built on the first call and kept until the program ends, so pickers made this way share one set
// of services.
const TPickerPlatform& RealPlatform() {
  static platform::TWin32FileSystem files;
  static platform::TWin32ShellInfo shell;
  static platform::TWin32ScreenCursor cursor;
  static platform::TWin32CodePage codePage;
  static const TPickerPlatform system{files, shell, cursor, codePage};
  return system;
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
  // Reached for WindowText, and for a value that the switch does not name.
  return ::GetSysColor(COLOR_WINDOWTEXT);
}

// Stays 0 if the measuring call fails, as the size starts zeroed.
int WideTextWidth(HDC dc, const std::wstring& text) {
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

int SystemTextWidth(HDC dc, const std::string& text) {
  SIZE size{};
  ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// One line, vertically centred, clipped to the rectangle, characters as they are.
void DrawNodeText(HDC dc, const std::wstring& text, const TTextRect& r) {
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  RECT clip{r.Left, r.Top, r.Right, r.Bottom};
  UINT oldAlign = ::SetTextAlign(dc, TA_LEFT | TA_TOP);
  ::ExtTextOutW(dc, r.Left, (r.Top + r.Bottom - metrics.tmHeight) / 2, ETO_CLIPPED, &clip,
                text.c_str(), static_cast<UINT>(text.size()), nullptr);
  ::SetTextAlign(dc, oldAlign);
}

} // namespace

TDrawTreeForm::TDrawTreeForm(TForm& owner) : TDrawTreeForm(owner, RealPlatform()) {}

TDrawTreeForm::TDrawTreeForm(TForm& owner, const TPickerPlatform& system)
    : TForm(owner.Handle(), "", TBorderStyle::Sizeable, TPosition::Designed, 0, 0, 263, 300),
      FSystem(system) {
  SetFont(TrebuchetFont());
  // This size includes the frame, so the client width for the tree is read only afterwards.
  SetBounds(0, 0, 271, 330); // outer size
  RECT client;
  ::GetClientRect(FHandle, &client);
  VDT1 = std::make_unique<TVirtualDrawTree>(*this, 0, 0, client.right, TreeHeight);
  VDT1->SetHeader("文件路径", 217, 20);
  VDT1->Model.Indent = 20;
  VDT1->Model.DefaultNodeHeight = 32;
  VDT1->VerticalScrollIncrement = 32;
  BtnSelFiles = std::make_unique<TButton>(*this, "确定(&O)", 22, 274, 75, 25);
  BtnSelFiles->SetFont(SongTiFont());
  BtnSelFiles->ModalResult = mrOk;

  // Takes the control's model, so it has to be made after VDT1.
  FShellTree = std::make_unique<TShellTree>(
      VDT1->Model, FSystem, TPickerCallbacks{OnHideFile, OnUnhideFile, OnIsFileHidden});
  VDT1->OnDrawNode = [this](const TPaintInfo& info) { VDT1DrawNode(info); };
  VDT1->OnGetNodeWidth = [this](HDC canvas, TTreeNode& node, int column, int& width) {
    VDT1GetNodeWidth(canvas, node, column, width);
  };
  VDT1->OnGetImageIndex = [this](TTreeNode& node, TImageKind kind, int column, bool& ghosted,
                                 int& index) {
    VDT1GetImageIndex(node, kind, column, ghosted, index);
  };
  VDT1->OnHeaderClick = [this](int column, TMouseButton button) {
    FShellTree->HeaderClick(column, button == TMouseButton::Left);
  };
  OnShow = [this] { VDT1->SetFocus(); }; // the first control of the dialog
  // Comes last, since it uses both the shell tree and the control.
  FormCreate();
}

TDrawTreeForm::~TDrawTreeForm() {
  DoDestroy();
}

void TDrawTreeForm::FormCreate() {
  FShellTree->CreateDriveNodes();
  SystemImages = reinterpret_cast<HIMAGELIST>(FSystem.Shell.SmallImageList());
  VDT1->SetImages(SystemImages);
}

LRESULT TDrawTreeForm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The SetBounds call in the constructor can send WM_SIZE before the tree is made, hence the test
  // for VDT1.
  if (message == WM_SIZE && VDT1) // the tree keeps to the top, as wide as the client area
    VDT1->SetBounds(0, 0, LOWORD(lParam), TreeHeight);
  return TForm::WindowProc(message, wParam, lParam);
}

// Gives the width of the name plus a text margin on either side: 100 pixels of text with a margin
// of 4 make 108. Other columns keep the width the caller passed in.
void TDrawTreeForm::VDT1GetNodeWidth(HDC canvas, TTreeNode& node, int column, int& nodeWidth) {
  if (column != 0)
    return;
  const std::wstring& trueName = TShellTree::DataOf(node).TrueName; // drawn in its place
  // Each kind of text is measured with the call that matches its encoding, in the font selected
  // into the canvas.
  int width = trueName.empty() ? SystemTextWidth(canvas, FShellTree->NodeWidthText(node))
                               : WideTextWidth(canvas, trueName);
  nodeWidth = width + 2 * VDT1->Model.TextMargin;
}

void TDrawTreeForm::VDT1DrawNode(const TPaintInfo& info) {
  const TShellObjectData& data = TShellTree::DataOf(*info.Node);
  const TTreeModel& tree = VDT1->Model;
  // Both must match: another column of the focused row is not the focused cell.
  bool focusedCell = tree.FocusedNode() == info.Node && tree.FocusedColumn() == info.Column;
  ::SetTextColor(info.Canvas, ColourOf(NameColour(focusedCell, data.ShellAttributes)));
  ::SetBkMode(info.Canvas, TRANSPARENT);
  const RECT& content = info.ContentRect;
  // The content rectangle reduced by NameRect; its width decides below whether the name is
  // shortened, and it also clips the drawing.
  TTextRect r =
      NameRect({content.left, content.top, content.right, content.bottom}, tree.TextMargin);
  if (info.Column != 0)
    return;
  // An entry that its 8-bit name does not spell shows its own name: its short name,
  // which its path holds, would mean nothing to the user.
  std::wstring text = data.TrueName.empty() ? SystemToWide(data.DisplayName) : data.TrueName;
  // ShortenName gets a measuring function on the same canvas, so the shortened name is fitted in
  // the font it is drawn with.
  if (!text.empty() && NameNeedsShortening(info.NodeWidth, tree.Margin, r.Width()))
    text = ShortenName(text, r.Width(),
                       [&](const std::wstring& part) { return WideTextWidth(info.Canvas, part); });
  if (!text.empty())
    DrawNodeText(info.Canvas, text, r);
}

// Answers for column 0 alone; elsewhere the index stays as the caller set it, and the ghosted flag
// is not changed for any node.
void TDrawTreeForm::VDT1GetImageIndex(TTreeNode& node, TImageKind kind, int column, bool&,
                                      int& imageIndex) {
  if (column == 0)
    imageIndex = FShellTree->ImageIndex(node, kind);
}
