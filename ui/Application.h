#pragma once

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

class TForm;

// The application object: title, message loop, and the box that shows a failure
// nobody caught.
class TApplication {
public:
  void Initialize();
  void SetTitle(const std::string& utf8Title) { FTitle = utf8Title; }
  const std::string& Title() const { return FTitle; }

  // Shows the main form and dispatches messages until it has closed.
  void Run(TForm& mainForm);
  void Terminate();
  bool Terminated() const { return FTerminated; }
  TForm* MainForm() const { return FMainForm; }
  void SetMainForm(TForm* form) { FMainForm = form; }

  // The uncaught-failure box: stop icon, captioned with the title. The message is
  // 8-bit text in the system code page, as the failures' messages are.
  void ShowException(const std::string& systemMessage);
  // Shows whatever is being handled; call only inside a catch block.
  void HandleException();

  // Modality: the windows that run a modal loop (modal forms and message boxes),
  // innermost last. While one runs, its owner stays disabled.
  void BeginModal(HWND window);
  void EndModal(HWND window);
  // The window a new message box belongs to: the one that takes input, the innermost
  // modal window while one runs, else the main form while it shows; whether or not the
  // program is in front. Closing the box then re-enables only that window.
  HWND MessageBoxOwner() const;

private:
  std::string FTitle = "Kestrovane";
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  std::vector<HWND> FModalWindows;
};

extern TApplication Application;

// Runs a handler so that no failure leaves it: an escaped one is shown in the box.
template <class THandler> void RunGuarded(THandler&& handler) {
  try {
    handler();
  } catch (...) {
    Application.HandleException();
  }
}

// Dispatches one message of a message loop; Tab and accelerator characters go to the
// dialog navigation of the window they belong to.
void DispatchLoopMessage(MSG& msg);

// The failure message as shown: a full stop added when its last character sorts after ".".
std::wstring WithFullStop(const std::wstring& message);

// A message box with one text (UTF-8) and an OK button, captioned with the title.
void ShowMessage(const std::string& utf8Text);
