/*
 * Declares a dialog that owns its controls and the capture boxes attached to them. Construction,
 * InitHotKeyBoxes and showing are separate steps, in that order.
 */
#pragma once

#include <memory>

#include "hotkeys/EditHotKeyBox.h"
#include "ui/Form.h"
#include "ui/StdControls.h"

class TIniFileMgr;

// The hot-key settings dialog "帮助": one capture field per global hot key, each
// change written to the settings store at once.
class TFrmHelp : public TForm {
public:
  TFrmHelp(TForm& owner, TIniFileMgr& settings);
  ~TFrmHelp() override;

  // Parents are declared before the controls placed on them, so destruction in reverse order
  // removes the children first.
  std::unique_ptr<TPanel> Panel1;
  std::unique_ptr<TButton> Button1;
  std::unique_ptr<TLabel> Label4;
  std::unique_ptr<TGroupBox> GroupBox1;
  std::unique_ptr<TLabel> Label1;
  std::unique_ptr<TLabel> Label2;
  std::unique_ptr<TLabel> Label3;
  std::unique_ptr<TEdit> edtHideSelf;
  std::unique_ptr<TEdit> edtHide;
  std::unique_ptr<TEdit> edtShow;
  // Each box refers to one of the edits above, so the boxes must stay declared after them.
  std::unique_ptr<TEditHotKeyBox> FHideSelfBox;
  std::unique_ptr<TEditHotKeyBox> FHideBox;
  std::unique_ptr<TEditHotKeyBox> FShowBox;

  void InitHotKeyBoxes();
  void FormShow();
  void AssignHideSelfKey(const std::string& AText, std::uint16_t AModifier, std::uint16_t AKey);
  void AssignHideKey(const std::string& AText, std::uint16_t AModifier, std::uint16_t AKey);
  void AssignShowKey(const std::string& AText, std::uint16_t AModifier, std::uint16_t AKey);
  void ClearHideSelfKey();
  void ClearHideKey();
  void ClearShowKey();

private:
  // Held by reference: the settings store must outlive the form.
  TIniFileMgr& FSettings;
};
