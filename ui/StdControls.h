#pragma once

#include "ui/Control.h"

// A plain area with a raised edge that holds other controls.
class TPanel : public TContainer {
public:
  TPanel(TContainer& parent, int left, int top, int width, int height);

protected:
  void Paint(HDC dc, const RECT& client) override;
};

// A page of a page control, or any plain area without an edge.
class TPlainArea : public TContainer {
public:
  TPlainArea(TContainer& parent, int left, int top, int width, int height);
};

class TLabel : public TControl {
public:
  TLabel(TContainer& parent, const std::string& utf8Caption, int left, int top, int width,
         int height, bool wordWrap = false);
};

class TCheckBox : public TControl {
public:
  TCheckBox(TContainer& parent, const std::string& utf8Caption, int left, int top, int width,
            int height);
  bool Checked() const;
  void SetChecked(bool checked);
  TNotifyEvent OnClick; // after the state changed

  void HandleCommand(WORD code) override;
};

// A push button, pressed by a click, by Space or Enter while it has the focus, and by
// its accelerator.
class TButton : public TControl {
public:
  TButton(TContainer& parent, const std::string& utf8Caption, int left, int top, int width,
          int height);
  TNotifyEvent OnClick;
  int ModalResult = 0; // closes a modal form with this result when pressed

  void Click();
  void HandleCommand(WORD code) override;

protected:
  LRESULT SubclassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class TGroupBox : public TContainer {
public:
  TGroupBox(TContainer& parent, int left, int top, int width, int height);

protected:
  void Paint(HDC dc, const RECT& client) override;
};

// A key event of an edit: setting the key to 0 (the character to NUL) keeps it from the
// edit.
using TEditKeyEvent = std::function<void(std::uint16_t& key)>;
using TEditCharEvent = std::function<void(char& key)>;

// A one-line edit field whose key events can be taken over.
class TEdit : public TControl {
public:
  TEdit(TContainer& parent, int left, int top, int width, int height);

  TEditKeyEvent OnKeyDown;
  TEditCharEvent OnKeyPress;
  TEditKeyEvent OnKeyUp;
  TNotifyEvent OnExit; // the keyboard focus left the field

  // Text in the system code page.
  std::string GetText() const;
  void SetText(const std::string& text);

  HBRUSH HandleCtlColor(HDC dc) override;

protected:
  LRESULT SubclassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A flat button that shows a picture or a caption and a hint, and never takes the focus.
class TSpeedButton : public TContainer {
public:
  using TGlyph = std::function<void(HDC dc, const RECT& area, bool enabled)>;
  TSpeedButton(TContainer& parent, int left, int top, int width, int height);

  TNotifyEvent OnClick;
  TGlyph Glyph; // draws the picture; the caption is drawn when there is none
  void SetHint(const std::string& utf8Hint);
  const std::string& Hint() const { return FHint; }

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;

private:
  void TrackMouse();
  std::string FHint;
  HWND FToolTip = nullptr;
  bool FHot = false;
  bool FPressed = false;
};
