// bench_window_fixture.exe COUNT READY_EVENT QUIT_EVENT
// Shows COUNT visible captioned top-level windows, signals READY_EVENT once they all
// stand, and pumps messages until QUIT_EVENT is signalled.

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

// Names the class both when it is registered and in each CreateWindowExW call, so the two cannot
// drift apart.
const wchar_t* const FixtureClass = L"KvBenchFixture";

void RegisterFixtureClass(HINSTANCE instance) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // A class brush given as a system colour is the colour's index plus one, which keeps index 0
  // apart from a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = FixtureClass;
  ::RegisterClassW(&wc);
}

// Captions of varied beginnings, so that the page's sort has real work to do.
HWND ShowFixtureWindow(HINSTANCE instance, int index) {
  wchar_t caption[64];
  // The letter steps by 7, which shares no factor with 26, so all 26 letters come up before one
  // repeats: indexes 0 to 4 give A, H, O, V, C.
  std::swprintf(caption, 64, L"Bench %c window %05d - Editor", L'A' + (index * 7) % 26,
                (index * 7919) % 100000);
  // The windows cascade over 40 positions: index 39 is shifted by 312 pixels, index 40 starts
  // again at 0.
  int offset = 8 * (index % 40);
  HWND window = ::CreateWindowExW(0, FixtureClass, caption, WS_OVERLAPPEDWINDOW, 20 + offset,
                                  20 + offset, 320, 180, nullptr, nullptr, instance, nullptr);
  ::ShowWindow(window, SW_SHOWNOACTIVATE);
  return window;
}

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int argc = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (!argv || argc < 4)
    return 2;
  int count = static_cast<int>(std::wcstol(argv[1], nullptr, 10));
  // Both events are opened, not created, so the starting process must have made them first. Each
  // handle asks just for the right it needs: setting one, waiting on the other.
  HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
  HANDLE quit = ::OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
  ::LocalFree(argv);
  if (!ready || !quit)
    return 3;

  RegisterFixtureClass(instance);
  std::vector<HWND> windows;
  for (int i = 0; i < count; ++i) {
    windows.push_back(ShowFixtureWindow(instance, i));
    if (i % 100 == 99)
      Pump();
  }
  Pump();
  ::SetEvent(ready);
  // With a single handle, the result one past WAIT_OBJECT_0 means that messages wait; the quit
  // event or a failed wait ends the loop.
  while (::MsgWaitForMultipleObjects(1, &quit, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
    Pump();
  for (HWND window : windows)
    ::DestroyWindow(window);
  return 0;
}
