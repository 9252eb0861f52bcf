/*
 * Builds the simple controls in two ways. Labels, check boxes, buttons and edits are system window
 * classes made by CreateChild, which report through HandleCommand or have their messages taken
 * first in SubclassProc. Panels, plain areas, group boxes and speed buttons are windows of the
 * toolkit made by CreateInside, and except for the plain area they draw themselves in Paint. Event
 * handlers are optional, so each is tested before it is called.
 */
#include "ui/StdControls.h"

#include <commctrl.h>

#include "ui/Form.h"
#include "ui/Text.h"

// --- panel and plain area ----------------------------------------------------

TPanel::TPanel(TContainer& parent, int left, int top, int width, int height) {
  CreateInside(parent, WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, left, top, width, height);
}

void TPanel::Paint(HDC dc, const RECT& client) {
  RECT edge = client;
  ::DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
}

TPlainArea::TPlainArea(TContainer& parent, int left, int top, int width, int height) {
  // Unlike the panel, this window is created without WS_VISIBLE and stays hidden until it is
  // shown, as a page control does with its active page.
  CreateInside(parent, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, left, top, width, height);
}

// --- label, check box, button, group box ----------------------------------------

TLabel::TLabel(TContainer& parent, const std::string& utf8Caption, int left, int top, int width,
               int height, bool wordWrap) {
  CreateChild(parent, L"STATIC", Utf8ToWide(utf8Caption),
              WS_VISIBLE | (wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP), 0, left, top, width, height);
}

TCheckBox::TCheckBox(TContainer& parent, const std::string& utf8Caption, int left, int top,
                     int width, int height) {
  CreateChild(parent, L"BUTTON", Utf8ToWide(utf8Caption),
              WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, left, top, width, height);
}

bool TCheckBox::Checked() const {
  return ::SendMessageW(FHandle, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked) {
  // Setting the state it already has raises no OnClick, so a handler that sets the same state
  // again does not call itself without end.
  if (checked == Checked())
    return;
  ::SendMessageW(FHandle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  // BM_SETCHECK sends no BN_CLICKED, so a change made by the program has to call the handler here.
  // A user's click arrives through HandleCommand instead.
  if (OnClick)
    OnClick();
}

void TCheckBox::HandleCommand(WORD code) {
  if (code == BN_CLICKED && OnClick)
    OnClick();
}

TButton::TButton(TContainer& parent, const std::string& utf8Caption, int left, int top, int width,
                 int height) {
  CreateChild(parent, L"BUTTON", Utf8ToWide(utf8Caption), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
              0, left, top, width, height);
}

void TButton::Click() {
  // The handler runs before ModalResult is read, so it can set this button's ModalResult to 0 to
  // keep the form open, or choose another result.
  if (OnClick)
    OnClick();
  // The result goes to the form at the top of the parent chain. When the top window is not a TForm
  // the cast gives null and nothing is set.
  if (ModalResult != 0)
    if (auto* form = dynamic_cast<TForm*>(FromHandle(::GetAncestor(FHandle, GA_ROOT))))
      form->ModalResult = ModalResult;
}

void TButton::HandleCommand(WORD code) {
  if (code == BN_CLICKED)
    Click();
}

LRESULT TButton::SubclassProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The button class itself answers only Space.
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    Click();
    return 0;
  }
  return DefaultProc(message, wParam, lParam);
}

TGroupBox::TGroupBox(TContainer& parent, int left, int top, int width, int height) {
  CreateInside(parent, WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, left, top, width, height);
}

void TGroupBox::Paint(HDC dc, const RECT& client) {
  RECT edge = client;
  edge.top += 6;
  ::DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
}

// --- edit ----------------------------------------------------------------------

TEdit::TEdit(TContainer& parent, int left, int top, int width, int height) {
  CreateChild(parent, L"EDIT", L"", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
              left, top, width, height);
}

std::string TEdit::GetText() const { return WideToSystem(TextW()); }

void TEdit::SetText(const std::string& text) { SetTextW(SystemToWide(text)); }

HBRUSH TEdit::HandleCtlColor(HDC dc) {
  return FColor == CLR_INVALID ? nullptr : TControl::HandleCtlColor(dc);
}

LRESULT TEdit::SubclassProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
  case WM_KEYUP:
  case WM_SYSKEYUP: {
    // Key presses with Alt held come as the SYS messages and reach the same two handlers.
    const TEditKeyEvent& handler =
        message == WM_KEYDOWN || message == WM_SYSKEYDOWN ? OnKeyDown : OnKeyUp;
    if (!handler)
      break;
    auto key = static_cast<std::uint16_t>(wParam);
    handler(key);
    if (key == 0)
      return 0;
    // The edit gets the key as the handler left it, so a handler can also replace one key by
    // another.
    return DefaultProc(message, key, lParam);
  }
  case WM_CHAR:
  case WM_SYSCHAR: {
    if (!OnKeyPress)
      break;
    // The handler sees only ASCII: a character from 0x80 up is shown to it as '?', while the edit
    // still receives the original one from wParam.
    char key = wParam < 0x80 ? static_cast<char>(wParam) : '?';
    OnKeyPress(key);
    if (key == '\0')
      return 0;
    break;
  }
  case WM_KILLFOCUS: {
    // Leaving means another control of the same window took the focus; a message box
    // or another program taking it is no exit, the focus comes back.
    LRESULT result = DefaultProc(message, wParam, lParam);
    HWND next = reinterpret_cast<HWND>(wParam);
    // A message box is a top-level window, hence its own root, so it fails this comparison. OnExit
    // runs after the default handling, when the edit has finished losing the focus.
    if (OnExit && next && ::GetAncestor(next, GA_ROOT) == ::GetAncestor(FHandle, GA_ROOT))
      OnExit();
    return result;
  }
  }
  return DefaultProc(message, wParam, lParam);
}

// --- speed button -----------------------------------------------------------------

TSpeedButton::TSpeedButton(TContainer& parent, int left, int top, int width, int height) {
  CreateInside(parent, WS_VISIBLE, 0, left, top, width, height);
  // The tooltip is a popup owned by the top-level window, so the system destroys it together with
  // that window.
  FToolTip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               ::GetAncestor(parent.Handle(), GA_ROOT), nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
}

void TSpeedButton::SetHint(const std::string& utf8Hint) {
  bool first = FHint.empty();
  FHint = utf8Hint;
  std::wstring text = Utf8ToWide(utf8Hint);
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  // TTF_IDISHWND says that uId is a window handle. TTF_SUBCLASS lets the tooltip watch that
  // window's mouse messages itself, so WindowProc need not relay them.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  // hwnd and uId together identify the tool, so an update must pass the same pair as the
  // registration did.
  tool.hwnd = ::GetParent(FHandle);
  tool.uId = reinterpret_cast<UINT_PTR>(FHandle);
  tool.lpszText = text.data();
  ::SendMessageW(FToolTip, first ? TTM_ADDTOOLW : TTM_UPDATETIPTEXTW, 0,
                 reinterpret_cast<LPARAM>(&tool));
}

void TSpeedButton::TrackMouse() {
  // A leave request is good for one WM_MOUSELEAVE only, so it is made anew each time the mouse
  // enters.
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, FHandle, 0};
  ::TrackMouseEvent(&track);
}

LRESULT TSpeedButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_MOUSEMOVE:
    // FHot limits the tracking request and the repaint to the first move after entering.
    if (!FHot) {
      FHot = true;
      TrackMouse();
      ::InvalidateRect(FHandle, nullptr, TRUE);
    }
    return 0;
  case WM_MOUSELEAVE:
    FHot = false;
    ::InvalidateRect(FHandle, nullptr, TRUE);
    return 0;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    // The capture brings the button-up message here even when the mouse has left the button by
    // then.
    FPressed = true;
    ::SetCapture(FHandle);
    ::InvalidateRect(FHandle, nullptr, TRUE);
    return 0; // no focus taken
  case WM_LBUTTONUP: {
    if (!FPressed)
      return 0;
    // The flag is cleared before the capture is released, because ReleaseCapture sends
    // WM_CAPTURECHANGED at once and that branch must not see a press still going on.
    FPressed = false;
    ::ReleaseCapture();
    ::InvalidateRect(FHandle, nullptr, TRUE);
    // Under capture the point may lie outside. Five pixels left of the button the low word is
    // 65531; as a short it is -5, so the rectangle test fails and the press ends without a click.
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT client;
    ::GetClientRect(FHandle, &client);
    if (::PtInRect(&client, at) && OnClick)
      OnClick();
    return 0;
  }
  // When something else takes the capture, the press is dropped without a click.
  case WM_CAPTURECHANGED:
    if (FPressed) {
      FPressed = false;
      ::InvalidateRect(FHandle, nullptr, TRUE);
    }
    return 0;
  }
  return TContainer::WindowProc(message, wParam, lParam);
}

void TSpeedButton::Paint(HDC dc, const RECT& client) {
  RECT area = client;
  if (FPressed)
    ::DrawEdge(dc, &area, BDR_SUNKENOUTER, BF_RECT);
  else if (FHot)
    ::DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
  RECT inner = client;
  // Moving the content by one pixel right and down makes the button look pushed in.
  if (FPressed)
    ::OffsetRect(&inner, 1, 1);
  if (Glyph) {
    // The glyph function gets the shifted area and the enabled state, and it replaces the caption
    // altogether.
    Glyph(dc, inner, ::IsWindowEnabled(FHandle) != FALSE);
    return;
  }
  std::wstring text = TextW();
  HGDIOBJ old = ::SelectObject(dc, FFontObject.Get());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, FFont.Color != CLR_INVALID ? FFont.Color : ::GetSysColor(COLOR_BTNTEXT));
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ::SelectObject(dc, old);
}
