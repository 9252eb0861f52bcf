/*
 * Ties control objects to Win32 windows and routes window messages to them. A standard control has
 * its window procedure replaced by a trampoline that finds the object in a map by handle; a
 * container's window carries the object in its user data. Both trampolines run a virtual handler
 * inside RunGuarded and cut the link at WM_NCDESTROY, so an object may outlive its window.
 * Notifications go to the parent container, which looks the sending child up in the map and lets
 * it answer.
 */
#include "ui/Control.h"

#include <commctrl.h>

#include <unordered_map>

#include "ui/Application.h"
#include "ui/Text.h"

namespace {
// The sign matters: 0xFFFF must come out as -1, not 65535, both for screens left of or above the
// primary one and for the -1 pair that marks a context menu opened from the keyboard.
int LowSigned(LPARAM value) { return static_cast<short>(LOWORD(value)); }
int HighSigned(LPARAM value) { return static_cast<short>(HIWORD(value)); }

// Every window of the toolkit while it exists, found by its handle in constant time:
// a window property costs a search per message under Wine. Only the user-interface
// thread makes and routes controls.
std::unordered_map<HWND, TControl*>& ControlsByHandle() {
  static std::unordered_map<HWND, TControl*> controls;
  return controls;
}
} // namespace

HFONT CreateFontObject(const TFontSpec& font) {
  return ::CreateFontW(font.Height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       font.Charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, font.Face.c_str());
}

TControl::~TControl() {
  if (FHandle && ::IsWindow(FHandle))
    ::DestroyWindow(FHandle);
  // DestroyWindow delivers WM_NCDESTROY before it returns, and the trampoline then clears FHandle,
  // so a handle still set here means that path was not taken.
  if (FHandle) // a window that could not be destroyed must not lead back here
    Detach();
}

TControl* TControl::FromHandle(HWND window) {
  auto& controls = ControlsByHandle();
  auto found = controls.find(window);
  return found == controls.end() ? nullptr : found->second;
}

void TControl::Attach(HWND window) {
  FHandle = window;
  // A failed creation passes null, which must not become a key: FromHandle(nullptr) has to find
  // nothing, as WindowProc relies on that for menu commands.
  if (window)
    ControlsByHandle()[window] = this;
}

void TControl::Detach() {
  auto& controls = ControlsByHandle();
  auto found = controls.find(FHandle);
  // Windows reuses handle values, so an entry may by now belong to a newer control and must stay.
  if (found != controls.end() && found->second == this)
    controls.erase(found);
  FHandle = nullptr;
}

void TControl::CreateChild(TContainer& parent, const wchar_t* className, const std::wstring& text,
                           DWORD style, DWORD exStyle, int left, int top, int width, int height) {
  FParent = &parent;
  HWND window = ::CreateWindowExW(exStyle, className, text.c_str(), style | WS_CHILD | WS_CLIPSIBLINGS, left, top,
                                  width, height, parent.Handle(), nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
  Attach(window);
  // Through our procedure the control's entry goes with its window.
  SubclassStandardWindow();
  SetFont(parent.Font());
}

// The window procedure is replaced, not chained through the common controls' subclass
// list: that list costs a property search per message under Wine.
void TControl::SubclassStandardWindow() {
  // A second replacement would save the trampoline itself as FClassProc, and DefaultProc would
  // then call back into it without end.
  if (FClassProc || !FHandle)
    return;
  FClassProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
      FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TControl::StandardTrampoline)));
}

LRESULT CALLBACK TControl::StandardTrampoline(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  TControl* self = FromHandle(window);
  if (!self || !self->FClassProc)
    return ::DefWindowProcW(window, message, wParam, lParam);
  // The last message of a window, so it goes straight to the class and SubclassProc does not see
  // it. The class procedure is copied first because the control's fields are cleared before the
  // call.
  if (message == WM_NCDESTROY) {
    WNDPROC classProc = self->FClassProc;
    // Someone may have subclassed the window after us; putting the class procedure back then would
    // cut that one out of the chain.
    if (::GetWindowLongPtrW(window, GWLP_WNDPROC) ==
        reinterpret_cast<LONG_PTR>(&TControl::StandardTrampoline))
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProc));
    self->FClassProc = nullptr;
    self->Detach();
    return ::CallWindowProcW(classProc, window, message, wParam, lParam);
  }
  LRESULT result = 0;
  RunGuarded([&] { result = self->SubclassProc(message, wParam, lParam); });
  return result;
}

LRESULT TControl::SubclassProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultProc(message, wParam, lParam);
}

LRESULT TControl::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::CallWindowProcW(FClassProc, FHandle, message, wParam, lParam);
}

void TControl::SuspendDrawing() {
  // A control whose own flag is off draws nothing anyway, and the message that turns
  // drawing back on would set the flag.
  if (FDrawingSuspensions++ == 0 && Visible()) {
    ::SendMessageW(FHandle, WM_SETREDRAW, FALSE, 0);
    FDrawingStopped = true;
  }
}

void TControl::ResumeDrawing() {
  // An unmatched resume leaves the count at 0. After two suspensions the first resume takes 2 to 1
  // and returns, the second takes 1 to 0 and goes on, but only if SuspendDrawing really sent its
  // message.
  if (FDrawingSuspensions == 0 || --FDrawingSuspensions > 0 || !FDrawingStopped)
    return;
  FDrawingStopped = false;
  ::SendMessageW(FHandle, WM_SETREDRAW, TRUE, 0);
  ::RedrawWindow(FHandle, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  ::SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT TControl::BoundsRect() const {
  RECT bounds{};
  ::GetWindowRect(FHandle, &bounds);
  HWND parent = ::GetParent(FHandle);
  // GetParent gives the owner for a popup window, so the style decides: an owned form keeps screen
  // coordinates, as SetBounds expects them. For a child at screen (110, 70) in a parent whose
  // client area starts at (100, 50), the result starts at (10, 20).
  if (parent && (::GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD))
    ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

int TControl::Width() const {
  RECT r = BoundsRect();
  return r.right - r.left;
}

int TControl::Height() const {
  RECT r = BoundsRect();
  return r.bottom - r.top;
}

void TControl::SetLeft(int left) {
  RECT r = BoundsRect();
  SetBounds(left, r.top, r.right - r.left, r.bottom - r.top);
}

void TControl::SetTop(int top) {
  RECT r = BoundsRect();
  SetBounds(r.left, top, r.right - r.left, r.bottom - r.top);
}

void TControl::SetWidth(int width) {
  RECT r = BoundsRect();
  SetBounds(r.left, r.top, width, r.bottom - r.top);
}

bool TControl::Visible() const {
  return (::GetWindowLongW(FHandle, GWL_STYLE) & WS_VISIBLE) != 0;
}

void TControl::SetVisible(bool visible) {
  if (visible != Visible())
    ::ShowWindow(FHandle, visible ? SW_SHOW : SW_HIDE);
}

void TControl::SetFocus() { ::SetFocus(FHandle); }

void TControl::BringToFront() {
  ::SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TControl::SetFont(const TFontSpec& font) {
  FFont = font;
  // The window uses the font without owning it, so the holder must keep it as long as the window;
  // as a member it outlasts the DestroyWindow in the destructor.
  FFontObject.Reset(CreateFontObject(font));
  ::SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFontObject.Get()), TRUE);
}

void TControl::SetColor(COLORREF color) {
  FColor = color;
  FBrush.Reset(color == CLR_INVALID ? nullptr : ::CreateSolidBrush(color));
  ::InvalidateRect(FHandle, nullptr, TRUE);
}

std::wstring TControl::TextW() const {
  int length = ::GetWindowTextLengthW(FHandle);
  // One more character for the terminating null. The length is only an upper bound, so the text is
  // cut to what was really copied: "Name" asks for 5 and gets 4.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int got = ::GetWindowTextW(FHandle, text.data(), length + 1);
  text.resize(static_cast<size_t>(got));
  return text;
}

void TControl::SetTextW(const std::wstring& text) { ::SetWindowTextW(FHandle, text.c_str()); }

std::string TControl::Caption() const { return WideToUtf8(TextW()); }

void TControl::SetCaption(const std::string& utf8Text) { SetTextW(Utf8ToWide(utf8Text)); }

HBRUSH TControl::HandleCtlColor(HDC dc) {
  if (FFont.Color != CLR_INVALID)
    ::SetTextColor(dc, FFont.Color);
  if (FColor != CLR_INVALID) {
    ::SetBkColor(dc, FColor);
    return static_cast<HBRUSH>(FBrush.Get());
  }
  if (!FParent)
    return nullptr;
  ::SetBkColor(dc, FParent->BackgroundColor());
  // Looks one level up only: a parent without a colour of its own counts as button face, the same
  // choice BackgroundColor makes for the text background.
  return FParent->FBrush.Get() ? static_cast<HBRUSH>(FParent->FBrush.Get())
                               : ::GetSysColorBrush(COLOR_BTNFACE);
}

// --- containers -------------------------------------------------------------

TContainer::~TContainer() {
  // Destroyed here and not left to the base destructor: messages sent during destruction call
  // WindowProc, which exists only while the object is still a TContainer.
  if (FHandle && ::IsWindow(FHandle))
    ::DestroyWindow(FHandle);
}

COLORREF TContainer::BackgroundColor() const {
  return FColor != CLR_INVALID ? FColor : ::GetSysColor(COLOR_BTNFACE);
}

const wchar_t* TContainer::ClassName() {
  static const wchar_t* const name = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Trampoline;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // No class icon: a form that shows one sets its own, and a dialog frame has none.
    wc.lpszClassName = L"KestrovaneWindow";
    ::RegisterClassExW(&wc);
    return L"KestrovaneWindow";
  }();
  return name;
}

// The returned handle is not needed: Trampoline attaches the window while it is being created,
// from the pointer passed last.
void TContainer::CreateOwnWindow(HWND parent, const std::wstring& text, DWORD style,
                                 DWORD exStyle, int left, int top, int width, int height) {
  ::CreateWindowExW(exStyle, ClassName(), text.c_str(), style, left, top, width, height, parent,
                    nullptr, ::GetModuleHandleW(nullptr), this);
}

void TContainer::CreateInside(TContainer& parent, DWORD style, DWORD exStyle, int left, int top,
                              int width, int height) {
  FParent = &parent;
  CreateOwnWindow(parent.Handle(), L"", WS_CHILD | WS_CLIPSIBLINGS | style, exStyle, left, top,
                  width, height);
  SetFont(parent.Font());
}

LRESULT CALLBACK TContainer::Trampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TContainer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->Attach(window);
  }
  auto* self = reinterpret_cast<TContainer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self)
    return ::DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->Detach();
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  LRESULT result = 0;
  RunGuarded([&] { result = self->WindowProc(message, wParam, lParam); });
  return result;
}

LRESULT TContainer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_COMMAND:
    // lParam is 0 for a menu or accelerator command, which finds no child and goes to the default.
    if (TControl* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
      child->HandleCommand(HIWORD(wParam));
      return 0;
    }
    break;
  case WM_NOTIFY:
    if (TControl* child = FromHandle(reinterpret_cast<NMHDR*>(lParam)->hwndFrom))
      return child->HandleNotify(reinterpret_cast<NMHDR*>(lParam));
    break;
  case WM_CTLCOLORSTATIC:
  case WM_CTLCOLORBTN:
  case WM_CTLCOLOREDIT:
  case WM_CTLCOLORLISTBOX:
    if (TControl* child = FromHandle(reinterpret_cast<HWND>(lParam)))
      if (HBRUSH brush = child->HandleCtlColor(reinterpret_cast<HDC>(wParam)))
        return reinterpret_cast<LRESULT>(brush);
    break;
  case WM_CONTEXTMENU:
    // The container's own handle arrives here as well and is left to DefWindowProcW, which passes
    // an unanswered message up to the parent.
    if (TControl* child = FromHandle(reinterpret_cast<HWND>(wParam)); child && child != this)
      if (child->HandleContextMenu(LowSigned(lParam), HighSigned(lParam)))
        return 0;
    break;
  case WM_ERASEBKGND: {
    RECT client;
    ::GetClientRect(FHandle, &client);
    HBRUSH brush = FBrush.Get() ? static_cast<HBRUSH>(FBrush.Get()) : ::GetSysColorBrush(COLOR_BTNFACE);
    ::FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
    return 1;
  }
  case WM_PAINT: {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(FHandle, &ps);
    RECT client;
    ::GetClientRect(FHandle, &client);
    Paint(dc, client);
    ::EndPaint(FHandle, &ps);
    return 0;
  }
  }
  return ::DefWindowProcW(FHandle, message, wParam, lParam);
}
