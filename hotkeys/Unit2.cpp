/*
 * Builds a fixed-layout dialog whose three edits record hot keys. The constructor creates the
 * controls but no capture boxes, so InitHotKeyBoxes must run afterwards to attach them. A finished
 * capture or a clear then comes back through the box's callback to the matching Assign or Clear
 * method, which updates the edit and the settings. Showing the form loads all three edits from the
 * settings again.
 */
#include "hotkeys/Unit2.h"

#include <utility>

#include "hotkeys/GlobalHotKeys.h"
#include "ui/Application.h"

namespace {

// "进入隐藏文件方法：", 29 blanks, then the way in through the Run box.
const char* const HiddenFileHint = "进入隐藏文件方法："
                                   "                             "
                                   "点击“开始”—“运行”—输入文件路径，按回车即可 ";

TFontSpec SongTiFont() {
  TFontSpec font;
  font.Face = L"\x5B8B\x4F53"; // 宋体
  font.Height = -12;
  font.Charset = GB2312_CHARSET;
  return font;
}

TFontSpec SansSerifFont() {
  TFontSpec font;
  font.Charset = ANSI_CHARSET;
  return font;
}

// The text is empty unless the stored pair has a known modifier and a letter or digit: 18 and 72
// give "Alt + H", while a cleared 0 and 0 gives a blank edit.
std::string StoredHotKeyText(TIniFileMgr& settings, const TGlobalHotKey& hotKey) {
  TStoredHotKey stored = ReadGlobalHotKey(settings, hotKey);
  return THotKeyBox::HotKeyText(stored.ModifierCode(), stored.KeyCode());
}

// The box takes over the edit's keys on construction and keeps a reference to the edit, so the
// edit must outlive it. Setting the callbacks afterwards is early enough, as they are called only
// from key events.
std::unique_ptr<TEditHotKeyBox> MakeHotKeyBox(TEdit& edit, THotKeyAssignedEvent onAssigned,
                                              THotKeyClearedEvent onCleared) {
  auto box = std::make_unique<TEditHotKeyBox>(edit, ShowMessage);
  box->FOnAssigned = std::move(onAssigned);
  box->FOnCleared = std::move(onCleared);
  return box;
}

} // namespace

TFrmHelp::TFrmHelp(TForm& owner, TIniFileMgr& settings)
    : TForm(owner.Handle(), "帮助", TBorderStyle::Dialog, TPosition::Designed, 549, 302, 267, 173),
      FSettings(settings) {
  SetFont(TFontSpec{});

  // Created in tab order: the three edits, then the button.
  Panel1 = std::make_unique<TPanel>(*this, 0, 0, 267, 141);
  Button1 = std::make_unique<TButton>(*this, "确定(&O)", 95, 143, 75, 25);
  Button1->SetFont(SansSerifFont());
  // Each captured key is already stored by the time this button is pressed, so it needs a result
  // but no save handler.
  Button1->ModalResult = mrOk;

  Label4 = std::make_unique<TLabel>(*Panel1, HiddenFileHint, 4, 3, 264, 36, true);
  Label4->SetFont(SongTiFont());
  GroupBox1 = std::make_unique<TGroupBox>(*Panel1, 1, 41, 265, 99);

  Label1 = std::make_unique<TLabel>(*GroupBox1, "隐藏/还原软件本身", 8, 17, 102, 12);
  Label1->SetFont(SongTiFont());
  Label2 = std::make_unique<TLabel>(*GroupBox1, "隐藏选中软件", 8, 46, 100, 13);
  Label2->SetFont(SansSerifFont());
  Label3 = std::make_unique<TLabel>(*GroupBox1, "还原选中软件", 8, 74, 96, 13);
  Label3->SetFont(SansSerifFont());

  edtHideSelf = std::make_unique<TEdit>(*GroupBox1, 125, 13, 121, 21);
  edtHide = std::make_unique<TEdit>(*GroupBox1, 125, 44, 121, 21);
  edtShow = std::make_unique<TEdit>(*GroupBox1, 125, 70, 121, 21);

  // The texts are loaded on showing and not in the constructor, so a form that is kept and shown
  // again picks up the settings as they are then.
  OnShow = [this] {
    FormShow();
    edtHideSelf->SetFocus();
  };
}

TFrmHelp::~TFrmHelp() = default;

// Until this has run the box pointers are null and the edits record nothing. The callbacks capture
// this form, which owns the boxes and so outlives them.
void TFrmHelp::InitHotKeyBoxes() {
  FHideSelfBox = MakeHotKeyBox(
      *edtHideSelf,
      [this](const std::string& text, std::uint16_t modifier, std::uint16_t key) {
        AssignHideSelfKey(text, modifier, key);
      },
      [this] { ClearHideSelfKey(); });
  FHideBox = MakeHotKeyBox(
      *edtHide,
      [this](const std::string& text, std::uint16_t modifier, std::uint16_t key) {
        AssignHideKey(text, modifier, key);
      },
      [this] { ClearHideKey(); });
  FShowBox = MakeHotKeyBox(
      *edtShow,
      [this](const std::string& text, std::uint16_t modifier, std::uint16_t key) {
        AssignShowKey(text, modifier, key);
      },
      [this] { ClearShowKey(); });
}

void TFrmHelp::FormShow() {
  edtHideSelf->SetText(StoredHotKeyText(FSettings, HideSelfHotKey));
  edtHide->SetText(StoredHotKeyText(FSettings, HideHotKey));
  edtShow->SetText(StoredHotKeyText(FSettings, ShowHotKey));
}

// When the box calls this, AText is the edit's own text and AModifier comes from its Tag. The pair
// is stored here but not registered.
void TFrmHelp::AssignHideSelfKey(const std::string& AText, std::uint16_t AModifier,
                                 std::uint16_t AKey) {
  edtHideSelf->SetText(AText);
  WriteGlobalHotKey(FSettings, HideSelfHotKey, AModifier, AKey);
}

void TFrmHelp::AssignHideKey(const std::string& AText, std::uint16_t AModifier,
                             std::uint16_t AKey) {
  edtHide->SetText(AText);
  WriteGlobalHotKey(FSettings, HideHotKey, AModifier, AKey);
}

void TFrmHelp::AssignShowKey(const std::string& AText, std::uint16_t AModifier,
                             std::uint16_t AKey) {
  edtShow->SetText(AText);
  WriteGlobalHotKey(FSettings, ShowHotKey, AModifier, AKey);
}

// Zeros are written instead of removing the settings, because a missing setting would read as its
// default and bring back Alt + X.
void TFrmHelp::ClearHideSelfKey() {
  edtHideSelf->SetText("");
  WriteGlobalHotKey(FSettings, HideSelfHotKey, 0, 0);
}

void TFrmHelp::ClearHideKey() {
  edtHide->SetText("");
  WriteGlobalHotKey(FSettings, HideHotKey, 0, 0);
}

void TFrmHelp::ClearShowKey() {
  edtShow->SetText("");
  WriteGlobalHotKey(FSettings, ShowHotKey, 0, 0);
}
