/*
 * Hands the capture box's three key handlers to the toolkit edit, replacing those it held before.
 */
#include "hotkeys/EditHotKeyBox.h"

#include <utility>

void TEditOfHotKeyBox::SetKeyHandlers(TKeyEvent onKeyDown, TKeyPressEvent onKeyPress,
                                      TKeyEvent onKeyUp) {
  FEdit.OnKeyDown = std::move(onKeyDown);
  FEdit.OnKeyPress = std::move(onKeyPress);
  FEdit.OnKeyUp = std::move(onKeyUp);
}
