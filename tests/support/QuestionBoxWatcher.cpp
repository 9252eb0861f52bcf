/*
 * Answers this process's dialog boxes from a worker thread that lives as long as the watcher. For
 * each box, Watch takes a snapshot with Look, posts the chosen answer, waits for the box to go and
 * then stores the record. Seen copies the records under the lock the worker also takes.
 */
#include "QuestionBoxWatcher.h"


#include "WinTestSupport.h"

namespace kvtest {

namespace {

TSeenQuestion Look(HWND box) {
  TSeenBox shown = LookAtBox(box);
  TSeenQuestion seen;
  seen.Caption = shown.Caption;
  seen.Text = shown.Text;
  seen.Icon = shown.Icon;
  seen.HasYes = ::GetDlgItem(box, IDYES) != nullptr;
  seen.HasNo = ::GetDlgItem(box, IDNO) != nullptr;
  for (int id : {IDYES, IDNO, IDOK, IDCANCEL}) {
    HWND button = ::GetDlgItem(box, id);
    // The button type is a value in the low style bits, not a flag, so it is masked before
    // comparing.
    if (button && (::GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      seen.DefaultButton = id;
  }
  return seen;
}

} // namespace

// FThread is declared last, so the members Watch uses exist before it starts.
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
  WatchForBoxes(FStop, [this](HWND box) {
    // Read before answering, because the controls go with the box.
    TSeenQuestion seen = Look(box);
    Answer(box);
    auto closed = [&] { return !::IsWindow(box) || !::IsWindowVisible(box); };
    seen.ClosedByAnswer = WaitUntil(closed, 2000);
    // After two seconds without effect No is posted instead, and ClosedByAnswer stays false.
    if (!seen.ClosedByAnswer) {
      ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
      WaitUntil(closed, 2000);
    }
    // Locked only after the waits, so Seen is not held up by an open box.
    std::lock_guard<std::mutex> lock(FLock);
    FSeen.push_back(seen);
  });
}

} // namespace kvtest
