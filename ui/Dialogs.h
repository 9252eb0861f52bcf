#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Modal results of the Yes and No buttons.
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// Every message box of the program: owned by the window that takes input now (the
// open modal window while one runs), so that closing it re-enables no window that a
// modal loop keeps disabled; kept among the modal windows while it is open. The
// preparation, when given, gets the box as soon as it exists. Returns the box's answer.
int ShowMessageBox(const std::wstring& text, const std::wstring& caption, UINT flags,
                   const std::function<void(HWND box)>& prepare = nullptr);

// Asks a Yes/No question: captioned "Confirm", question icon, Yes the default button
// and No the answer of Escape and of the close box. Returns mrYes or mrNo.
int ConfirmDlg(const std::wstring& text);
