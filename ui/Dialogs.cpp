#include "ui/Dialogs.h"

#include <windows.h>

#include <commctrl.h>

namespace {

// A Yes/No message box has no cancel button, so Windows ignores Escape and greys the
// close box (Wine closes it all the same); the question wants both to mean No.
LRESULT CALLBACK CancelMeansNo(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    ::EndDialog(box, IDNO);
    return 0;
  }
  if (message == WM_NCDESTROY)
    ::RemoveWindowSubclass(box, CancelMeansNo, 0);
  return ::DefSubclassProc(box, message, wParam, lParam);
}

thread_local HHOOK BoxHook = nullptr;

LRESULT CALLBACK WatchBoxCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    auto box = reinterpret_cast<HWND>(wParam);
    ::SetWindowSubclass(box, CancelMeansNo, 0, 0);
    ::EnableMenuItem(::GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    ::UnhookWindowsHookEx(BoxHook); // only the box itself
    BoxHook = nullptr;
    return 0;
  }
  return ::CallNextHookEx(BoxHook, code, wParam, lParam);
}

} // namespace

int ConfirmDlg(const std::wstring& text) {
  HWND owner = ::GetActiveWindow(); // the window the question comes from stays disabled
  BoxHook = ::SetWindowsHookExW(WH_CBT, WatchBoxCreation, nullptr, ::GetCurrentThreadId());
  int answer =
      ::MessageBoxW(owner, text.c_str(), L"Confirm", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1);
  if (BoxHook) {
    ::UnhookWindowsHookEx(BoxHook);
    BoxHook = nullptr;
  }
  return answer == IDYES ? mrYes : mrNo;
}
