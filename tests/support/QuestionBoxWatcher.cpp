#include "QuestionBoxWatcher.h"

#include "WinTestSupport.h"

namespace kvtest {

namespace {

bool IsStatic(HWND window) {
  wchar_t className[64] = {};
  ::GetClassNameW(window, className, 64);
  return _wcsicmp(className, L"Static") == 0;
}

TSeenQuestion Look(HWND box) {
  TSeenQuestion seen;
  seen.Caption = WindowText(box);
  seen.HasYes = ::GetDlgItem(box, IDYES) != nullptr;
  seen.HasNo = ::GetDlgItem(box, IDNO) != nullptr;
  for (int id : {IDYES, IDNO, IDOK, IDCANCEL}) {
    HWND button = ::GetDlgItem(box, id);
    if (button && (::GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      seen.DefaultButton = id;
  }
  for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!IsStatic(child))
      continue;
    if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
      seen.HasIcon = true;
    else if (!WindowText(child).empty())
      seen.Text = WindowText(child);
  }
  return seen;
}

} // namespace

TQuestionBoxWatcher::TQuestionBoxWatcher(TAnswer answer)
    : FAnswer(answer), FThread([this] { Watch(); }) {}

TQuestionBoxWatcher::~TQuestionBoxWatcher() {
  FStop = true;
  FThread.join();
}

std::vector<TSeenQuestion> TQuestionBoxWatcher::Seen() {
  std::lock_guard<std::mutex> lock(FLock);
  return FSeen;
}

void TQuestionBoxWatcher::Answer(HWND box) {
  switch (FAnswer) {
  case TAnswer::Yes:
  case TAnswer::No: {
    int id = FAnswer == TAnswer::Yes ? IDYES : IDNO;
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
    break;
  }
  case TAnswer::Escape: {
    // To the control with the focus, so that the box's own loop sees the key.
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(box, nullptr), &info);
    HWND target = info.hwndFocus ? info.hwndFocus : box;
    ::PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 1);
    ::PostMessageW(target, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    break;
  }
  case TAnswer::CloseBox:
    ::PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
    break;
  }
}

void TQuestionBoxWatcher::Watch() {
  while (!FStop) {
    if (HWND found = FindVisibleBoxOfThisProcess()) {
      TSeenQuestion seen = Look(found);
      Answer(found);
      auto open = [&] { return ::IsWindow(found) && ::IsWindowVisible(found); };
      for (int i = 0; i < 200 && open(); ++i)
        ::Sleep(10);
      seen.ClosedByAnswer = !open();
      if (!seen.ClosedByAnswer)
        ::PostMessageW(found, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
      for (int i = 0; i < 200 && open(); ++i)
        ::Sleep(10);
      std::lock_guard<std::mutex> lock(FLock);
      FSeen.push_back(seen);
    }
    ::Sleep(20);
  }
}

} // namespace kvtest
