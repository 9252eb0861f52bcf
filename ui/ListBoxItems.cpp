/*
 * Keeps list entries as raw bytes and searches them with letter case ignored. Adding an entry asks
 * the code page once whether its bytes are exact; a search asks the same of the sought text and
 * then picks a comparison for each entry.
 */
#include "ui/ListBoxItems.h"

#include <stdexcept>

namespace {

unsigned char FoldLetter(unsigned char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

// Both bytes of a double-byte character must agree: its second byte may look like a
// letter without being one.
bool SameBytesIgnoringLetterCase(const platform::ICodePage& codePage, const std::string& a,
                                 const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    // A lead byte that ends the string has no second byte, so it is compared as a single byte. The
    // sizes are equal by now, so b[i + 1] exists whenever a[i + 1] does.
    if (codePage.IsLeadByte(x) && i + 1 < a.size()) {
      if (x != y || a[i + 1] != b[i + 1])
        return false;
      ++i;
    } else if (FoldLetter(x) != FoldLetter(y)) {
      return false;
    }
  }
  return true;
}

bool SameEntry(const IListBoxText& text, const std::string& a, bool aExact, const std::string& b,
               bool bExact) {
  if (a == b)
    return true;
  // SameTextIgnoringCase is defined for two exact texts only. One inexact side is enough to send
  // the pair to the byte comparison.
  if (aExact && bExact)
    return text.SameTextIgnoringCase(a, b);
  return SameBytesIgnoringLetterCase(text, a, b);
}

} // namespace

const std::string& TListBoxItems::Item(int index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<size_t>(index)].Bytes;
}

void TListBoxItems::Add(const std::string& bytes) {
  FItems.push_back({bytes, FText.IsExactText(bytes)});
}

void TListBoxItems::Delete(int index) {
  if (index >= 0 && index < Count())
    FItems.erase(FItems.begin() + index);
}

int TListBoxItems::FindExact(const std::string& text) const {
  bool exact = FText.IsExactText(text);
  for (int i = 0; i < Count(); ++i) {
    const TEntry& entry = FItems[static_cast<size_t>(i)];
    if (SameEntry(FText, entry.Bytes, entry.Exact, text, exact))
      return i;
  }
  return -1;
}
