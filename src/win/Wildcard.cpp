// Wildcard matching with the platform's rewriting of "*", "?" and ".".
#include "win/Wildcard.h"

#include "win/FileNameCase.h"
#include "win/Utf8.h"

namespace win {
namespace {

// Folded code points of a name; invalid bytes stand for themselves beyond Unicode.
std::u32string Folded(std::string_view text) {
  std::string upper = FileNameUpper(text);
  std::u32string out;
  out.reserve(upper.size());
  for (std::size_t i = 0; i < upper.size();) {
    char32_t code;
    if (DecodeUtf8(upper, i, code)) {
      out += code;
    } else {
      out += char32_t(0x120000 + static_cast<unsigned char>(upper[i]));
      ++i;
    }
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
  return MatchRows(folded, lastDot);
}

// Dynamic programming over (pattern position, name position), one row per pattern
// character from the end: time and memory stay linear in the name whatever the stars.
bool Wildcard::MatchRows(const std::u32string& name, std::size_t lastDot) const {
  const std::size_t n = name.size();
  std::vector<char> next(n + 1, 0), cur(n + 1, 0);
  next[n] = 1;
  for (std::size_t p = expr_.size(); p-- > 0;) {
    char32_t e = expr_[p];
    for (std::size_t i = n + 1; i-- > 0;) {
      bool more = i < n;
      switch (e) {
        case kStar: cur[i] = next[i] || (more && cur[i + 1]); break;
        case kDosStar: {
          std::size_t limit = lastDot != std::u32string::npos && i <= lastDot ? lastDot : n;
          cur[i] = next[i] || (i < limit && cur[i + 1]);
          break;
        }
        case kDosQuestion: cur[i] = more && name[i] != '.' ? next[i + 1] : next[i]; break;
        case kDosDot: cur[i] = more ? (name[i] == '.' && next[i + 1]) : next[i]; break;
        default: cur[i] = more && name[i] == e && next[i + 1];
      }
    }
    std::swap(cur, next);
  }
  return next[0] != 0;
}

}  // namespace win
