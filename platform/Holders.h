#pragma once

// Holders for every kind of handle the program owns. Each holds one handle, releases it
// once (when the holder goes, or takes another handle) and is never copied, so that no
// two owners can release the same handle.

#include <cstddef>
#include <type_traits>

#include "platform/ShellToolbar.h"

namespace platform {

// Holds a handle and gives it to TRelease when it lets go of it; the empty handle
// (THandleValue{}) is never released.
template <class THandleValue, class TRelease> class THolder {
public:
  THolder() = default;
  explicit THolder(THandleValue handle, TRelease release = TRelease{})
      : FHandle(handle), FRelease(release) {}
  ~THolder() { Reset(); }
  THolder(const THolder&) = delete;
  THolder& operator=(const THolder&) = delete;

  THandleValue Get() const { return FHandle; }
  explicit operator bool() const { return FHandle != THandleValue{}; }
  // Releases the handle held, if any, and holds the new one.
  void Reset(THandleValue handle = THandleValue{}) {
    if (FHandle != THandleValue{})
      FRelease(FHandle);
    FHandle = handle;
  }
  // For a function that hands out its handle through a pointer.
  THandleValue* Receive() {
    Reset();
    return &FHandle;
  }
  // An object held by pointer is reached through the holder (templates, so that only a
  // holder of an object pointer ever makes them).
  template <class TValue = THandleValue> TValue operator->() const { return FHandle; }
  template <class TValue = THandleValue> std::remove_pointer_t<TValue>& operator*() const {
    return *FHandle;
  }

private:
  THandleValue FHandle{};
  TRelease FRelease{};
};

// --- another process and memory in it, through the tray toolbar's platform ----------

struct TCloseProcess {
  IShellToolbar* System = nullptr;
  void operator()(TProcessHandle process) const { System->CloseProcess(process); }
};

// Opens the process for its memory (ProcessMemoryAccess) and closes it once.
class TProcessHolder : public THolder<TProcessHandle, TCloseProcess> {
public:
  TProcessHolder(IShellToolbar& system, TProcessId process)
      : THolder(system.OpenProcessMemory(process), TCloseProcess{&system}) {}
};

struct TFreeBlock {
  IShellToolbar* System = nullptr;
  TProcessHandle Process = 0;
  void operator()(TRemoteAddress block) const { System->FreeBlock(Process, block); }
};

// A block of memory in another process, released once; the process handle must
// outlive it.
class TRemoteBlockHolder : public THolder<TRemoteAddress, TFreeBlock> {
public:
  TRemoteBlockHolder(IShellToolbar& system, const TProcessHolder& process, std::size_t size)
      : THolder(system.AllocateBlock(process.Get(), size), TFreeBlock{&system, process.Get()}) {}
};

} // namespace platform

#ifdef _WIN32

#include <windows.h>

namespace platform {

// --- the Windows handles the program owns itself ---------------------------------------

struct TFindClose {
  void operator()(HANDLE search) const { ::FindClose(search); }
};
// A directory search; FindFirstFile's failure value is never held.
using TFindHandle = THolder<HANDLE, TFindClose>;

struct TCloseHandle {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
// A process, file or other kernel object.
using TKernelHandle = THolder<HANDLE, TCloseHandle>;

template <class TInterface> struct TReleaseInterface {
  void operator()(TInterface* object) const { object->Release(); }
};
// One reference to a COM object.
template <class TInterface> using TComPointer = THolder<TInterface*, TReleaseInterface<TInterface>>;

struct TDeleteObject {
  void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
// A font, brush, pen or bitmap.
using TGdiObject = THolder<HGDIOBJ, TDeleteObject>;

struct TDeleteDc {
  void operator()(HDC dc) const { ::DeleteDC(dc); }
};
// A memory device context.
using TMemoryDc = THolder<HDC, TDeleteDc>;

struct TReleaseDc {
  HWND Window = nullptr;
  void operator()(HDC dc) const { ::ReleaseDC(Window, dc); }
};
// The device context of a window (or of the screen, for no window).
class TWindowDc : public THolder<HDC, TReleaseDc> {
public:
  explicit TWindowDc(HWND window) : THolder(::GetDC(window), TReleaseDc{window}) {}
};

struct TDestroyMenu {
  void operator()(HMENU menu) const { ::DestroyMenu(menu); }
};
using TMenuHolder = THolder<HMENU, TDestroyMenu>;

} // namespace platform

#endif
