/*
 * Draws the three button glyphs with plain GDI calls, in offsets from the centre of the area it is
 * given. Colours chosen for a glyph go through Tint, which swaps them for the system's grey text
 * colour when the button is disabled. The two window glyphs share DrawSmallWindow and differ in
 * the arrow that FillPolygon lays over its lower right part.
 */
#include "app/Pictures.h"

#include "ui/Control.h"

namespace {

// Integer division drops the half pixel: an area from 0 to 21 has its centre at 10.
POINT CentreOf(const RECT& area) {
  return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

COLORREF Tint(COLORREF color, bool enabled) {
  return enabled ? color : ::GetSysColor(COLOR_GRAYTEXT);
}

// The pen takes the brush's colour, so outline and interior make one solid shape. The former
// objects go back into the device context before the local brush and pen leave scope, because GDI
// objects must not be deleted while selected.
void FillPolygon(HDC dc, const POINT* points, int count, COLORREF color) {
  TGdiObject brush(::CreateSolidBrush(color));
  TGdiObject pen(::CreatePen(PS_SOLID, 1, color));
  HGDIOBJ oldBrush = ::SelectObject(dc, brush.Get());
  HGDIOBJ oldPen = ::SelectObject(dc, pen.Get());
  ::Polygon(dc, points, count);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
}

// A small window: frame, blue title bar, white inside.
void DrawSmallWindow(HDC dc, int left, int top, bool enabled) {
  // FillRect leaves out the right and bottom edges, so this is 12 by 10 pixels. The inner fill
  // leaves a frame one pixel wide, and the bar is two pixels high.
  RECT frame{left, top, left + 12, top + 10};
  TGdiObject border(::CreateSolidBrush(Tint(RGB(40, 40, 40), enabled)));
  TGdiObject title(::CreateSolidBrush(Tint(RGB(40, 90, 200), enabled)));
  ::FillRect(dc, &frame, static_cast<HBRUSH>(border.Get()));
  RECT inside{left + 1, top + 1, left + 11, top + 9};
  ::FillRect(dc, &inside, ::GetSysColorBrush(COLOR_WINDOW));
  RECT bar{left + 1, top + 1, left + 11, top + 3};
  ::FillRect(dc, &bar, static_cast<HBRUSH>(title.Get()));
}

} // namespace

void DrawRefreshPicture(HDC dc, const RECT& area, bool enabled) {
  POINT c = CentreOf(area);
  COLORREF color = Tint(RGB(0, 128, 0), enabled);
  TGdiObject pen(::CreatePen(PS_SOLID, 2, color));
  HGDIOBJ old = ::SelectObject(dc, pen.Get());
  // Round from the upper right, over the top and the left, to the right side.
  ::Arc(dc, c.x - 6, c.y - 6, c.x + 7, c.y + 7, c.x + 5, c.y - 6, c.x + 7, c.y + 1);
  ::SelectObject(dc, old);
  POINT head[] = {{c.x + 2, c.y - 1}, {c.x + 10, c.y - 1}, {c.x + 6, c.y + 4}};
  FillPolygon(dc, head, 3, color);
}

void DrawHideWindowsPicture(HDC dc, const RECT& area, bool enabled) {
  POINT c = CentreOf(area);
  DrawSmallWindow(dc, c.x - 8, c.y - 7, enabled);
  // Y grows downwards, so the tip at +7 lies below the base at +1 and the arrow points down.
  POINT arrow[] = {{c.x + 1, c.y + 1}, {c.x + 9, c.y + 1}, {c.x + 5, c.y + 7}};
  FillPolygon(dc, arrow, 3, Tint(RGB(200, 0, 0), enabled));
}

void DrawShowWindowsPicture(HDC dc, const RECT& area, bool enabled) {
  POINT c = CentreOf(area);
  DrawSmallWindow(dc, c.x - 8, c.y - 7, enabled);
  // Here the base is at +7 and the tip at +1, so the arrow points up.
  POINT arrow[] = {{c.x + 1, c.y + 7}, {c.x + 9, c.y + 7}, {c.x + 5, c.y + 1}};
  FillPolygon(dc, arrow, 3, Tint(RGB(0, 128, 0), enabled));
}
