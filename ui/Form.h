#pragma once

#include "ui/Control.h"

enum class TBorderStyle { ToolWindow, Dialog, Sizeable };
enum class TPosition { ScreenCenter, Designed };
enum class TCloseAction { None, Hide, Free };

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// A top-level window with its create, show, close and destroy events.
class TForm : public TContainer {
public:
  ~TForm() override;

  std::function<void()> OnShow;
  std::function<void(TCloseAction& action)> OnClose;
  std::function<void()> OnDestroy;

  void Show();
  void Hide();
  void Close();
  // Disables the owner, shows the form and dispatches messages until a modal result is set.
  int ShowModal();
  int ModalResult = mrNone;

  void SetClientSize(int width, int height);
  // Runs the destroy event once, inside the failure guard; the destructor calls it too.
  void DoDestroy();
  bool IsModal() const { return FModal; }

protected:
  // Creates the window; the caller then adds its controls and runs its create handler.
  TForm(HWND owner, const std::string& utf8Caption, TBorderStyle border, TPosition position,
        int left, int top, int clientWidth, int clientHeight);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void PlaceOnFirstShow();
  TPosition FPosition;
  bool FPlaced = false;
  bool FModal = false;
  bool FDestroyed = false;
  HWND FOwner;
  HWND FLastFocus = nullptr; // given back when the form is active again
};
