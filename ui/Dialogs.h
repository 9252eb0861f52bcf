#pragma once

#include <string>

// Modal results of the Yes and No buttons.
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// Asks a Yes/No question: captioned "Confirm", question icon, Yes the default button
// and No the answer of Escape and of the close box. Returns mrYes or mrNo.
int ConfirmDlg(const std::wstring& text);
