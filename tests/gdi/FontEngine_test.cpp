// Tests of the font engine: face mapping, sizes and metrics, advances and rendered runs.
#include "win/gdi/FontEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <thread>

#include "win/gdi/FaceTable.h"

namespace gdi {
namespace {

// Fields not passed here keep the defaults of FontRequest. A negative height asks for an em of
// that many pixels, a positive one for a whole cell, and 400 is regular weight.
FontRequest Req(std::string face, int height, int weight = 400) {
  FontRequest r;
  r.faceName = std::move(face);
  r.height = height;
  r.weight = weight;
  return r;
}

// Realizes the font on each call and renders one run into a fresh mask. A null dx leaves the
// characters at their natural advances. When dx is given it needs one entry per byte of text,
// since its length is not passed along.
GlyphMask Draw(const FontRequest& r, std::string_view text, const int* dx = nullptr, int extra = 0,
               const RECT* clip = nullptr) {
  GlyphMask m;
  RealizeFont(r)->Render(text, dx, extra, m, clip);
  return m;
}

// Takes mask coordinates, so a position relative to the text origin needs originX and originY
// added first. Range checks come before the index, which lets tests probe pixels outside the mask
// and read them as blank. The cast makes the row offset a size_t product.
bool Ink(const GlyphMask& m, int x, int y) {
  return x >= 0 && y >= 0 && x < m.width && y < m.height && m.coverage[static_cast<std::size_t>(y) * m.width + x] != 0;
}

int InkCount(const GlyphMask& m) {
  return static_cast<int>(std::count_if(m.coverage.begin(), m.coverage.end(), [](auto v) { return v != 0; }));
}

// Ink bounds relative to the origin: {left, top, right, bottom}, exclusive right and bottom.
RECT InkBounds(const GlyphMask& m) {
  // The inverted start lets the first inked pixel set all four edges. A mask without ink returns
  // these extremes unchanged, so a width must not be computed from it: INT_MIN - INT_MAX
  // overflows.
  RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (Ink(m, x, y)) {
        r.left = std::min<LONG>(r.left, x - m.originX);
        r.top = std::min<LONG>(r.top, y - m.originY);
        // The + 1 makes the edge exclusive: with originX 3, a lone pixel in column 5 gives left 2
        // and right 3, a width of 1.
        r.right = std::max<LONG>(r.right, x - m.originX + 1);
        r.bottom = std::max<LONG>(r.bottom, y - m.originY + 1);
      }
  return r;
}

TEST(FontEngineFaces, WindowsNamesMapToTheirLinuxFamilies) {
  // The NUL inside the name has to reach the mapper. The table therefore builds its view with an
  // explicit length, sizeof less the terminator, because a view made from the bare pointer would
  // stop after "Arial".
  static constexpr char kWithNul[] = "Arial\0junk after the name";
  struct Case {
    std::string_view face;
    std::uint8_t charSet, pitchAndFamily;
    const char* family;
  } cases[] = {
      {"MS Sans Serif", 1, 0, "Liberation Sans"},
      {"System", 1, 0, "Liberation Sans"},
      {"Arial", 0, 0, "Liberation Sans"},
      {"ARIAL", 0, 0, "Liberation Sans"},
      {"  Arial ", 0, 0, "Liberation Sans"},
      {std::string_view(kWithNul, sizeof kWithNul - 1), 0, 0, "Liberation Sans"},
      {"Times New Roman", 0, 0, "Liberation Serif"},
      {"Courier New", 0, 0, "Liberation Mono"},
      {"DejaVu Serif", 0, 0, "DejaVu Serif"},  // a family fontconfig knows by name
      {"No Such Face At All", 0, fonts::FF_ROMAN, "Liberation Serif"},
      {"No Such Face At All", 0, fonts::FF_MODERN, "Liberation Mono"},
      {"No Such Face At All", 0, fonts::FIXED_PITCH, "Liberation Mono"},
      // Nothing said of its family: the platform mapper's sans face, not fontconfig's wider default.
      {"No Such Face At All", 0, 0, "Liberation Sans"},
      {"", fonts::OEM_CHARSET, 0, "DejaVu Sans Mono"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MappedFamily(c.face, c.charSet, c.pitchAndFamily), c.family) << c.face;
  }
}

TEST(FontEngineFaces, UnknownFaceStillDrawsText) {
  auto font = RealizeFont(Req("Quite Unknown Face 12", -13));
  EXPECT_FALSE(font->Metrics().familyName.empty());
  EXPECT_TRUE(font->HasGlyph('A'));
  // The threshold only separates drawn letters from an empty or nearly empty mask; it is not an
  // exact count for this face.
  EXPECT_GT(InkCount(Draw(Req("Quite Unknown Face 12", -13), "Abc")), 20);
}

// The comparison is between the returned pointers, not the fonts' contents: equal requests must
// yield the same object, and one pixel of height is enough to yield another.
TEST(FontEngineFaces, SameRequestIsRealizedOnce) {
  EXPECT_EQ(RealizeFont(Req("Arial", -13)), RealizeFont(Req("Arial", -13)));
  EXPECT_NE(RealizeFont(Req("Arial", -13)), RealizeFont(Req("Arial", -14)));
}

// Height -14 asks for an em of 14; the cell adds the internal leading of 2 and comes to 16. The
// metrics keep both names: the face asked for and the family that stands in for it.
TEST(FontEngineMetrics, SystemFontOfTheMainWindowHasALineOf16) {
  const FontMetrics& m = RealizeFont(Req("System", -14))->Metrics();
  EXPECT_EQ(m.ascent + m.descent, 16);
  EXPECT_EQ(m.height, 16);
  EXPECT_EQ(m.internalLeading, 2);
  EXPECT_EQ(m.familyName, "Liberation Sans");
  EXPECT_EQ(m.faceName, "System");
}

TEST(FontEngineMetrics, NegativeHeightIsTheEmAndPositiveTheCell) {
  struct Case {
    const char* face;
    int height;
  } cases[] = {{"System", -13},      {"MS Sans Serif", -13}, {"MS Sans Serif", -16}, {"Times New Roman", -20},
               {"Courier New", -13}, {"Arial", -100},        {"Arial", 16},          {"Times New Roman", 40},
               {"Courier New", 11}};
  for (const Case& c : cases) {
    const FontMetrics& m = RealizeFont(Req(c.face, c.height))->Metrics();
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_GT(m.descent, 0);
    if (c.height < 0) {
      // Cell less internal leading is the em, so this must hold exactly: a request of -13 leaves
      // 13 whatever the leading is.
      EXPECT_EQ(m.height - m.internalLeading, -c.height);
    } else {
      // A cell height can't always be met, because ascent and descent are whole pixels; one pixel
      // either way is accepted.
      EXPECT_NEAR(m.height, c.height, 1);
    }
    EXPECT_GE(m.maxCharWidth, m.aveCharWidth);
  }
}

// A cell height takes the em that fills it, rounded, and one less when that em's cell
// would be taller than asked; the cell then comes from the rounded ascent and descent.
// Figures of Windows GDI under Wine for the same files (Liberation Sans and Serif).
TEST(FontEngineMetrics, CellHeightsGiveThePlatformsCells) {
  // The result can fall on either side of the request. Arial at 33 gives ascent 26 and descent 6,
  // a cell of 32, while Arial at 29 gives 24 and 6, a cell of 30.
  struct Case {
    const char* face;
    int height, cell, ascent;
  } cases[] = {{"Arial", 33, 32, 26},           {"Arial", 29, 30, 24},           {"Arial", 13, 14, 11},
               {"Times New Roman", 16, 15, 12}, {"Times New Roman", 23, 24, 19}, {"Times New Roman", 17, 16, 13}};
  for (const Case& c : cases) {
    const FontMetrics& m = RealizeFont(Req(c.face, c.height))->Metrics();
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
    EXPECT_EQ(m.height, c.cell);
    EXPECT_EQ(m.ascent, c.ascent);
  }
}

// The high four bits of pitchAndFamily hold the family and the low ones describe the font; 0x07 is
// a proportional outline face and 0x06 a fixed one. The character set reported is the realized
// one: Times New Roman is asked for with 1 and comes back as ANSI_CHARSET.
TEST(FontEngineMetrics, PitchFamilyAndCharSetDescribeTheRealizedFace) {
  struct Case {
    const char* face;
    std::uint8_t charSet;
    std::uint8_t pitchAndFamily, realizedCharSet;
  } cases[] = {
      {"Arial", 0, fonts::FF_SWISS | 0x07, fonts::ANSI_CHARSET},
      {"Times New Roman", 1, fonts::FF_ROMAN | 0x07, fonts::ANSI_CHARSET},
      {"Courier New", 0, fonts::FF_MODERN | 0x06, fonts::ANSI_CHARSET},  // fixed pitch clears bit 0
      {"Symbol", fonts::SYMBOL_CHARSET, fonts::FF_DECORATIVE | 0x07, fonts::SYMBOL_CHARSET},
      {"Terminal", fonts::OEM_CHARSET, fonts::FF_MODERN | 0x06, fonts::OEM_CHARSET},
  };
  for (const Case& c : cases) {
    FontRequest r = Req(c.face, -13);
    r.charSet = c.charSet;
    const FontMetrics& m = RealizeFont(r)->Metrics();
    EXPECT_EQ(m.pitchAndFamily, c.pitchAndFamily) << c.face;
    EXPECT_EQ(m.charSet, c.realizedCharSet) << c.face;
  }
}

// Zero means no preference, and the default of about 16 is the height of the cell, not of the em.
TEST(FontEngineMetrics, ZeroHeightGivesTheDefaultCell) {
  EXPECT_NEAR(RealizeFont(Req("Arial", 0))->Metrics().height, 16, 1);
}

// A nonzero width is the average character width wanted; it stretches glyphs horizontally and
// leaves the height alone. Extents must follow the same ratio: with a natural average of 10, width
// 6 would give 0.6 and width 20 would give 2.
TEST(FontEngineMetrics, WidthScalesTheAverageCharacterWidth) {
  FontRequest narrow = Req("Arial", -24), wide = Req("Arial", -24);
  narrow.width = 6;
  wide.width = 20;
  auto n = RealizeFont(narrow), w = RealizeFont(wide), natural = RealizeFont(Req("Arial", -24));
  EXPECT_NEAR(n->Metrics().aveCharWidth, 6, 1);
  EXPECT_NEAR(w->Metrics().aveCharWidth, 20, 1);
  EXPECT_EQ(n->Metrics().height, natural->Metrics().height);
  double naturalAverage = natural->Metrics().aveCharWidth;
  // The conversion to double keeps the ratio from being an integer division, which would truncate
  // it to 0 for the narrow font.
  EXPECT_NEAR(n->Extent("Condensed") / double(natural->Extent("Condensed")), 6 / naturalAverage, 0.1);
  EXPECT_NEAR(w->Extent("Condensed") / double(natural->Extent("Condensed")), 20 / naturalAverage, 0.1);
}

TEST(FontEngineMetrics, AbsurdSizesAreClamped) {
  auto huge = RealizeFont(Req("Arial", -1000000));
  EXPECT_EQ(huge->Metrics().height - huge->Metrics().internalLeading, kMaxFontPixels);
  // INT_MIN has no positive counterpart in int, so it can't simply be negated to get the em. It
  // has to end at the same limit as -1000000, and at the same font object.
  EXPECT_EQ(huge, RealizeFont(Req("Arial", INT_MIN)));
  FontRequest r = Req("Arial", INT_MAX);
  r.width = INT_MIN;
  r.escapement = INT_MIN;
  r.weight = INT_MIN;
  auto odd = RealizeFont(r);
  // A positive height limits the cell, whose ascent and descent are rounded separately, hence the
  // slack of 2 pixels.
  EXPECT_LE(odd->Metrics().height, kMaxFontPixels + 2);
  EXPECT_GT(odd->Metrics().aveCharWidth, 0);
  // The other end of the range: even a one-pixel request must produce a cell with some height.
  EXPECT_GT(RealizeFont(Req("Arial", 1))->Metrics().height, 0);
}

// The reported weight is that of the face chosen, not the number asked for: 599 still takes the
// regular face and reports 400. Wider stems show up as a longer extent and as more ink.
TEST(FontEngineStyle, WeightSelectsTheBoldFace) {
  auto regular = RealizeFont(Req("MS Sans Serif", -13, 400));
  auto bold = RealizeFont(Req("MS Sans Serif", -13, 700));
  auto semi = RealizeFont(Req("MS Sans Serif", -13, 599));
  EXPECT_EQ(bold->Metrics().weight, 700);
  EXPECT_EQ(semi->Metrics().weight, 400);
  EXPECT_GT(bold->Extent("Drive C:"), regular->Extent("Drive C:"));
  EXPECT_GT(InkCount(Draw(Req("MS Sans Serif", -13, 700), "lllll")),
            InkCount(Draw(Req("MS Sans Serif", -13, 400), "lllll")));
}

// The System face is heavy at any weight asked: it draws as its substitute's bold, at the
// same cell, while the family it stands for keeps its regular face.
TEST(FontEngineStyle, SystemIsHeavyAtEveryWeight) {
  // The reference is the bold of MS Sans Serif, which maps to the same family. Equal coverage
  // shows that the same glyphs are drawn, not merely glyphs of equal width.
  for (int weight : {0, 400, 700}) {
    auto system = RealizeFont(Req("System", -14, weight));
    EXPECT_EQ(system->Metrics().weight, 700) << weight;
    EXPECT_EQ(system->Metrics().height, 16) << weight;
    EXPECT_EQ(system->Extent("filename"), RealizeFont(Req("MS Sans Serif", -14, 700))->Extent("filename")) << weight;
    GlyphMask heavy = Draw(Req("System", -14, weight), "path filename");
    GlyphMask bold = Draw(Req("MS Sans Serif", -14, 700), "path filename");
    EXPECT_EQ(heavy.coverage, bold.coverage) << weight;
  }
  // Both requests use the default weight of 400, so the extra ink comes from the face name alone.
  // The check after it makes sure the forced weight does not spread to other names of the family.
  EXPECT_GT(InkCount(Draw(Req("System", -14), "lllll")), InkCount(Draw(Req("MS Sans Serif", -14), "lllll")));
  EXPECT_EQ(RealizeFont(Req("MS Sans Serif", -14, 400))->Metrics().weight, 400);
}

TEST(FontEngineStyle, StylesPickTheirOwnFiles) {
  struct Case {
    const char* family;
    bool bold, italic;
    const char* file;
  } cases[] = {
      {"Liberation Sans", false, false, "LiberationSans-Regular.ttf"},
      {"Liberation Sans", true, false, "LiberationSans-Bold.ttf"},
      {"Liberation Serif", false, true, "LiberationSerif-Italic.ttf"},
      {"Liberation Mono", true, true, "LiberationMono-BoldItalic.ttf"},
      {"DejaVu Sans", false, true, "DejaVuSans-Oblique.ttf"},
      {"DejaVu Sans Mono", false, false, "DejaVuSansMono.ttf"},
      {"DejaVu Math TeX Gyre", true, false, "DejaVuMathTeXGyre.ttf"},  // found by fontconfig, bold is made up
  };
  for (const Case& c : cases) {
    fonts::FaceFile f = fonts::FileFor(c.family, c.bold, c.italic);
    // Only the file name is compared, as font directories differ between systems. Without a slash
    // rfind gives npos, and npos + 1 wraps to 0, so a bare name is kept whole.
    EXPECT_EQ(f.path.substr(f.path.rfind('/') + 1), c.file);
    // The returned bold and italic flags tell what the file itself provides. For the family with a
    // single file they stay false even when bold was asked for.
    bool ownFile = std::string(c.family) != "DejaVu Math TeX Gyre";
    EXPECT_EQ(f.bold, c.bold && ownFile) << c.file;
    EXPECT_EQ(f.italic, c.italic && ownFile) << c.file;
  }
}

TEST(FontEngineStyle, ItalicLeansToTheRight) {
  FontRequest italic = Req("Arial", -40);
  italic.italic = true;
  // Returns how many columns further right the stem starts near its top than near its bottom: 0
  // for an upright letter, positive for one leaning right.
  auto leanOf = [](const GlyphMask& m) {
    // Leftmost ink column near the top minus near the bottom of a single 'l'.
    auto leftAt = [&](int y) {
      for (int x = 0; x < m.width; ++x)
        if (Ink(m, x, y)) return x;
      return -1;
    };
    RECT b = InkBounds(m);
    // InkBounds is relative to the origin and leftAt takes mask rows, so originY is added back. As
    // bottom is exclusive, + 2 and - 3 pick the third inked row from each end, clear of the
    // outline's edges.
    return leftAt(b.top + m.originY + 2) - leftAt(b.bottom + m.originY - 3);
  };
  EXPECT_EQ(leanOf(Draw(Req("Arial", -40), "l")), 0);
  EXPECT_GE(leanOf(Draw(italic, "l")), 4);
}

// With no bold or oblique file to load, the styles must be made from the regular glyphs. At this
// size the emboldened glyph advances one pixel further, so that thicker stems do not run into the
// next letter.
TEST(FontEngineStyle, FaceWithoutBoldOrItalicIsSynthesized) {
  // This family ships a single regular file.
  FontRequest plain = Req("DejaVu Math TeX Gyre", -30), styled = plain;
  styled.weight = 700;
  styled.italic = true;
  auto p = RealizeFont(plain), s = RealizeFont(styled);
  EXPECT_EQ(s->Advance('l'), p->Advance('l') + 1);
  EXPECT_GT(InkCount(Draw(styled, "lll")), InkCount(Draw(plain, "lll")));
  EXPECT_NE(InkBounds(Draw(styled, "l")).right - InkBounds(Draw(styled, "l")).left,
            InkBounds(Draw(plain, "l")).right - InkBounds(Draw(plain, "l")).left);
}

TEST(FontEngineAdvance, KnownCharactersAndExtents) {
  auto sans = RealizeFont(Req("Arial", -13));
  EXPECT_LT(sans->Advance('i'), sans->Advance('W'));
  EXPECT_EQ(sans->Advance('1'), sans->Advance('8'));  // tabular figures
  EXPECT_GT(sans->Advance(' '), 0);
  int sum = sans->Advance('A') + sans->Advance('b') + sans->Advance('c');
  EXPECT_EQ(sans->Extent("Abc"), sum);
  // The extra spacing is added after every character, the last included: 3 characters times 2 is
  // 6.
  EXPECT_EQ(sans->Extent("Abc", 2), sum + 6);
  auto mono = RealizeFont(Req("Courier New", -13));
  // Looping with unsigned char keeps the last byte at 0xE9; a signed char would make it negative.
  // In a fixed-pitch face each advance equals the average width, the space and the accented letter
  // included.
  for (unsigned char c : std::string("iW.@ M\xe9")) EXPECT_EQ(mono->Advance(c), mono->Metrics().aveCharWidth) << c;
}

TEST(FontEngineRender, SimpleRunSitsOnTheBaseline) {
  const FontRequest r = Req("System", -14);
  const FontMetrics& m = RealizeFont(r)->Metrics();
  GlyphMask mask = Draw(r, "HIH");
  ASSERT_GT(mask.width, 0);
  // One entry per pixel with no padding between rows; the index computed in Ink depends on this
  // layout.
  ASSERT_EQ(mask.coverage.size(), static_cast<std::size_t>(mask.width) * mask.height);
  RECT ink = InkBounds(mask);
  EXPECT_EQ(ink.bottom, 0);  // capitals end on the row above the baseline
  EXPECT_GE(ink.top, -m.ascent);
  // The leading is the space above the capitals, so their tops must lie close under it; the 2
  // extra rows allow for capitals shorter than the em.
  EXPECT_LE(ink.top, -m.ascent + m.internalLeading + 2);
  EXPECT_GE(ink.left, 0);
  EXPECT_LE(ink.right, RealizeFont(r)->Extent("HIH"));
  // Coverage is either nothing or full: the glyphs are drawn without grey edge pixels.
  EXPECT_TRUE(std::all_of(mask.coverage.begin(), mask.coverage.end(), [](auto v) { return v == 0 || v == 255; }));
  EXPECT_EQ(InkBounds(Draw(r, "gjpqy")).bottom, m.descent);
}

// An empty run gives a mask without pixels, while blanks need only leave no ink, whatever size the
// mask has.
TEST(FontEngineRender, EmptyAndBlankRunsGiveNoInk) {
  EXPECT_EQ(Draw(Req("Arial", -13), "").coverage.size(), 0u);
  EXPECT_EQ(InkCount(Draw(Req("Arial", -13), "   ")), 0);
}

TEST(FontEngineRender, DxPlacesEachCharacter) {
  const FontRequest r = Req("Arial", -20);
  int dx[] = {40, 40};
  GlyphMask spaced = Draw(r, "II", dx);
  GlyphMask single = Draw(r, "I");
  RECT a = InkBounds(single), b = InkBounds(spaced);
  EXPECT_EQ(b.left, a.left);
  EXPECT_EQ(b.right, a.right + 40);
  EXPECT_EQ(InkCount(spaced), 2 * InkCount(single));
  GlyphMask extra = Draw(r, "II", nullptr, 30);
  EXPECT_EQ(InkBounds(extra).right, a.right + RealizeFont(r)->Advance('I') + 30);
  // A negative step puts the second character left of the origin, so the mask must reach to -60
  // and not assume that ink starts at 0.
  int back[] = {-60, 0};
  EXPECT_EQ(InkBounds(Draw(r, "II", back)).left, a.left - 60);
}

TEST(FontEngineRender, UnderlineAndStrikeOutAreDrawnAcrossTheRun) {
  FontRequest r = Req("System", -13);
  r.underline = true;
  const FontMetrics& m = RealizeFont(r)->Metrics();
  EXPECT_LT(m.underlinePosition, 0);
  EXPECT_GE(-m.underlinePosition + m.underlineThickness, 1);
  EXPECT_LE(-m.underlinePosition + m.underlineThickness, m.descent);
  GlyphMask mask = Draw(r, "a b");
  int extent = RealizeFont(r)->Extent("a b");
  // Positions in the metrics count upwards from the baseline and mask rows count downwards, hence
  // the subtraction: a position of -2 lies two rows below originY.
  int row = mask.originY - m.underlinePosition;
  // Every column is tested, so the line must also cross the space between the letters. It ends
  // exactly at the extent, which is exclusive.
  for (int x = 0; x < extent; ++x) EXPECT_TRUE(Ink(mask, mask.originX + x, row)) << x;
  EXPECT_FALSE(Ink(mask, mask.originX + extent, row));

  FontRequest s = Req("System", -13);
  s.strikeOut = true;
  const FontMetrics& sm = RealizeFont(s)->Metrics();
  EXPECT_GT(sm.strikeoutPosition, 0);
  EXPECT_LT(sm.strikeoutPosition, sm.ascent);
  GlyphMask struck = Draw(s, "a b");
  int srow = struck.originY - sm.strikeoutPosition;
  // The extent measured with the underlined font is reused: the two requests differ only in their
  // line styles, which do not change advances.
  for (int x = 0; x < extent; ++x) EXPECT_TRUE(Ink(struck, struck.originX + x, srow)) << x;
}

// Escapement is in tenths of a degree. A quarter turn counter-clockwise takes flat (x, y) to (y,
// -x) with y downwards: the flat left edge becomes the bottom edge, negated, and the baseline at 0
// becomes the right edge.
TEST(FontEngineRender, EscapementRotatesTheRunCounterClockwise) {
  FontRequest up = Req("Arial", -20);
  up.escapement = 900;
  GlyphMask flat = Draw(Req("Arial", -20), "HHHH"), vertical = Draw(up, "HHHH");
  RECT f = InkBounds(flat), v = InkBounds(vertical);
  // Reading upwards: the run climbs from the origin and the letters' tops face left.
  EXPECT_EQ(v.bottom, -f.left);
  EXPECT_EQ(v.right, 0);
  EXPECT_NEAR(v.bottom - v.top, f.right - f.left, 1);
  EXPECT_NEAR(v.right - v.left, f.bottom - f.top, 1);
  EXPECT_NEAR(InkCount(vertical), InkCount(flat), InkCount(flat) / 20);

  FontRequest down = up;
  down.escapement = -900;  // the same as 2700
  RECT d = InkBounds(Draw(down, "HHHH"));
  EXPECT_EQ(d.left, 0);
  EXPECT_GT(d.bottom, 0);

  FontRequest slanted = Req("Arial", -20);
  slanted.escapement = 450;
  slanted.underline = true;
  RECT s = InkBounds(Draw(slanted, "HHHHHHHH"));
  // At 45 degrees a long run covers about as many columns as rows. Minus top serves as the height
  // because the run starts at the origin and climbs.
  EXPECT_NEAR(s.right - s.left, -s.top, 4);  // the run goes up at 45 degrees
}

TEST(FontEngineRender, ClipBoundsTheMask) {
  // The clip is relative to the text origin, not to the mask: columns 0 to 15 and rows -10 to 5,
  // at most 15 by 15 pixels. The mask's own left and top edges in those units are -originX and
  // -originY.
  RECT clip{0, -10, 15, 5};
  GlyphMask m = Draw(Req("Arial", -20), "Clipped text", nullptr, 0, &clip);
  EXPECT_LE(m.width, 15);
  EXPECT_LE(m.height, 15);
  EXPECT_GE(-m.originX, 0);
  EXPECT_GE(-m.originY, -10);
  RECT outside{1000, 1000, 1100, 1100};
  EXPECT_EQ(Draw(Req("Arial", -20), "text", nullptr, 0, &outside).coverage.size(), 0u);
}

// The largest font, a diagonal run and 10000 wide letters ask for a far bigger mask than allowed.
// It must be cut to the pixel limit and still show some ink. The area is computed in 64 bits so
// that the check itself can't overflow.
TEST(FontEngineRender, HugeRotatedRunStaysBounded) {
  FontRequest r = Req("Times New Roman", -kMaxFontPixels);
  r.escapement = 450;
  r.underline = r.strikeOut = true;
  std::string text(10000, 'W');
  GlyphMask m = Draw(r, text);
  EXPECT_LE(std::int64_t{m.width} * m.height, kMaxMaskPixels);
  EXPECT_GT(InkCount(m), 0);
  // Two such steps already exceed the range of int, so this also exercises the adding up of pen
  // positions, not just the size of the mask.
  std::vector<int> dx(text.size(), INT_MAX);
  GlyphMask far = Draw(r, text, dx.data());
  EXPECT_LE(std::int64_t{far.width} * far.height, kMaxMaskPixels);
}

// The same byte means different characters in different maps: 0xE9 is an accented letter in Ansi,
// but that letter is 0x82 in Oem. FontSymbol moves the byte into the private area from U+F000, and
// U+FFFF marks a byte the Wingdings map has no character for.
TEST(FontEngineCharSets, BytesMapToTheCharacterSetsCharacters) {
  using fonts::CharMap;
  struct Case {
    CharMap map;
    unsigned char byte;
    char32_t expected;
  } cases[] = {
      {CharMap::Ansi, 'A', U'A'},
      {CharMap::Ansi, 0x80, U'\u20AC'},
      {CharMap::Ansi, 0x93, U'\u201C'},
      {CharMap::Ansi, 0xE9, U'\u00E9'},
      {CharMap::Oem, 0xC9, U'\u2554'},
      {CharMap::Oem, 0x82, U'\u00E9'},
      {CharMap::Oem, 'z', U'z'},
      {CharMap::AdobeSymbol, 'a', U'\u03B1'},
      {CharMap::AdobeSymbol, 'p', U'\u03C0'},
      {CharMap::AdobeSymbol, 'W', U'\u03A9'},
      {CharMap::AdobeSymbol, '1', U'1'},
      {CharMap::AdobeSymbol, 0xA5, U'\u221E'},
      {CharMap::AdobeSymbol, 0xD6, U'\u221A'},
      {CharMap::FontSymbol, 0x41, U'\uF041'},
      {CharMap::Wingdings, 0xFC, U'\u2713'},
      {CharMap::Wingdings, 0x6C, U'\u25CF'},
      {CharMap::Wingdings, 0x9F, U'\u2022'},
      {CharMap::Wingdings, 0x24, U'\uFFFF'},
  };
  // The byte is printed as an int, since an unsigned char would be streamed as a raw character.
  for (const Case& c : cases) EXPECT_EQ(fonts::ToUnicode(c.map, c.byte), c.expected) << int{c.byte};
}

TEST(FontEngineCharSets, SymbolFaceDrawsGreekFromAUnicodeFace) {
  FontRequest symbol = Req("Symbol", -20);
  symbol.charSet = fonts::SYMBOL_CHARSET;
  auto font = RealizeFont(symbol);
  EXPECT_TRUE(font->HasGlyph('a'));
  EXPECT_TRUE(font->HasGlyph(0xA5));
  // Asking for the realized family by its own name gives the same glyph shapes under the Latin
  // mapping, so a difference in coverage comes from the character mapping alone.
  FontRequest latin = Req(font->Metrics().familyName, -20);
  // Digits are the same in both layouts; letters become Greek.
  EXPECT_EQ(Draw(symbol, "1").coverage, Draw(latin, "1").coverage);
  EXPECT_NE(Draw(symbol, "p").coverage, Draw(latin, "p").coverage);
  // The character set is enough to switch the mapping; the face need not be Symbol.
  FontRequest anyFace = Req("Arial", -20);
  anyFace.charSet = fonts::SYMBOL_CHARSET;
  EXPECT_NE(Draw(anyFace, "a").coverage, Draw(Req("Arial", -20), "a").coverage);
}

TEST(FontEngineCharSets, WingdingsDrawsItsPicturesOrNotdef) {
  FontRequest r = Req("Wingdings", -20);
  r.charSet = fonts::SYMBOL_CHARSET;
  auto font = RealizeFont(r);
  EXPECT_TRUE(font->HasGlyph(0xFC));  // check mark
  EXPECT_TRUE(font->HasGlyph(0x6C));  // round bullet
  EXPECT_FALSE(font->HasGlyph(0x24));
  // The same byte in the same underlying family is a Latin letter without the symbol character
  // set, so equal masks would mean the Wingdings mapping was not applied.
  EXPECT_NE(Draw(r, "\xFC").coverage, Draw(Req(font->Metrics().familyName, -20), "\xFC").coverage);
}

TEST(FontEngineCharSets, OemCharsetDrawsBoxCharacters) {
  FontRequest r = Req("Terminal", -16);
  r.charSet = fonts::OEM_CHARSET;
  auto font = RealizeFont(r);
  EXPECT_TRUE(font->HasGlyph(0xC4));  // horizontal line
  // Most glyphs leave a margin at the sides of their cell. Line pieces must fill it, or frames
  // built from them would show gaps, so the ink has to run from 0 to the full extent.
  RECT ink = InkBounds(Draw(r, "\xC4\xC4\xC4"));
  EXPECT_EQ(ink.left, 0);
  EXPECT_EQ(ink.right, font->Extent("\xC4\xC4\xC4"));  // joins from cell to cell
}

// Four threads realize and render fonts at once, and each result must match a mask drawn
// beforehand on one thread.
TEST(FontEngineThreads, ConcurrentRenderingAgrees) {
  const FontRequest r = Req("Arial", -15);
  GlyphMask expected = Draw(r, "Picture Viewer");
  std::vector<std::thread> threads;
  std::vector<int> same(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        // Heights run from -10 to -16 and include the -15 of the shared request, so the threads
        // create new fonts while others are rendering with them.
        FontRequest own = Req("Arial", -10 - (i % 7));
        Draw(own, "other sizes");
        // Each thread adds only to its own element of same and merely reads expected, so neither
        // needs a lock. The counts are read after the joins.
        same[t] += Draw(r, "Picture Viewer").coverage == expected.coverage;
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int n : same) EXPECT_EQ(n, 50);
}

}  // namespace
}  // namespace gdi
