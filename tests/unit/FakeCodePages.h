#pragma once

// Code pages for the rules that read 8-bit text by whole characters.

#include "platform/CodePage.h"

class TSingleByteCodePage : public platform::ICodePage {
public:
  bool IsLeadByte(unsigned char) const override { return false; }
};

// Lead bytes as in the double-byte code pages of East Asia.
class TDoubleByteCodePage : public platform::ICodePage {
public:
  bool IsLeadByte(unsigned char byte) const override { return byte >= 0x81 && byte <= 0xFE; }
};
