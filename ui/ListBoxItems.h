#pragma once

// The entries of a list box of 8-bit system text, kept as the very bytes the program
// gave. The screen shows them converted from the system code page; what the program
// reads back, finds and removes are these bytes, so that text the code page cannot
// decode comes back as it went in.

#include <string>
#include <vector>

#include "platform/CodePage.h"

// What the list box's search needs of the system code page.
class IListBoxText : public platform::ICodePage {
public:
  // True when the bytes are text of the code page that converts to wide text and back
  // unchanged, with no NUL in it.
  virtual bool IsExactText(const std::string& bytes) const = 0;
  // For two exact texts: equal with letter case ignored, as the system compares text.
  virtual bool SameTextIgnoringCase(const std::string& a, const std::string& b) const = 0;
};

class TListBoxItems {
public:
  explicit TListBoxItems(const IListBoxText& text) : FText(text) {}

  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises "List index out of bounds (index)" outside the list.
  const std::string& Item(int index) const;
  void Add(const std::string& bytes);
  void Delete(int index); // outside the list: nothing happens
  void Clear() { FItems.clear(); }
  // The first entry equal to the text with letter case ignored; -1 when none. Exact
  // texts compare as the system compares text, as the system list box finds them.
  // Bytes the code page does not decode have no case of their own and never match
  // other such bytes: there the bytes must agree, except that a letter A to Z standing
  // as a character of its own matches its small form.
  int FindExact(const std::string& text) const;

private:
  struct TEntry {
    std::string Bytes;
    bool Exact; // decodes and encodes back unchanged
  };
  const IListBoxText& FText;
  std::vector<TEntry> FItems;
};
