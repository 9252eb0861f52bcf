#include "ui/Application.h"

#include <commctrl.h>
#include <objbase.h>

#include "ui/Form.h"
#include "ui/Text.h"

TApplication Application;

void TApplication::Initialize() {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{sizeof(controls),
                                ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES |
                                    ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
}

void TApplication::Run(TForm& mainForm) {
  FMainForm = &mainForm;
  FTerminated = false;
  mainForm.Show();
  MSG msg;
  while (!FTerminated && ::GetMessageW(&msg, nullptr, 0, 0) > 0)
    DispatchLoopMessage(msg);
}

void TApplication::Terminate() {
  FTerminated = true;
  ::PostQuitMessage(0);
}

void TApplication::ShowException(const std::string& systemMessage) {
  std::wstring text = WithFullStop(SystemToWide(systemMessage));
  HWND owner = FMainForm && ::IsWindowVisible(FMainForm->Handle()) ? FMainForm->Handle() : nullptr;
  ::MessageBoxW(owner, text.c_str(), Utf8ToWide(FTitle).c_str(), MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException() {
  try {
    throw;
  } catch (const std::exception& failure) {
    ShowException(failure.what());
  } catch (...) {
    ShowException("Unknown failure");
  }
}

void DispatchLoopMessage(MSG& msg) {
  // Only these: Escape, Enter and the rest must reach the controls themselves.
  bool navigation = (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) || msg.message == WM_SYSCHAR;
  if (navigation && msg.hwnd) {
    HWND root = ::GetAncestor(msg.hwnd, GA_ROOT);
    if (root && ::IsDialogMessageW(root, &msg))
      return;
  }
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
}

std::wstring WithFullStop(const std::wstring& message) {
  if (!message.empty() && message.back() > L'.')
    return message + L".";
  return message;
}

void ShowMessage(const std::string& utf8Text) {
  TForm* main = Application.MainForm();
  HWND owner = main && ::IsWindowVisible(main->Handle()) ? main->Handle() : nullptr;
  ::MessageBoxW(owner, Utf8ToWide(utf8Text).c_str(), Utf8ToWide(Application.Title()).c_str(),
                MB_OK);
}
