#pragma once

#include <windows.h>

// The pictures of the main window's small buttons, drawn centred in the area.
void DrawRefreshPicture(HDC dc, const RECT& area, bool enabled);
void DrawHideWindowsPicture(HDC dc, const RECT& area, bool enabled);
void DrawShowWindowsPicture(HDC dc, const RECT& area, bool enabled);
