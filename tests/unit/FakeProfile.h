#pragma once

// Settings files in memory, standing in for the system's profile functions.

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Profile.h"

inline std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// How a write of the double goes wrong.
enum class TWriteFault {
  None,
  Refused,        // reported as failed
  CutModulo65536, // reported as done, the value cut to its length modulo 65,536
  Dropped,        // reported as done, nothing stored
};

// Settings files in memory; names of sections and keys match without regard to case.
class TFakeProfile : public platform::IProfile {
public:
  using TKey = std::tuple<std::string, std::string, std::string>;

  std::string ReadString(const std::string& file, const std::string& section,
                         const std::string& key, const std::string& fallback) override {
    auto found = FValues.find(KeyOf(file, section, key));
    return found == FValues.end() ? fallback : found->second;
  }
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override {
    Written.push_back(key);
    switch (FFault) {
    case TWriteFault::Refused:
      return false;
    case TWriteFault::CutModulo65536:
      FValues[KeyOf(file, section, key)] = value.substr(0, value.size() % 65536);
      return true;
    case TWriteFault::Dropped:
      return true;
    case TWriteFault::None:
      break;
    }
    FValues[KeyOf(file, section, key)] = value;
    return true;
  }

  void Put(const std::string& file, const std::string& section, const std::string& key,
           const std::string& value) {
    FValues[KeyOf(file, section, key)] = value;
  }
  const std::string* Find(const std::string& file, const std::string& section,
                          const std::string& key) const {
    auto found = FValues.find(KeyOf(file, section, key));
    return found == FValues.end() ? nullptr : &found->second;
  }

  TWriteFault FFault = TWriteFault::None;
  std::vector<std::string> Written; // the keys of every write asked, in order

private:
  static TKey KeyOf(const std::string& file, const std::string& section, const std::string& key) {
    return {file, Lowered(section), Lowered(key)};
  }
  std::map<TKey, std::string> FValues;
};
