/*
 * Runs message boxes as modal windows of the program. MessageBoxW gives no handle of its box to
 * the caller, so a thread-local record and a CBT hook catch the box while it is created, report it
 * to Application and hand it to the preparation. ConfirmDlg uses that preparation to subclass a
 * Yes/No box before it is initialized, so that cancelling answers No.
 */
#include "ui/Dialogs.h"

#include <commctrl.h>

#include "ui/Application.h"

namespace {

// The box a ShowMessageBox call is about to make, caught as it is created.
struct TBoxCreation {
  HHOOK Hook = nullptr;
  HWND Box = nullptr;
  const std::function<void(HWND)>* Prepare = nullptr;
};

// A hook procedure gets no user data, so it finds its call's record here.
thread_local TBoxCreation* PendingBox = nullptr;

bool IsMessageBoxWindow(HWND window, const CREATESTRUCTW& create) {
  if (create.style & WS_CHILD)
    return false;
  wchar_t className[16] = {};
  ::GetClassNameW(window, className, 16);
  return wcscmp(className, L"#32770") == 0;
}

LRESULT CALLBACK CatchBoxCreation(int code, WPARAM wParam, LPARAM lParam) {
  TBoxCreation* pending = PendingBox;
  if (!pending)
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  HHOOK hook = pending->Hook;
  if (code == HCBT_CREATEWND) {
    auto window = reinterpret_cast<HWND>(wParam);
    if (IsMessageBoxWindow(window, *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs)) {
      ::UnhookWindowsHookEx(hook); // only the box itself
      // Null tells ShowMessageBox that the hook is already gone; if no box was made, it removes
      // the hook itself.
      pending->Hook = nullptr;
      PendingBox = nullptr;
      pending->Box = window;
      Application.BeginModal(window);
      if (pending->Prepare && *pending->Prepare)
        (*pending->Prepare)(window);
      // Zero lets the creation go on.
      return 0;
    }
  }
  return ::CallNextHookEx(hook, code, wParam, lParam);
}

// A Yes/No message box has no cancel button, so Windows ignores Escape and greys the
// close box (Wine closes it all the same); the question wants both to mean No.
LRESULT CALLBACK CancelMeansNo(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    ::EndDialog(box, IDNO);
    return 0;
  }
  if (message == WM_INITDIALOG) {
    // The box's own initialization greys the close item, so enabling it has to come after.
    LRESULT result = ::DefSubclassProc(box, message, wParam, lParam);
    ::EnableMenuItem(::GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    return result;
  }
  if (message == WM_NCDESTROY)
    ::RemoveWindowSubclass(box, CancelMeansNo, 0);
  return ::DefSubclassProc(box, message, wParam, lParam);
}

} // namespace

int ShowMessageBox(const std::wstring& text, const std::wstring& caption, UINT flags,
                   const std::function<void(HWND box)>& prepare) {
  HWND owner = Application.MessageBoxOwner();
  TBoxCreation creation;
  creation.Prepare = &prepare;
  // The record of an enclosing call, if one still waits for its box, is put back at the end.
  TBoxCreation* outer = PendingBox;
  PendingBox = &creation;
  creation.Hook = ::SetWindowsHookExW(WH_CBT, CatchBoxCreation, nullptr, ::GetCurrentThreadId());
  int answer = ::MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
  if (creation.Hook)
    ::UnhookWindowsHookEx(creation.Hook);
  PendingBox = outer;
  if (creation.Box)
    Application.EndModal(creation.Box);
  return answer;
}

int ConfirmDlg(const std::wstring& text) {
  int answer = ShowMessageBox(text, L"Confirm", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1,
                              [](HWND box) { ::SetWindowSubclass(box, CancelMeansNo, 0, 0); });
  return answer == IDYES ? mrYes : mrNo;
}
