#include "hotkeys/Unit2.h"

#include "settings/uIniFileMgr.h"
#include "ui/Application.h"

#include <utility>

namespace {

const char* const Section = "system";

// The two settings that hold one global hot key, and the key it has when unset.
struct THotKeySettings {
  const char* Modifier;
  const char* Key;
  std::int32_t DefaultKey;
};

constexpr THotKeySettings HideSelfSettings{"HideAllHelp", "HideAllWord", 'X'};
constexpr THotKeySettings HideSettings{"HideHelp", "HideWord", 'H'};
constexpr THotKeySettings ShowSettings{"ShowHelp", "ShowWord", 'R'};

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

// Only the low 16 bits of a stored value are a hot-key code.
std::uint16_t HotKeyCode(std::int32_t stored) {
  return static_cast<std::uint16_t>(stored);
}

std::string StoredHotKeyText(const THotKeySettings& settings) {
  std::int32_t modifier = IniFileMgr->ReadInteger(Section, settings.Modifier, AltKeyCode);
  std::int32_t key = IniFileMgr->ReadInteger(Section, settings.Key, settings.DefaultKey);
  return THotKeyBox::HotKeyText(HotKeyCode(modifier), HotKeyCode(key));
}

// Modifier first: a refused write leaves the key as it was.
void StoreHotKey(const THotKeySettings& settings, std::int32_t modifier, std::int32_t key) {
  IniFileMgr->WriteInteger(Section, settings.Modifier, modifier);
  IniFileMgr->WriteInteger(Section, settings.Key, key);
}

std::unique_ptr<THotKeyBox> MakeHotKeyBox(TEdit& edit, THotKeyAssignedEvent onAssigned,
                                          THotKeyClearedEvent onCleared) {
  auto box = std::make_unique<THotKeyBox>(edit, ShowMessage);
  box->FOnAssigned = std::move(onAssigned);
  box->FOnCleared = std::move(onCleared);
  return box;
}

} // namespace

TFrmHelp::TFrmHelp(TForm& owner)
    : TForm(owner.Handle(), "帮助", TBorderStyle::Dialog, TPosition::Designed, 549, 302, 267, 173) {
  SetFont(TFontSpec{});

  // Created in tab order: the three edits, then the button.
  Panel1 = std::make_unique<TPanel>(*this, 0, 0, 267, 141);
  Button1 = std::make_unique<TButton>(*this, "确定(&O)", 95, 143, 75, 25);
  Button1->SetFont(SansSerifFont());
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

  OnShow = [this] {
    FormShow();
    edtHideSelf->SetFocus();
  };
}

TFrmHelp::~TFrmHelp() = default;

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
  edtHideSelf->SetText(StoredHotKeyText(HideSelfSettings));
  edtHide->SetText(StoredHotKeyText(HideSettings));
  edtShow->SetText(StoredHotKeyText(ShowSettings));
}

void TFrmHelp::AssignHideSelfKey(const std::string& AText, std::uint16_t AModifier,
                                 std::uint16_t AKey) {
  edtHideSelf->SetText(AText);
  StoreHotKey(HideSelfSettings, AModifier, AKey);
}

void TFrmHelp::AssignHideKey(const std::string& AText, std::uint16_t AModifier,
                             std::uint16_t AKey) {
  edtHide->SetText(AText);
  StoreHotKey(HideSettings, AModifier, AKey);
}

void TFrmHelp::AssignShowKey(const std::string& AText, std::uint16_t AModifier,
                             std::uint16_t AKey) {
  edtShow->SetText(AText);
  StoreHotKey(ShowSettings, AModifier, AKey);
}

void TFrmHelp::ClearHideSelfKey() {
  edtHideSelf->SetText("");
  StoreHotKey(HideSelfSettings, 0, 0);
}

void TFrmHelp::ClearHideKey() {
  edtHide->SetText("");
  StoreHotKey(HideSettings, 0, 0);
}

void TFrmHelp::ClearShowKey() {
  edtShow->SetText("");
  StoreHotKey(ShowSettings, 0, 0);
}
