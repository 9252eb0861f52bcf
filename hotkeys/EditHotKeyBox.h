#pragma once

// The capture box over an edit field of the toolkit.

#include <utility>

#include "hotkeys/uHotKeyBox.h"
#include "ui/StdControls.h"

// What the capture box needs of an edit, given by a toolkit edit.
class TEditOfHotKeyBox final : public IHotKeyEdit {
public:
  explicit TEditOfHotKeyBox(TEdit& edit) : FEdit(edit) {}

  std::string GetText() const override { return FEdit.GetText(); }
  void SetText(const std::string& text) override { FEdit.SetText(text); }
  std::int32_t GetTag() const override { return FEdit.Tag; }
  void SetTag(std::int32_t tag) override { FEdit.Tag = tag; }
  bool GetVisible() const override { return FEdit.Visible(); }
  void SetKeyHandlers(TKeyEvent onKeyDown, TKeyPressEvent onKeyPress, TKeyEvent onKeyUp) override;

private:
  TEdit& FEdit;
};

// The edit's side comes first, so that it exists when the box takes the edit's keys.
struct TEditSide {
  TEditOfHotKeyBox Edit;
};

// A capture box over a toolkit edit; the edit stays owned by its form.
class TEditHotKeyBox : private TEditSide, public THotKeyBox {
public:
  TEditHotKeyBox(TEdit& edit, TShowMessage showMessage)
      : TEditSide{TEditOfHotKeyBox(edit)}, THotKeyBox(TEditSide::Edit, std::move(showMessage)) {}
};
