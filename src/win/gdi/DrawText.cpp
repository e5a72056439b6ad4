// DrawTextA: lines, word breaks, tabs, alignment in a rectangle, and "&" prefixes underlined.
#include <algorithm>
#include <string>
#include <vector>

#include "win/gdi/Gdi.h"
#include "win/gdi/Transform.h"

namespace {

// Turns a string into lines, then either measures them or draws them inside a rectangle. The text
// is split at newlines, loses its prefix marks, has its tabs expanded and is then wrapped, so
// wrapping measures the characters that will be drawn. A Line carries the underline position with
// its text, and wrapping hands it to the piece that holds that character. Widths come from the
// font selected in the DC, so select it before the call.
struct Line {
  std::string text;
  int prefixAt = -1;  // index in text of the character to underline
};

int Width(HDC dc, const std::string& s) {
  SIZE size{};
  GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), &size);
  return size.cx;
}

// Removes the "&" marks; "&&" stands for one "&". Returns where the underline goes.
int StripPrefix(std::string& s) {
  std::string out;
  int at = -1;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Skips the mark and copies what follows: "&File" gives "File" with the underline at 0, "a&&b"
    // gives "a&b" with none. With several marks the last one wins.
    if (s[i] == '&' && i + 1 < s.size()) {
      ++i;
      if (s[i] != '&') at = static_cast<int>(out.size());
    } else if (s[i] == '&') {
      // A lone "&" at the very end marks nothing and is dropped.
      continue;
    }
    out.push_back(s[i]);
  }
  s = std::move(out);
  return at;
}

std::string ExpandTabs(HDC dc, const std::string& s) {
  std::string out;
  // Stops lie eight widths of "x" apart; at least 1, because the width is divided by it below.
  const int tab = std::max(1, Width(dc, "x") * 8);
  for (char c : s) {
    if (c != '\t') {
      out.push_back(c);
      continue;
    }
    const int w = Width(dc, out);
    // The next stop strictly beyond the text: with stops every 56, a width of 20 goes to 56 and a
    // width of 56 to 112.
    const int target = (w / tab + 1) * tab;
    // A tab adds at least one space. The size bound ends the loop even if spaces have no width in
    // this font.
    do out.push_back(' ');
    while (Width(dc, out) < target && out.size() < 65536);
  }
  return out;
}

// Greedy breaks at spaces; a word longer than the line is broken where it overflows.
void WrapInto(HDC dc, const Line& line, int maxWidth, std::vector<Line>& out) {
  std::size_t begin = 0;
  const std::string& s = line.text;
  // An empty line is kept, so a blank line still takes up its height.
  if (s.empty()) {
    out.push_back(line);
    return;
  }
  while (begin < s.size()) {
    std::size_t end = begin, lastBreak = std::string::npos;
    while (end < s.size()) {
      if (s[end] == ' ') lastBreak = end;
      // The first character is accepted even if it is too wide, so every pass moves on. The space
      // test comes before this one, so a space that itself overflows can still be the break.
      if (Width(dc, s.substr(begin, end - begin + 1)) > maxWidth && end > begin) break;
      ++end;
    }
    std::size_t cut = end;
    // With room for five equal characters, "aaa bbb" overflows at index 5 and is cut at the space,
    // index 3; the next piece starts at 4. If the rest fits, or no space follows begin, the cut
    // stays at end.
    if (end < s.size() && lastBreak != std::string::npos && lastBreak > begin) cut = lastBreak;
    Line part{s.substr(begin, cut - begin), -1};
    while (!part.text.empty() && part.text.back() == ' ') part.text.pop_back();
    // Makes the index relative to the piece: 6 in a piece that begins at 4 becomes 2.
    if (line.prefixAt >= static_cast<int>(begin) && line.prefixAt < static_cast<int>(cut))
      part.prefixAt = line.prefixAt - static_cast<int>(begin);
    out.push_back(std::move(part));
    begin = cut;
    while (begin < s.size() && s[begin] == ' ') ++begin;
  }
}

}  // namespace

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  if (!text || !rect) return 0;
  TEXTMETRICA tm;
  if (!GetTextMetricsA(dc, &tm)) return 0;
  std::string all = count < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(count));
  if (all.size() > 65536) all.resize(65536);
  const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const int maxWidth = gdi::ClampToInt(static_cast<long long>(rect->right) - rect->left);

  std::vector<Line> raw;
  if (format & DT_SINGLELINE) {
    std::string s = all;
    for (char& c : s)
      if (c == '\r' || c == '\n') c = ' ';
    raw.push_back({s, -1});
  } else {
    std::size_t pos = 0;
    // With <=, text ending in a newline yields a final empty line, and empty text yields one line.
    while (pos <= all.size()) {
      std::size_t nl = all.find('\n', pos);
      std::string s = all.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
      if (!s.empty() && s.back() == '\r') s.pop_back();
      raw.push_back({s, -1});
      if (nl == std::string::npos) break;
      pos = nl + 1;
    }
  }
  for (Line& l : raw) {
    if (!(format & DT_NOPREFIX)) l.prefixAt = StripPrefix(l.text);
    if (format & DT_EXPANDTABS) l.text = ExpandTabs(dc, l.text);
    // The marks have already been stripped; only the underline is given up.
    if (format & DT_HIDEPREFIX) l.prefixAt = -1;
  }
  std::vector<Line> lines;
  for (const Line& l : raw) {
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) WrapInto(dc, l, maxWidth, lines);
    else lines.push_back(l);
  }
  const int total = gdi::ClampToInt(static_cast<long long>(lineHeight) * static_cast<long long>(lines.size()));
  // Measuring keeps left and top, moves right and bottom to fit the text, and draws nothing.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, Width(dc, l.text));
    rect->right = gdi::ClampToInt(static_cast<long long>(rect->left) + widest);
    rect->bottom = gdi::ClampToInt(static_cast<long long>(rect->top) + total);
    return total;
  }
  const long long top = rect->top, bottom = rect->bottom;
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    // A 20-pixel line in a rectangle from 0 to 50 starts at 15.
    if (format & DT_VCENTER) y = gdi::ClampToInt(top + (bottom - top - lineHeight) / 2);
    else if (format & DT_BOTTOM) y = gdi::ClampToInt(bottom - lineHeight);
  }
  // The positions computed here are top-left corners, so the caller's alignment is set aside until
  // the end.
  const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
  const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
  for (const Line& l : lines) {
    const int w = Width(dc, l.text);
    int x = rect->left;
    if (format & DT_CENTER) x = gdi::ClampToInt(rect->left + (static_cast<long long>(maxWidth) - w) / 2);
    else if (format & DT_RIGHT) x = gdi::ClampToInt(static_cast<long long>(rect->right) - w);
    ExtTextOutA(dc, x, y, options, rect, l.text.data(), static_cast<UINT>(l.text.size()), nullptr);
    if (l.prefixAt >= 0 && l.prefixAt < static_cast<int>(l.text.size())) {
      // The prefix character's underline, one pixel below the baseline, in the text colour.
      const int x0 = gdi::ClampToInt(static_cast<long long>(x) +
                                     Width(dc, l.text.substr(0, static_cast<std::size_t>(l.prefixAt))));
      const int x1 = gdi::ClampToInt(static_cast<long long>(x) +
                                     Width(dc, l.text.substr(0, static_cast<std::size_t>(l.prefixAt) + 1)));
      HBRUSH brush = CreateSolidBrush(GetTextColor(dc));
      const long long baseline = static_cast<long long>(y) + tm.tmAscent;
      RECT under{x0, gdi::ClampToInt(baseline + 1), x1, gdi::ClampToInt(baseline + 2)};
      // ETO_CLIPPED applies only to the text call, so the bar's sides are cut to the rectangle
      // here.
      if (!(format & DT_NOCLIP)) {
        under.left = std::max(under.left, rect->left);
        under.right = std::min(under.right, rect->right);
      }
      if (under.left < under.right) FillRect(dc, &under, brush);
      DeleteObject(brush);
    }
    y = gdi::ClampToInt(static_cast<long long>(y) + lineHeight);
  }
  SetTextAlign(dc, oldAlign);
  return total;
}
