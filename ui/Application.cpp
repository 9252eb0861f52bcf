/*
 * Runs the program's message loop, shows failures in a box and finds the window a message box
 * should belong to. Run shows the main form and hands each message to DispatchLoopMessage until
 * Terminate is called or a quit message arrives. BeginModal and EndModal keep a stack of modal
 * windows, which MessageBoxOwner searches from the innermost outwards before it falls back to the
 * main form.
 */
#include "ui/Application.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>

#include "ui/Dialogs.h"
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
  // GetMessageW returns 0 for a quit message and -1 for an error; both end the loop.
  while (!FTerminated && ::GetMessageW(&msg, nullptr, 0, 0) > 0)
    DispatchLoopMessage(msg);
}

void TApplication::Terminate() {
  FTerminated = true;
  ::PostQuitMessage(0);
}

void TApplication::ShowException(const std::string& systemMessage) {
  ShowMessageBox(WithFullStop(SystemToWide(systemMessage)), Utf8ToWide(FTitle),
                 MB_OK | MB_ICONSTOP);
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

namespace {

bool TakesInput(HWND window) {
  return window && ::IsWindowVisible(window) && ::IsWindowEnabled(window);
}

} // namespace

void TApplication::BeginModal(HWND window) { FModalWindows.push_back(window); }

void TApplication::EndModal(HWND window) {
  // Searching from the back removes the latest entry when a window is listed twice. An unknown
  // window changes nothing.
  auto found = std::find(FModalWindows.rbegin(), FModalWindows.rend(), window);
  if (found != FModalWindows.rend())
    FModalWindows.erase(std::next(found).base());
}

HWND TApplication::MessageBoxOwner() const {
  for (auto it = FModalWindows.rbegin(); it != FModalWindows.rend(); ++it)
    if (TakesInput(*it))
      return *it;
  if (FMainForm && TakesInput(FMainForm->Handle()))
    return FMainForm->Handle();
  return nullptr;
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
  // "Error 5" gains a full stop because "5" (0x35) sorts after "." (0x2E); "Stop!" does not, as
  // "!" is 0x21.
  if (!message.empty() && message.back() > L'.')
    return message + L".";
  return message;
}

void ShowMessage(const std::string& utf8Text) {
  ShowMessageBox(Utf8ToWide(utf8Text), Utf8ToWide(Application.Title()), MB_OK);
}
