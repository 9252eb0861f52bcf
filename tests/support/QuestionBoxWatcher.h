#pragma once

// Answers the Yes/No questions of this process the way a user would, on another
// thread, and writes down what each box showed.

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvtest {

enum class TAnswer { Yes, No, Escape, CloseBox };

struct TSeenQuestion {
  std::wstring Caption;
  std::wstring Text;
  HICON Icon = nullptr;
  bool HasYes = false;
  bool HasNo = false;
  int DefaultButton = 0;       // control id
  bool ClosedByAnswer = false; // else the watcher pressed No when the answer did nothing
};

class TQuestionBoxWatcher {
public:
  explicit TQuestionBoxWatcher(TAnswer answer);
  ~TQuestionBoxWatcher();
  std::vector<TSeenQuestion> Seen();

private:
  void Watch();
  void Answer(HWND box);
  TAnswer FAnswer;
  std::atomic<bool> FStop{false};
  std::mutex FLock;
  std::vector<TSeenQuestion> FSeen;
  std::thread FThread;
};

} // namespace kvtest
