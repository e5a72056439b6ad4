// Wildcard matching with the platform's rewriting of "*", "?" and ".".
#include "win/Wildcard.h"

#include "win/FileNameCase.h"

namespace win {
namespace {

// Folded code points of a name; invalid bytes stand for themselves beyond Unicode.
std::u32string Folded(std::string_view text) {
  std::string upper = FileNameUpper(text);
  std::u32string out;
  out.reserve(upper.size());
  for (std::size_t i = 0; i < upper.size();) {
    auto b0 = static_cast<unsigned char>(upper[i]);
    int len = b0 < 0x80 ? 1 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 ? 2 : 0;
    if (len == 1 || len == 0 || i + len > upper.size() || !IsValidUtf8(std::string_view(upper).substr(i, len))) {
      out += len == 1 ? char32_t(b0) : char32_t(0x120000 + b0);
      ++i;
      continue;
    }
    char32_t v = b0 & (0x7F >> len);
    for (int k = 1; k < len; ++k) v = (v << 6) | (static_cast<unsigned char>(upper[i + k]) & 0x3F);
    out += v;
    i += len;
  }
  return out;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

std::vector<std::string> SplitMask(std::string_view mask) {
  std::vector<std::string> patterns;
  std::size_t start = 0;
  while (true) {
    auto semi = mask.find(';', start);
    patterns.emplace_back(mask.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  return patterns;
}

Wildcard::Wildcard(std::string_view pattern) {
  if (pattern.empty()) {
    empty_ = true;
    return;
  }
  std::string_view trimmed = pattern;
  if (trimmed.size() > 1 && trimmed.back() == '.') trimmed.remove_suffix(1);
  if (trimmed == "*.*") pattern = "*";
  std::u32string folded = Folded(pattern);
  for (std::size_t i = 0; i < folded.size(); ++i) {
    char32_t c = folded[i];
    char32_t next = i + 1 < folded.size() ? folded[i + 1] : 0;
    if (c == '?') {
      expr_ += kDosQuestion;
      wild_ = true;
    } else if (c == '*') {
      expr_ += next == '.' ? char32_t(kDosStar) : char32_t(kStar);
      wild_ = true;
    } else if (c == '.' && (next == '*' || next == '?')) {
      expr_ += kDosDot;
    } else if (c == '.' && i + 1 == folded.size() && folded.size() > 1) {
      // the final dot is dropped
    } else {
      expr_ += c;
    }
  }
  // "*.bmp": a leading star, then ASCII literals only. A DOS star cannot pass the last dot,
  // but the literal holds that dot, so the test is the same.
  if (expr_.size() > 1 && (expr_[0] == kStar || expr_[0] == kDosStar)) {
    bool plain = true;
    for (std::size_t i = 1; i < expr_.size(); ++i) {
      if (expr_[i] >= 0x80) plain = false;
    }
    if (plain) {
      suffixOnly_ = true;
      for (std::size_t i = 1; i < expr_.size(); ++i) asciiSuffix_ += static_cast<char>(expr_[i]);
    }
  }
}

bool Wildcard::Matches(std::string_view name) const {
  if (empty_ || name.empty()) return false;
  if (suffixOnly_) {
    if (name.size() < asciiSuffix_.size()) return false;
    std::string_view tail = name.substr(name.size() - asciiSuffix_.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
      if (AsciiUpper(tail[i]) != asciiSuffix_[i]) return false;
    }
    return true;
  }
  std::u32string folded = Folded(name);
  std::size_t lastDot = folded.rfind(U'.');
  return MatchFrom(0, folded, 0, lastDot);
}

bool Wildcard::MatchFrom(std::size_t p, const std::u32string& name, std::size_t n, std::size_t lastDot) const {
  while (p < expr_.size()) {
    char32_t e = expr_[p];
    if (e == kStar || e == kDosStar) {
      // Try every length; a DOS star may not run past the name's last dot.
      std::size_t limit = name.size();
      if (e == kDosStar && lastDot != std::u32string::npos && n <= lastDot) limit = lastDot;
      for (std::size_t k = n; k <= limit; ++k) {
        if (MatchFrom(p + 1, name, k, lastDot)) return true;
      }
      return false;
    }
    if (e == kDosQuestion) {
      if (n < name.size() && name[n] != '.') ++n;
      ++p;
      continue;
    }
    if (e == kDosDot) {
      if (n < name.size() && name[n] == '.') {
        ++n;
      } else if (n != name.size()) {
        return false;
      }
      ++p;
      continue;
    }
    if (n >= name.size() || name[n] != e) return false;
    ++p;
    ++n;
  }
  return n == name.size();
}

}  // namespace win
