/*
 * Gives top-level windows their show, close and modal behaviour. The constructor makes the window
 * hidden, and Show places it at its first use. ShowModal disables the owner and dispatches
 * messages until ModalResult is set, which WM_CLOSE does with mrCancel unless OnClose refuses;
 * otherwise closing ends the program for the main form and hides other forms. WindowProc also
 * remembers which child had the focus and gives it back on activation.
 */
#include "ui/Form.h"

#include "ui/Application.h"
#include "ui/Text.h"

namespace {

DWORD StyleOf(TBorderStyle border) {
  const DWORD common = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  switch (border) {
  case TBorderStyle::Dialog:
    return common | DS_MODALFRAME;
  case TBorderStyle::Sizeable:
    return common | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  case TBorderStyle::ToolWindow:
    break;
  }
  return common;
}

DWORD ExStyleOf(TBorderStyle border) {
  switch (border) {
  case TBorderStyle::ToolWindow:
    return WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
  case TBorderStyle::Dialog:
    return WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  case TBorderStyle::Sizeable:
    break;
  }
  return WS_EX_CONTROLPARENT;
}

} // namespace

TForm::TForm(HWND owner, const std::string& utf8Caption, TBorderStyle border, TPosition position,
             int left, int top, int clientWidth, int clientHeight)
    : FPosition(position), FOwner(owner) {
  // The sizes given are those of the client area. With a frame of 8 at the sides and below and 31
  // above, a client of 300 by 200 becomes (-8, -31, 308, 208), a window of 316 by 239.
  RECT frame{0, 0, clientWidth, clientHeight};
  ::AdjustWindowRectEx(&frame, StyleOf(border), FALSE, ExStyleOf(border));
  CreateOwnWindow(owner, Utf8ToWide(utf8Caption), StyleOf(border), ExStyleOf(border), left, top,
                  frame.right - frame.left, frame.bottom - frame.top);
  if (border == TBorderStyle::Dialog)
    return; // a dialog frame shows no caption icon
  HICON icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  if (icon) {
    ::SendMessageW(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ::SendMessageW(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
}

TForm::~TForm() {
  // A derived class's members are gone by now; a handler that needs them requires an earlier
  // DoDestroy, and this call then does nothing.
  DoDestroy();
  if (Application.MainForm() == this)
    Application.SetMainForm(nullptr);
}

void TForm::DoDestroy() {
  if (FDestroyed)
    return;
  // Set before the handler runs, so that a call from inside it does not run it twice.
  FDestroyed = true;
  if (OnDestroy)
    RunGuarded(OnDestroy);
}

void TForm::SetClientSize(int width, int height) {
  RECT frame{0, 0, width, height};
  ::AdjustWindowRectEx(&frame, ::GetWindowLongW(FHandle, GWL_STYLE), FALSE,
                       ::GetWindowLongW(FHandle, GWL_EXSTYLE));
  ::SetWindowPos(FHandle, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::PlaceOnFirstShow() {
  if (FPlaced)
    return;
  // Later shows leave the form where the user has moved it.
  FPlaced = true;
  if (FPosition != TPosition::ScreenCenter)
    return;
  RECT bounds;
  ::GetWindowRect(FHandle, &bounds);
  int width = bounds.right - bounds.left;
  int height = bounds.bottom - bounds.top;
  int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  ::SetWindowPos(FHandle, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Show() {
  PlaceOnFirstShow();
  if (::IsWindowEnabled(FHandle)) {
    ::ShowWindow(FHandle, SW_SHOW);
    ::SetForegroundWindow(FHandle);
  } else {
    // A modal window of this form runs: shown without activation, the form comes back
    // behind it, and the modal window keeps the keyboard.
    ::ShowWindow(FHandle, SW_SHOWNA);
  }
  if (OnShow)
    RunGuarded(OnShow);
}

void TForm::Hide() { ::ShowWindow(FHandle, SW_HIDE); }

void TForm::Close() { ::SendMessageW(FHandle, WM_CLOSE, 0, 0); }

namespace {

// Keeps the owner disabled for as long as a modal loop runs, and the form among the
// modal windows; afterwards the owner is as it was before.
class TModalState {
public:
  // EnableWindow returns nonzero if the window was already disabled. An owner disabled by an outer
  // modal loop therefore counts as not enabled and stays disabled afterwards; a null owner gives
  // false.
  TModalState(HWND form, HWND owner)
      : FForm(form), FOwner(owner), FOwnerWasEnabled(owner && !::EnableWindow(owner, FALSE)) {
    Application.BeginModal(form);
  }
  ~TModalState() {
    Application.EndModal(FForm);
    if (FOwnerWasEnabled)
      ::EnableWindow(FOwner, TRUE);
  }
  TModalState(const TModalState&) = delete;
  TModalState& operator=(const TModalState&) = delete;

private:
  HWND FForm;
  HWND FOwner;
  bool FOwnerWasEnabled;
};

} // namespace

int TForm::ShowModal() {
  MSG msg{};
  bool quit = false;
  {
    TModalState modal(FHandle, FOwner);
    FModal = true;
    // Cleared before Show, so that a result set by OnShow counts and the loop ends before its
    // first message.
    ModalResult = mrNone;
    Show();
    while (ModalResult == mrNone) {
      if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
        quit = true;
        break;
      }
      DispatchLoopMessage(msg);
    }
    FModal = false;
  }
  // The owner is enabled again before the form goes, so that it takes the activation.
  Hide();
  if (FOwner && ::IsWindowVisible(FOwner) && ::IsWindowEnabled(FOwner))
    ::SetForegroundWindow(FOwner);
  // This loop took WM_QUIT off the queue, so it is posted again, with its exit code, for the loop
  // outside.
  if (quit)
    ::PostQuitMessage(static_cast<int>(msg.wParam));
  return ModalResult;
}

LRESULT TForm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    TCloseAction action = TCloseAction::Hide;
    if (OnClose)
      OnClose(action); // a failure here leaves the form open
    if (action == TCloseAction::None)
      return 0;
    // Modal comes first: even a main form shown modally only ends its loop, and ShowModal hides
    // it.
    if (FModal)
      ModalResult = mrCancel;
    else if (Application.MainForm() == this)
      Application.Terminate();
    else
      Hide();
    return 0;
  }
  if (message == WM_ACTIVATE) {
    if (LOWORD(wParam) == WA_INACTIVE) {
      HWND focus = ::GetFocus();
      if (focus && ::IsChild(FHandle, focus))
        FLastFocus = focus;
      return 0;
    }
    // The child may have been destroyed or hidden meanwhile, and its handle may even belong to
    // another window now.
    if (FLastFocus && ::IsWindow(FLastFocus) && ::IsWindowVisible(FLastFocus) &&
        ::IsChild(FHandle, FLastFocus)) {
      ::SetFocus(FLastFocus);
      return 0;
    }
  }
  return TContainer::WindowProc(message, wParam, lParam);
}
