#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Holders.h"

// Font of a control, as the forms give it: face, character height (negative) or cell
// height, weight, character set and colour.
struct TFontSpec {
  std::wstring Face = L"MS Sans Serif";
  int Height = -11;
  bool Bold = false;
  BYTE Charset = DEFAULT_CHARSET;
  COLORREF Color = CLR_INVALID; // the control's default text colour
};

using platform::TGdiObject;

enum class TMouseButton { Left, Right, Middle };
using TNotifyEvent = std::function<void()>;
using TMouseEvent = std::function<void(TMouseButton button, WPARAM keys, int x, int y)>;
using TKeyDownEvent = std::function<void(std::uint16_t& key, WPARAM keys)>;

class TContainer;

// A control over one window. Its owner (a form) keeps it alive as long as the window.
class TControl {
public:
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  HWND Handle() const { return FHandle; }
  TContainer* Parent() const { return FParent; }

  void SetBounds(int left, int top, int width, int height);
  RECT BoundsRect() const; // within the parent's client area
  int Left() const { return BoundsRect().left; }
  int Top() const { return BoundsRect().top; }
  int Width() const;
  int Height() const;
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);

  // The control's own visibility flag, whatever its parents show.
  bool Visible() const;
  void SetVisible(bool visible);
  void SetFocus();
  void BringToFront(); // above its siblings, so that it draws over them
  bool Focused() const { return ::GetFocus() == FHandle; }

  void SetFont(const TFontSpec& font);
  const TFontSpec& Font() const { return FFont; }
  void SetColor(COLORREF color); // background; CLR_INVALID for the parent's

  std::wstring TextW() const;
  void SetTextW(const std::wstring& text);
  // Interface text (UTF-8).
  std::string Caption() const;
  void SetCaption(const std::string& utf8Text);

  std::int32_t Tag = 0;

  // Drawing stops until the matching ResumeDrawing, so that many changes cost one
  // drawing; suspensions nest, and the last resume draws the control once, whole.
  void SuspendDrawing();
  void ResumeDrawing();

  // The toolkit's control over the window, or nullptr for a window that is not ours.
  static TControl* FromHandle(HWND window);

  // Notifications a container passes on to the child that raised them.
  virtual void HandleCommand(WORD /*code*/) {}
  virtual LRESULT HandleNotify(NMHDR* /*header*/) { return 0; }
  virtual HBRUSH HandleCtlColor(HDC dc);
  virtual bool HandleContextMenu(int /*screenX*/, int /*screenY*/) { return false; }

protected:
  TControl() = default;
  // Creates the window of a standard class as a child of the parent.
  void CreateChild(TContainer& parent, const wchar_t* className, const std::wstring& text,
                   DWORD style, DWORD exStyle, int left, int top, int width, int height);
  void Attach(HWND window);
  void Detach(); // the window has gone: nothing may find this control by it
  // A standard control gets its messages in SubclassProc first, which calls DefaultProc
  // for the class's own handling; CreateChild routes every control it makes so.
  virtual LRESULT SubclassProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

  HWND FHandle = nullptr;
  TContainer* FParent = nullptr;
  TFontSpec FFont;
  TGdiObject FFontObject;
  COLORREF FColor = CLR_INVALID;
  TGdiObject FBrush;

private:
  void SubclassStandardWindow();
  static LRESULT CALLBACK StandardTrampoline(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam);

  WNDPROC FClassProc = nullptr; // the standard control's own procedure
  int FDrawingSuspensions = 0;
  bool FDrawingStopped = false;
};

// Suspends a control's drawing for as long as it lives.
class TDrawingSuspended {
public:
  explicit TDrawingSuspended(TControl& control) : FControl(control) { FControl.SuspendDrawing(); }
  ~TDrawingSuspended() { FControl.ResumeDrawing(); }
  TDrawingSuspended(const TDrawingSuspended&) = delete;
  TDrawingSuspended& operator=(const TDrawingSuspended&) = delete;

private:
  TControl& FControl;
};

// A window of our own class that holds other controls (form, panel, page) and passes
// their notifications back to them.
class TContainer : public TControl {
public:
  ~TContainer() override;
  COLORREF BackgroundColor() const;

protected:
  TContainer() = default;
  // Creates our own window; parent 0 for a top-level window.
  void CreateOwnWindow(HWND parent, const std::wstring& text, DWORD style, DWORD exStyle,
                       int left, int top, int width, int height);
  // Creates our own window as a child of the parent, in the parent's font.
  void CreateInside(TContainer& parent, DWORD style, DWORD exStyle, int left, int top, int width,
                    int height);
  // Every message of the window comes here, inside the failure guard.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void Paint(HDC /*dc*/, const RECT& /*client*/) {}

private:
  static LRESULT CALLBACK Trampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static const wchar_t* ClassName();
};

// Creates a font object for the given face, height, weight and character set.
HFONT CreateFontObject(const TFontSpec& font);
