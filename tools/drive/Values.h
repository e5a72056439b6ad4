// Values as the form files write them, read back from components for the driver's expectations.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Script.h"

namespace drive {

// One property's value: a number, a truth value, an identifier (alClient, crDefault,
// clBlue), a string, or a set ([fsBold, fsUnderline]). Lists are strings joined with |.
struct Value {
  enum Kind { Int, Bool, Ident, String, Set };
  Kind kind = Int;
  std::int64_t number = 0;
  std::string text;
  std::vector<std::string> items;

  static Value Of(std::int64_t v) {
    Value r;
    r.kind = Int;
    r.number = v;
    return r;
  }
  static Value OfBool(bool v) {
    Value r;
    r.kind = Bool;
    r.number = v;
    return r;
  }
  static Value OfIdent(std::string v) {
    Value r;
    r.kind = Ident;
    r.text = std::move(v);
    return r;
  }
  static Value OfString(std::string v) {
    Value r;
    r.kind = String;
    r.text = std::move(v);
    return r;
  }
  static Value OfList(const std::vector<std::string>& items) {
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) joined += (i ? "|" : "") + items[i];
    return OfString(joined);
  }
  static Value OfSet(std::vector<std::string> items) {
    Value r;
    r.kind = Set;
    r.items = std::move(items);
    return r;
  }

  static std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
  }
  // As a form file writes it.
  std::string Describe() const {
    switch (kind) {
      case Int: return std::to_string(number);
      case Bool: return number ? "True" : "False";
      case Ident: return text;
      case String: return Quote(text);
      case Set: {
        std::string s = "[";
        for (std::size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + items[i];
        return s + "]";
      }
    }
    return "";
  }
};

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

// A caption without its "&" marks ("&&" stands for one "&").
inline std::string StripAmpersands(const std::string& caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      if (caption[i + 1] == '&') out += '&';
      ++i;
      if (caption[i] == '&') continue;
    }
    out += caption[i];
  }
  return out;
}

// Identifiers and truth values compare without regard to case, strings exactly, sets
// without regard to order. A number is also accepted written as a string.
inline bool Matches(const Value& actual, const Token& expected) {
  switch (actual.kind) {
    case Value::Int: return expected.kind != Token::Set && expected.text == std::to_string(actual.number);
    case Value::Bool: return expected.kind == Token::Word && Lower(expected.text) == (actual.number ? "true" : "false");
    case Value::Ident: return expected.kind != Token::Set && Lower(expected.text) == Lower(actual.text);
    case Value::String: return expected.kind != Token::Set && expected.text == actual.text;
    case Value::Set: {
      if (expected.kind != Token::Set) return false;
      std::vector<std::string> a, b;
      for (const auto& s : actual.items) a.push_back(Lower(s));
      for (const auto& s : expected.items) b.push_back(Lower(s));
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      return a == b;
    }
  }
  return false;
}

}  // namespace drive
