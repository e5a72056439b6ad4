// Text drawn by glyph index: the same pixels as by character, alignment, spacing, faces' ends, and the metafile
// records.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "GdiCanvas.h"
#include "MetafileTestBuilder.h"
#include "win/gdi/EmfPlayer.h"
#include "win/gdi/FontEngine.h"
#include "win/gdi/Metafile.h"
#include "win/gdi/WmfPlayer.h"

using gdi::test::Canvas;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

// The standard TrueType order of printable ASCII, which the substitute faces keep:
// space is glyph 3, '0' 19, 'A' 36, 'a' 68.
std::vector<WCHAR> Indices(std::string_view text) {
  std::vector<WCHAR> out;
  for (char c : text) out.push_back(static_cast<WCHAR>(c - 29));
  return out;
}

// The ink box of every non-white pixel; empty when there is none.
RECT InkBox(const Canvas& c) {
  RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  Canvas& m = const_cast<Canvas&>(c);
  for (int y = 0; y < m.dib().Height(); ++y)
    for (int x = 0; x < m.dib().Width(); ++x)
      if (c.At(x, y) != kWhite) {
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r.left == INT_MAX ? RECT{} : r;
}

// A canvas with the font and the DC settings of one case selected.
struct Setup {
  int height = -20;
  int escapement = 0;
  bool underline = false;
  UINT align = TA_LEFT | TA_TOP;
  int bkMode = TRANSPARENT;
};

class Scene {
 public:
  explicit Scene(const Setup& s, int width = 160, int height = 60) : canvas_(width, height) {
    font_ = CreateFontA(s.height, 0, s.escapement, 0, FW_NORMAL, 0, s.underline, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(canvas_.dc(), font_);
    SetTextAlign(canvas_.dc(), s.align);
    SetBkMode(canvas_.dc(), s.bkMode);
    SetBkColor(canvas_.dc(), RGB(0, 0, 255));
  }
  ~Scene() {
    SelectObject(canvas_.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font_);
  }
  Canvas& canvas() { return canvas_; }
  HDC dc() const { return canvas_.dc(); }

 private:
  Canvas canvas_;
  HFONT font_;
};

struct SameAsCharsCase {
  const char* name;
  Setup setup;
  int x, y;
  const char* text;
  std::vector<INT> dx;
  UINT options = 0;
  RECT rect{};
};

TEST(GlyphIndexText, AsciiByIndexDrawsTheSamePixelsAsByCharacter) {
  const SameAsCharsCase cases[] = {
      {"plain", {}, 4, 4, "Aa0 Hello", {}},
      {"dx spacing", {}, 4, 4, "WiW", {30, 5, 12}},
      {"right aligned", {-20, 0, false, TA_RIGHT | TA_BASELINE}, 150, 40, "Right", {}},
      {"centred", {-20, 0, false, TA_CENTER | TA_BOTTOM}, 80, 55, "Centre", {}},
      {"underlined, opaque", {-16, 0, true, TA_LEFT | TA_TOP, OPAQUE}, 6, 6, "Under line", {}},
      {"clipped", {}, 4, 4, "Clipped", {}, ETO_CLIPPED | ETO_OPAQUE, {10, 8, 50, 20}},
      {"rotated", {-18, 450}, 20, 55, "Tilt", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene byChar(c.setup), byIndex(c.setup);
    const std::string text = c.text;
    const std::vector<WCHAR> glyphs = Indices(text);
    const INT* dx = c.dx.empty() ? nullptr : c.dx.data();
    const RECT* rect = c.options ? &c.rect : nullptr;
    ASSERT_TRUE(ExtTextOutA(byChar.dc(), c.x, c.y, c.options, rect, text.data(), static_cast<UINT>(text.size()), dx));
    ASSERT_TRUE(ExtTextOutW(byIndex.dc(), c.x, c.y, c.options | ETO_GLYPH_INDEX, rect, glyphs.data(),
                            static_cast<UINT>(glyphs.size()), dx));
    EXPECT_GT(byChar.canvas().Count(kBlack), 20);
    EXPECT_EQ(byIndex.canvas().Picture(), byChar.canvas().Picture());
  }
}

// UTF-16 text the font's code page lacks (Cyrillic here) draws the face's own glyphs for
// it, found through its Unicode map, not question marks; the rest of the run as before.
TEST(GlyphIndexText, CharactersOutsideTheCodePageDrawTheirOwnGlyphs) {
  gdi::FontRequest request;
  request.faceName = "Arial";
  request.height = -20;
  const auto font = gdi::RealizeFont(request);
  const WCHAR zhe = 0x0416, ya = 0x042F;
  ASSERT_NE(font->GlyphOfUnicode(zhe), 0);
  ASSERT_NE(font->GlyphOfUnicode(ya), font->GlyphOfUnicode(zhe));
  const std::vector<WCHAR> text = {zhe, ya, ' ', 'A', 'b'};
  const std::vector<WCHAR> glyphs = {font->GlyphOfUnicode(zhe), font->GlyphOfUnicode(ya), font->GlyphOf(' '),
                                     font->GlyphOf('A'), font->GlyphOf('b')};
  const std::vector<WCHAR> marks = {'?', '?', ' ', 'A', 'b'};
  const INT dx[] = {16, 16, 6, 14, 12};
  for (const INT* spacing : {static_cast<const INT*>(nullptr), dx}) {
    Scene unicode({}), byIndex({}), questionMarks({});
    ASSERT_TRUE(ExtTextOutW(unicode.dc(), 4, 4, 0, nullptr, text.data(), 5, spacing));
    ASSERT_TRUE(ExtTextOutW(byIndex.dc(), 4, 4, ETO_GLYPH_INDEX, nullptr, glyphs.data(), 5, spacing));
    ASSERT_TRUE(ExtTextOutW(questionMarks.dc(), 4, 4, 0, nullptr, marks.data(), 5, spacing));
    EXPECT_EQ(unicode.canvas().Picture(), byIndex.canvas().Picture());
    EXPECT_NE(unicode.canvas().Picture(), questionMarks.canvas().Picture());
  }
}

TEST(GlyphIndexText, DxPlacesEachGlyphAndAlignmentUsesTheRunsExtent) {
  const std::vector<WCHAR> ii = Indices("ii");
  Scene tight({}), wide({});
  const INT narrow[] = {6, 6}, far[] = {80, 6};
  ExtTextOutW(tight.dc(), 4, 4, ETO_GLYPH_INDEX, nullptr, ii.data(), 2, narrow);
  ExtTextOutW(wide.dc(), 4, 4, ETO_GLYPH_INDEX, nullptr, ii.data(), 2, far);
  EXPECT_LT(InkBox(tight.canvas()).right, 4 + 6 + 8);
  EXPECT_GE(InkBox(wide.canvas()).right, 4 + 80);
  EXPECT_LT(InkBox(wide.canvas()).right, 4 + 80 + 8);

  // TA_RIGHT ends the run at the point, TA_CENTER splits it there; the extent is the
  // same as the characters'.
  const std::vector<WCHAR> run = Indices("Extent");
  SIZE byIndex{}, byChar{};
  Scene measure({});
  ASSERT_TRUE(GetTextExtentPointI(measure.dc(), reinterpret_cast<const WORD*>(run.data()), 6, &byIndex));
  ASSERT_TRUE(GetTextExtentPoint32A(measure.dc(), "Extent", 6, &byChar));
  EXPECT_EQ(byIndex.cx, byChar.cx);
  EXPECT_EQ(byIndex.cy, byChar.cy);
  EXPECT_GT(byIndex.cx, 40);

  Scene right({-20, 0, false, TA_RIGHT}), centre({-20, 0, false, TA_CENTER});
  ExtTextOutW(right.dc(), 150, 10, ETO_GLYPH_INDEX, nullptr, run.data(), 6, nullptr);
  ExtTextOutW(centre.dc(), 80, 10, ETO_GLYPH_INDEX, nullptr, run.data(), 6, nullptr);
  const RECT r = InkBox(right.canvas()), m = InkBox(centre.canvas());
  EXPECT_LE(r.right, 150);
  EXPECT_GE(r.right, 146);
  EXPECT_GE(r.left, 150 - byIndex.cx);
  EXPECT_NEAR((m.left + m.right) / 2.0, 80, 3);
}

TEST(GlyphIndexText, TaUpdateCpMovesTheCurrentPositionByTheRunsExtent) {
  Scene s({-20, 0, false, TA_UPDATECP});
  MoveToEx(s.dc(), 10, 5, nullptr);
  const std::vector<WCHAR> run = Indices("Move");
  SIZE extent{};
  GetTextExtentPointI(s.dc(), reinterpret_cast<const WORD*>(run.data()), 4, &extent);
  ExtTextOutW(s.dc(), 0, 0, ETO_GLYPH_INDEX, nullptr, run.data(), 4, nullptr);
  POINT now{};
  GetCurrentPositionEx(s.dc(), &now);
  EXPECT_EQ(now.x, 10 + extent.cx);
  EXPECT_EQ(now.y, 5);
}

TEST(GlyphIndexText, AnIndexBeyondTheFaceDrawsAndMeasuresAsNotdef) {
  Scene beyond({}), notdef({});
  const WCHAR past[] = {36, 60000, 37}, zero[] = {36, 0, 37};
  ExtTextOutW(beyond.dc(), 4, 4, ETO_GLYPH_INDEX, nullptr, past, 3, nullptr);
  ExtTextOutW(notdef.dc(), 4, 4, ETO_GLYPH_INDEX, nullptr, zero, 3, nullptr);
  EXPECT_EQ(beyond.canvas().Picture(), notdef.canvas().Picture());

  Scene ab({});
  const WCHAR twoLetters[] = {36, 37};
  ExtTextOutW(ab.dc(), 4, 4, ETO_GLYPH_INDEX, nullptr, twoLetters, 2, nullptr);
  EXPECT_GT(beyond.canvas().Count(kBlack), ab.canvas().Count(kBlack));  // the box is drawn

  const WORD one = 60000, none = 0;
  INT widths[2] = {};
  ASSERT_TRUE(GetCharWidthI(ab.dc(), 0, 1, &one, &widths[0]));
  ASSERT_TRUE(GetCharWidthI(ab.dc(), 0, 1, &none, &widths[1]));
  EXPECT_GT(widths[1], 0);
  EXPECT_EQ(widths[0], widths[1]);
  // A range by number, without an index array, gives the characters' widths too.
  INT range[3] = {}, chars[3] = {};
  ASSERT_TRUE(GetCharWidthI(ab.dc(), 36, 3, nullptr, range));
  ASSERT_TRUE(GetCharWidth32A(ab.dc(), 'A', 'C', chars));
  EXPECT_EQ(std::vector<INT>(range, range + 3), std::vector<INT>(chars, chars + 3));
}

TEST(GlyphIndexText, AnEmptyRunStillPaintsItsOpaqueBox) {
  Scene s({});
  const RECT box{10, 10, 30, 20};
  ASSERT_TRUE(ExtTextOutW(s.dc(), 10, 10, ETO_GLYPH_INDEX | ETO_OPAQUE, &box, nullptr, 0, nullptr));
  EXPECT_EQ(s.canvas().Count(0x0000FF), 20 * 10);
  EXPECT_EQ(s.canvas().At(10, 10), 0x0000FFu);
  EXPECT_EQ(s.canvas().At(30, 10), kWhite);
  EXPECT_FALSE(ExtTextOutW(s.dc(), 0, 0, ETO_GLYPH_INDEX, nullptr, nullptr, 3, nullptr));
}

TEST(GlyphIndexText, TheFontEngineBoundsAHugeRunLikeText) {
  gdi::FontRequest r;
  r.faceName = "Arial";
  r.height = -gdi::kMaxFontPixels;
  auto font = gdi::RealizeFont(r);
  const std::vector<std::uint16_t> glyphs(4000, 36);
  gdi::GlyphMask mask;
  font->RenderGlyphs(glyphs, nullptr, 0, mask);
  EXPECT_GT(mask.width, 0);
  EXPECT_LE(std::int64_t{mask.width} * mask.height, gdi::kMaxMaskPixels);
}

// Ink pixels of a mask, relative to its origin.
std::vector<std::pair<int, int>> InkAt(const gdi::GlyphMask& m) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.coverage[static_cast<std::size_t>(y) * m.width + x]) out.emplace_back(x - m.originX, y - m.originY);
  return out;
}

TEST(GlyphIndexText, GlyphsCachedWithoutTheirBitmapsDrawAndMeasureTheSame) {
  // Fonts of their own at a size whose bitmaps fill the cache's share long before the
  // face's end: every glyph of the face, highest first, leaves the low ones (the ASCII
  // letters) without bitmaps in `full`, while `fresh` keeps theirs.
  gdi::FontRequest r;
  r.faceName = "Arial";
  r.height = -100;
  r.weight = 401;
  auto full = gdi::RealizeFont(r);
  r.weight = 402;
  auto fresh = gdi::RealizeFont(r);
  ASSERT_GT(full->GlyphCount(), 2000);
  std::vector<std::uint16_t> all(static_cast<std::size_t>(full->GlyphCount()));
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint16_t>(all.size() - 1 - i);
  gdi::GlyphMask mask;
  full->RenderGlyphs(all, nullptr, 0, mask);

  std::vector<std::uint16_t> hello;
  for (WCHAR g : Indices("Hello")) hello.push_back(g);
  gdi::GlyphMask drawn, expected;
  full->RenderGlyphs(hello, nullptr, 0, drawn);
  fresh->RenderGlyphs(hello, nullptr, 0, expected);
  EXPECT_GT(InkAt(expected).size(), 1000u);
  EXPECT_EQ(InkAt(drawn), InkAt(expected));
  EXPECT_EQ(full->GlyphExtent(hello), fresh->GlyphExtent(hello));
  EXPECT_EQ(full->GlyphAdvance(36), full->Advance('A'));
}

// --- Through the players -------------------------------------------------------------

using metafiletest::EmfBuilder;
using metafiletest::WmfBuilder;

gdi::Dib PlayEmf(const std::vector<BYTE>& bytes) {
  std::shared_ptr<const gdi::EmfFile> emf;
  EXPECT_EQ(gdi::EmfFile::FromBits(bytes, emf), gdi::MetafileStatus::Ok);
  if (!emf) return gdi::Dib(1, 1);
  gdi::Dib target(100, 100);
  std::fill(target.Bits(), target.Bits() + target.PixelCount(), 0xFFFFFFFFu);
  HDC dc = gdi::CreateDibDC(&target);
  const RECT rect{0, 0, 100, 100};
  EXPECT_TRUE(gdi::PlayEnhMetaFile(dc, *emf, &rect));
  DeleteDC(dc);
  return target;
}

std::string Picture(const gdi::Dib& dib) {
  std::string out;
  for (int y = 0; y < dib.Height(); ++y) {
    for (int x = 0; x < dib.Width(); ++x) out += (dib.Row(y)[x] & 0xFFFFFF) == kWhite ? '.' : '#';
    out += '\n';
  }
  return out;
}

// An Arial font of 20 reference pixels, selected, and transparent text.
EmfBuilder EmfWithFont() {
  EmfBuilder b({0, 0, 2500, 2500}, {1000, 1000}, {250, 250});
  std::vector<DWORD> font = {1, static_cast<DWORD>(-20), 0, 0, 0, 400, 0, 0, 0};
  font.resize(1 + 7 + 16, 0);
  font[8] = 'A' | ('r' << 16);
  font[9] = 'i' | ('a' << 16);
  font[10] = 'l';
  b.Raw(EMR_EXTCREATEFONTINDIRECTW, font).Record(EMR_SELECTOBJECT, {1}).Record(EMR_SETBKMODE, {TRANSPARENT});
  return b;
}

// EMR_EXTTEXTOUTW of "Hi!" at (10, 30): rclBounds, iGraphicsMode, exScale, eyScale, then
// EMRTEXT (reference, 3 characters at 76, options, no rectangle, dx at 84 if any), the
// string padded to 8 bytes, and the dx array.
std::vector<DWORD> ExtTextOutW3(DWORD options, WCHAR a, WCHAR b, WCHAR c, std::initializer_list<DWORD> dx) {
  const DWORD offDx = dx.size() ? 84 : 0;
  std::vector<DWORD> r = {
      0,       0, 0, 0, GM_COMPATIBLE, 0, 0, 10, 30, 3, 76, options, 0, 0, 0, 0, offDx, DWORD{a} | (DWORD{b} << 16),
      DWORD{c}};
  r.insert(r.end(), dx);
  return r;
}

TEST(GlyphIndexMetafiles, EmfExtTextOutWWithGlyphIndicesDrawsLikeItsCharacters) {
  EmfBuilder byIndex = EmfWithFont(), byChar = EmfWithFont();
  const std::vector<WCHAR> g = Indices("Hi!");
  byIndex.Raw(EMR_EXTTEXTOUTW, ExtTextOutW3(ETO_GLYPH_INDEX, g[0], g[1], g[2], {16, 9, 12}));
  byChar.Raw(EMR_EXTTEXTOUTW, ExtTextOutW3(0, 'H', 'i', '!', {16, 9, 12}));
  const gdi::Dib a = PlayEmf(byIndex.Finish()), b = PlayEmf(byChar.Finish());
  const std::string picture = Picture(b);
  EXPECT_GT(std::count(picture.begin(), picture.end(), '#'), 40);
  EXPECT_EQ(Picture(a), picture);
}

TEST(GlyphIndexMetafiles, EmfAnsiPolyAndSmallTextRecordsCarryIndicesToo) {
  const std::vector<WCHAR> g = Indices("Hi!");
  EmfBuilder reference = EmfWithFont();
  reference.Raw(EMR_EXTTEXTOUTW, ExtTextOutW3(0, 'H', 'i', '!', {}));
  const std::string expected = Picture(PlayEmf(reference.Finish()));

  // EMR_EXTTEXTOUTA whose string holds the indices as 16-bit values (6 bytes for 3).
  SCOPED_TRACE("EMR_EXTTEXTOUTA");
  EmfBuilder ansi = EmfWithFont();
  ansi.Raw(EMR_EXTTEXTOUTA, {0, 0, 0, 0, GM_COMPATIBLE, 0, 0, 10, 30, 3, 76, ETO_GLYPH_INDEX, 0, 0, 0, 0, 0,
                             DWORD{g[0]} | (DWORD{g[1]} << 16), DWORD{g[2]}});
  EXPECT_EQ(Picture(PlayEmf(ansi.Finish())), expected);

  // EMR_POLYTEXTOUTW: rclBounds, iGraphicsMode, exScale, eyScale, cStrings, one EMRTEXT
  // (reference, 3 indices at 80, options, no rectangle, no dx), the indices.
  SCOPED_TRACE("EMR_POLYTEXTOUTW");
  EmfBuilder poly = EmfWithFont();
  poly.Raw(EMR_POLYTEXTOUTW, {0,
                              0,
                              0,
                              0,
                              GM_COMPATIBLE,
                              0,
                              0,
                              1,
                              10,
                              30,
                              3,
                              80,
                              ETO_GLYPH_INDEX,
                              0,
                              0,
                              0,
                              0,
                              0,
                              DWORD{g[0]} | (DWORD{g[1]} << 16),
                              DWORD{g[2]}});
  EXPECT_EQ(Picture(PlayEmf(poly.Finish())), expected);

  // EMR_SMALLTEXTOUT: x, y, cChars, fuOptions, iGraphicsMode, exScale, eyScale, then
  // 16-bit indices (no rectangle).
  SCOPED_TRACE("EMR_SMALLTEXTOUT");
  EmfBuilder small = EmfWithFont();
  small.Raw(EMR_SMALLTEXTOUT, {10, 30, 3, ETO_GLYPH_INDEX | ETO_NO_RECT, GM_COMPATIBLE, 0, 0,
                               DWORD{g[0]} | (DWORD{g[1]} << 16), DWORD{g[2]}});
  EXPECT_EQ(Picture(PlayEmf(small.Finish())), expected);

  // The same with one byte an index.
  SCOPED_TRACE("EMR_SMALLTEXTOUT, ETO_SMALL_CHARS");
  EmfBuilder bytes = EmfWithFont();
  bytes.Raw(EMR_SMALLTEXTOUT, {10, 30, 3, ETO_GLYPH_INDEX | ETO_NO_RECT | ETO_SMALL_CHARS, GM_COMPATIBLE, 0, 0,
                               DWORD{g[0]} | (DWORD{g[1]} << 8) | (DWORD{g[2]} << 16)});
  EXPECT_EQ(Picture(PlayEmf(bytes.Finish())), expected);
}

TEST(GlyphIndexMetafiles, AnAnsiRecordShortOfItsIndicesDrawsOnlyThoseItHolds) {
  // Three indices announced, five bytes of string, the record ending there: two
  // indices fit and the third is never read from beyond the record.
  const std::vector<WCHAR> g = Indices("Hi!");
  EmfBuilder cut = EmfWithFont(), two = EmfWithFont();
  std::vector<DWORD> record = {0,
                               0,
                               0,
                               0,
                               GM_COMPATIBLE,
                               0,
                               0,
                               10,
                               30,
                               3,
                               79,
                               ETO_GLYPH_INDEX,
                               0,
                               0,
                               0,
                               0,
                               0,
                               DWORD{g[0]} << 24,
                               (DWORD{g[0]} >> 8) | (DWORD{g[1]} << 8)};
  cut.Raw(EMR_EXTTEXTOUTA, record);
  two.Raw(EMR_EXTTEXTOUTW,
          {0, 0, 0, 0, GM_COMPATIBLE, 0, 0, 10, 30, 2, 76, 0, 0, 0, 0, 0, 0, DWORD{'H'} | (DWORD{'i'} << 16)});
  EXPECT_EQ(Picture(PlayEmf(cut.Finish())), Picture(PlayEmf(two.Finish())));
}

TEST(GlyphIndexMetafiles, WmfExtTextOutReadsItsStringAsIndices) {
  // META_CREATEFONTINDIRECT: height, width, escapement, orientation, weight, then
  // italic/underline, strike-out/charset, precisions, quality/pitch, face name.
  std::vector<WORD> font = {static_cast<WORD>(-20), 0, 0, 0, 400, 0, 0, 0, 0};
  const std::string face = "Arial";
  for (std::size_t i = 0; i < face.size(); i += 2)
    font.push_back(static_cast<WORD>(face[i] | (i + 1 < face.size() ? face[i + 1] << 8 : 0)));
  font.resize(9 + 16, 0);
  auto play = [&](std::vector<WORD> textRecord) {
    WmfBuilder b({0, 0, 100, 100}, 96);
    b.Raw(META_CREATEFONTINDIRECT, font).Record(META_SELECTOBJECT, {0}).Record(META_SETBKMODE, {TRANSPARENT});
    b.Raw(META_EXTTEXTOUT, textRecord);
    std::shared_ptr<const gdi::WmfFile> wmf;
    const std::vector<BYTE> bytes = b.Finish(false);
    EXPECT_EQ(gdi::WmfFile::FromBits(bytes, wmf), gdi::MetafileStatus::Ok);
    if (!wmf) return std::string();
    gdi::Dib target(100, 100);
    std::fill(target.Bits(), target.Bits() + target.PixelCount(), 0xFFFFFFFFu);
    HDC dc = gdi::CreateDibDC(&target);
    EXPECT_TRUE(gdi::PlayPlaceableMetaFile(dc, *wmf, {0, 0, 100, 100}, 96, {0, 0, 100, 100}));
    DeleteDC(dc);
    return Picture(target);
  };
  const std::vector<WCHAR> g = Indices("Hi");
  // y, x, count, options, then the string: the byte form "Hi" and, with ETO_GLYPH_INDEX,
  // the two indices' four bytes (count 2, so the record holds them as its dx words).
  const std::string byChar = play({30, 10, 2, 0, 'H' | ('i' << 8)});
  const std::string byIndex = play({30, 10, 2, ETO_GLYPH_INDEX, g[0], g[1]});
  EXPECT_GT(std::count(byChar.begin(), byChar.end(), '#'), 20);
  EXPECT_EQ(byIndex, byChar);
}

}  // namespace
