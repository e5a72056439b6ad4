// Realizing fonts: face files, sizes and metrics, glyph loading, and the font cache.
#include "win/gdi/FontEngine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <list>
#include <map>
#include <unordered_map>

#include "win/gdi/FontEngineImpl.h"

namespace gdi {
namespace {

// The cell height of a request that names none, as the platform's system font has.
constexpr int kDefaultCellHeight = 16;
// Glyph bitmaps up to this many pixels are kept; bigger ones are drawn afresh each time.
constexpr int kKeepPixels = 64 * 1024;
// Above this size hinting no longer shows and only costs time.
constexpr int kMaxHintedPpem = 200;
// RealizeFont drops the least recently used font beyond this many. A dropped font lives on while a
// caller still holds it.
constexpr std::size_t kFontCacheSize = 64;

// Starts FreeType once, on first use. A failure is remembered as null, and OpenFace then returns
// no face for every request.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundToInt(double v) { return static_cast<int>(std::lround(v)); }

// A 26.6 or 16.16 value times a 16.16 factor, rounded half away from zero as FreeType does.
std::int64_t MulFixed(std::int64_t a, std::int64_t b) {
  const std::int64_t p = a * b;
  // The negative branch negates first because a right shift rounds down. An advance of 640 (10
  // pixels) times 0x8000 (one half) gives 320, and -1 times 0x8000 gives -1, mirroring the
  // positive case.
  return p >= 0 ? (p + 0x8000) >> 16 : -((-p + 0x8000) >> 16);
}

// Fonts of different sizes share one FontFace per path and index. The map holds weak references,
// so a face closes with its last font. The map has no lock of its own; RealizeFont calls this with
// the engine mutex held.
std::shared_ptr<FontFace> OpenFace(const fonts::FaceFile& wanted) {
  static std::map<std::pair<std::string, int>, std::weak_ptr<FontFace>> open;
  auto key = std::pair{wanted.path, wanted.index};
  if (auto existing = open[key].lock()) return existing;
  FT_Library lib = Library();
  if (!lib) return nullptr;
  fonts::FaceFile file = wanted;
  FT_Face face = nullptr;
  // A face that opens but does not scale is turned down too, since LoadOutline can use nothing but
  // outlines.
  if (FT_New_Face(lib, file.path.c_str(), file.index, &face) != 0 || !FT_IS_SCALABLE(face)) {
    if (face) FT_Done_Face(face);
    face = nullptr;
    file = fonts::FaceFile{fonts::kFallbackFile, 0, fonts::kFallbackFamily, false, false};
    if (FT_New_Face(lib, file.path.c_str(), 0, &face) != 0) return nullptr;
  }
  auto shared = std::make_shared<FontFace>(face, file);
  // Stored under the wanted key even when the fallback was opened, so a repeated request for an
  // unusable file shares that face while it lives.
  open[key] = shared;
  return shared;
}

bool HasSymbolCmap(FT_Face face) {
  for (int i = 0; i < face->num_charmaps; ++i) {
    if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) return true;
  }
  return false;
}

// Brings requests that mean the same to one form, since the result is the cache key. A width of -7
// becomes 7 and an escapement of -900 becomes 2700. The width is widened to 64 bits before its
// sign is dropped, as the lowest int has no positive counterpart.
FontRequest Normalized(const FontRequest& r) {
  FontRequest n = r;
  n.faceName = fonts::CleanFaceName(r.faceName);
  n.height = std::clamp(r.height, -kMaxFontPixels, kMaxFontPixels);
  n.width = static_cast<int>(std::min<std::int64_t>(std::llabs(std::int64_t{r.width}), kMaxFontPixels));
  n.escapement = ((r.escapement % 3600) + 3600) % 3600;
  n.orientation = ((r.orientation % 3600) + 3600) % 3600;
  n.weight = std::clamp(r.weight, 0, 1000);
  // Zero, negative, infinite and NaN scales become 1. A NaN in the key would never compare equal
  // to itself, and the font could not be found again.
  auto scale = [](double v) { return std::isfinite(v) && v > 0 ? std::clamp(v, 1.0 / 4096, 4096.0) : 1.0; };
  n.scaleX = scale(r.scaleX);
  n.scaleY = scale(r.scaleY);
  return n;
}

// Equal requests must give equal hashes, so only a field that takes part in the comparison may be
// mixed in. The four flags are packed into one number to keep them apart.
struct RequestHash {
  std::size_t operator()(const FontRequest& r) const {
    std::size_t h =
        std::hash<std::string>()(r.faceName) ^ std::hash<double>()(r.scaleX) * 31 ^ std::hash<double>()(r.scaleY);
    for (int v : {r.height, r.width, r.escapement, r.orientation, r.weight,
                  (r.italic ? 1 : 0) | (r.underline ? 2 : 0) | (r.strikeOut ? 4 : 0) | (r.mirrored ? 8 : 0),
                  int{r.charSet}, int{r.pitchAndFamily}}) {
      h = h * 1000003u ^ static_cast<std::size_t>(v);
    }
    return h;
  }
};

}  // namespace

// One lock for FreeType and the font caches. It must be recursive: RealizeFont holds it while the
// Font constructor takes it, and while dropping an old entry runs the destructors of Font and
// FontFace, which take it as well.
std::recursive_mutex& EngineMutex() {
  static std::recursive_mutex m;
  return m;
}

FontFace::~FontFace() {
  std::lock_guard lock(EngineMutex());
  FT_Done_Face(face_);
}

// Leaves the finished outline in the face's glyph slot, which the next load on that face
// overwrites, so the caller must use it at once and under the engine mutex. The transforms touch
// the outline only; Load scales the advance itself.
bool Font::Impl::LoadOutline(FT_UInt index) {
  if (!face || !size) return false;
  FT_Face f = face->Face();
  // Other fonts share this face with sizes of their own, so this font's size has to be made
  // current before each load.
  if (FT_Activate_Size(size) != 0) return false;
  FT_Int32 flags = FT_LOAD_NO_BITMAP | (hinted ? FT_LOAD_TARGET_MONO : FT_LOAD_NO_HINTING);
  if (FT_Load_Glyph(f, index, flags) != 0) return false;
  FT_GlyphSlot slot = f->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  if (widthScale != 0x10000 || heightScale != 0x10000) {
    FT_Matrix narrow{widthScale, 0, 0, heightScale};
    FT_Outline_Transform(&slot->outline, &narrow);
  }
  if (boldSynthetic) FT_Outline_EmboldenXY(&slot->outline, emboldenStrength, 0);
  if (italicSynthetic) {
    // The shear is 0x3800 / 0x10000, or 0.21875: a point 32 pixels above the baseline moves 7 to
    // the right.
    FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // about 12 degrees, as oblique faces lean
    FT_Outline_Transform(&slot->outline, &shear);
  }
  if (mirrored) {
    FT_Matrix mirror{0x10000, 0, 0, -0x10000};
    FT_Outline_Transform(&slot->outline, &mirror);
  }
  // Rotation comes last because the steps before it work along an upright baseline; emboldening
  // after it would thicken the wrong direction.
  if (rotated) FT_Outline_Transform(&slot->outline, &rotation);
  return true;
}

const Glyph& Font::Impl::Get(unsigned char c) {
  Glyph& g = glyphs[c];
  if (!g.loaded) Load(glyphIndex[c], g);
  return g;
}

// Measures with normal hinting, not the monochrome hinting LoadOutline draws with, so the result
// may differ from the drawn advance. Widths are rounded up: 528 / 64 is 8.25 pixels and gives 9.
// Without a usable size the width is 0.
int Font::Impl::MeasureIndex(FT_UInt index) {
  if (!face || !size || FT_Activate_Size(size) != 0) return 0;
  FT_Face f = face->Face();
  constexpr FT_Int32 kFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
  if (FT_Load_Glyph(f, Drawn(index), kFlags) != 0) return 0;
  const std::int64_t advance = MulFixed(f->glyph->advance.x, widthScale);
  return static_cast<int>((advance + 63) >> 6) + static_cast<int>(emboldenStrength >> 6);
}

int Font::Impl::Measured(unsigned char c) {
  int& m = measured[c];
  // INT_MIN, set by the constructor, marks an entry not yet measured. Zero cannot serve, as it is
  // a valid width.
  if (m == INT_MIN) m = MeasureIndex(glyphIndex[c]);
  return m;
}

const Glyph& Font::Impl::GetIndex(FT_UInt index) {
  index = Drawn(index);
  if (auto found = indexGlyphs.find(index); found != indexGlyphs.end()) return found->second;
  if (indexGlyphs.size() >= kMaxIndexGlyphs) {
    // Once the table is full, further glyphs share this one slot. The reference returned holds
    // only until the next such call, so callers must take what they need before that.
    uncached = Glyph{};
    Load(index, uncached, false);
    return uncached;
  }
  Glyph& g = indexGlyphs[index];
  // When the byte budget is used up the glyph is still entered, but with its box and advance only.
  Load(index, g, indexBytes < kMaxIndexBytes);
  indexBytes += g.bits.size();
  return g;
}

void Font::Impl::Load(FT_UInt index, Glyph& g, bool keep) {
  // Set before the attempt, so a glyph that fails to load stays blank and is not tried again on
  // each use.
  g.loaded = true;
  if (!LoadOutline(index)) return;
  FT_GlyphSlot slot = face->Face()->glyph;
  // A scaled advance is rounded up, an unscaled one to the nearest pixel. An advance of 600 gives
  // 9 unscaled; scaled by 1.5 it is 900, or 14.06 pixels, and gives 15.
  g.advance = widthScale != 0x10000 ? static_cast<int>((MulFixed(slot->advance.x, widthScale) + 63) >> 6)
                                    : static_cast<int>((slot->advance.x + 32) >> 6);
  g.advance += static_cast<int>(emboldenStrength >> 6);
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  if (box.xMax <= box.xMin || box.yMax <= box.yMin) return;  // a blank
  // Grows the box outwards to whole pixels: xMin -10 gives -1 and xMax 130 gives 3. The shift
  // rounds negative values down, as needed here.
  std::int64_t left = box.xMin >> 6, right = (box.xMax + 63) >> 6;
  std::int64_t bottom = box.yMin >> 6, top = (box.yMax + 63) >> 6;
  if (keep && (right - left) * (top - bottom) <= kKeepPixels && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    // Rows are repacked without FreeType's padding: 10 pixels take 2 bytes.
    g.pitch = (g.width + 7) / 8;
    g.bits.resize(static_cast<std::size_t>(g.pitch) * static_cast<std::size_t>(g.rows));
    for (int y = 0; y < g.rows; ++y) {
      const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
      // With a negative pitch the bottom row comes first in memory, so rows are picked from the
      // far end to store them top to bottom.
      if (bm.pitch < 0) src = bm.buffer + static_cast<std::ptrdiff_t>(g.rows - 1 - y) * -bm.pitch;
      std::copy(src, src + g.pitch, g.bits.begin() + static_cast<std::ptrdiff_t>(y) * g.pitch);
    }
    return;
  }
  // Too big to keep, or not kept: the outline box, a pixel wider each way for the
  // rasterizer's rounding.
  g.left = static_cast<int>(left) - 1;
  // The bits stay empty on this route, which tells such a glyph from a kept one. A box from -1 to
  // 3 is stored as left -2 and width 6.
  g.top = static_cast<int>(top) + 1;
  g.width = static_cast<int>(right - left) + 2;
  g.rows = static_cast<int>(top - bottom) + 2;
}

namespace {

// Works without a face too, giving default proportions, so that metrics can always be computed.
// The table pointers belong to the face and must not outlive it.
FaceTables ReadTables(FT_Face f) {
  FaceTables t;
  t.face = f;
  if (f && f->units_per_EM) t.upem = f->units_per_EM;
  if (f) {
    t.os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF.
    if (t.os2 && t.os2->version == 0xFFFF) t.os2 = nullptr;
    t.hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA));
    t.post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(f, FT_SFNT_POST));
  }
  // Windows measures the cell by the OS/2 table's Windows ascent and descent.
  t.winAscent = t.upem * 0.9;
  // Whichever source is used, ascent plus descent has to be above zero, because ChooseSizes
  // divides by it. Descent is kept positive, hence the sign change for the face's own value below.
  t.winDescent = t.upem * 0.2;
  if (t.os2 && t.os2->usWinAscent + t.os2->usWinDescent > 0) {
    t.winAscent = t.os2->usWinAscent;
    t.winDescent = t.os2->usWinDescent;
  } else if (f && f->ascender - f->descender > 0) {
    t.winAscent = f->ascender;
    t.winDescent = -f->descender;
  }
  return t;
}

double AverageWidthUnits(const FaceTables& t) {
  return t.os2 && t.os2->xAvgCharWidth > 0 ? t.os2->xAvgCharWidth : t.upem * 0.5;
}

}  // namespace

FontScales Font::Impl::ChooseSizes(const FontRequest& request, const FaceTables& t) {
  const int cell = request.height > 0 ? request.height : kDefaultCellHeight;
  // A negative height names the em size directly. With 2048 units to the em and a cell of 2288,
  // height 14 gives 12.53, rounded to 13; that cell would be 14.52, rounded to 15, so the line
  // after takes 12.
  int ppem = request.height < 0 ? -request.height : RoundToInt(cell * t.upem / (t.winAscent + t.winDescent));
  // A cell height asks for the em that fills it, rounded, and one less when that rounding
  // would make the cell taller than asked.
  if (request.height > 0 && ppem > 1 && RoundToInt((t.winAscent + t.winDescent) * ppem / t.upem) > cell) --ppem;
  ppemY = std::clamp(ppem, 1, kMaxFontPixels);
  // The glyphs are hinted at the square size; a requested width narrows or widens them
  // afterwards by its ratio to the face's own average width at that size, and the
  // request's own scales stretch them on the device.
  ppemX = ppemY;
  hinted = ppemY <= kMaxHintedPpem;
  FontScales scales{ppemX / t.upem, ppemY / t.upem};
  // Width 10 on a face averaging 8 pixels gives 1.25, stored as 0x14000. The request's own scaleX
  // multiplies it, so a scale of 2 makes it 2.5.
  double ratio = 1;
  if (request.width > 0)
    ratio = static_cast<double>(request.width) / std::max(1, RoundToInt(AverageWidthUnits(t) * scales.x));
  ratio *= request.scaleX;
  auto fixed = [](double v) {
    // The lower bound is the smallest step of 16.16, so a tiny ratio cannot become zero and
    // flatten the glyphs.
    return static_cast<FT_Fixed>(std::clamp(v, 1.0 / 65536, double{kMaxFontPixels}) * 65536.0);
  };
  if (ratio != 1) widthScale = fixed(ratio);
  if (request.scaleY != 1) heightScale = fixed(request.scaleY);
  mirrored = request.mirrored;
  // The returned scales include the stretching, so that the metrics match the glyphs as drawn.
  scales.x *= ratio;
  scales.y *= request.scaleY;
  return scales;
}

void Font::Impl::CellMetrics(const FaceTables& t, const FontScales& scales, FontMetrics& m) const {
  const double scaleX = scales.x, scaleY = scales.y;
  m.ascent = RoundToInt(t.winAscent * scaleY);
  m.descent = RoundToInt(t.winDescent * scaleY);
  m.height = m.ascent + m.descent;
  // With ascent 1854 and descent 434 of 2048 units at 14 pixels, the cell is 13 + 3 = 16 and the
  // internal leading is 2.
  m.internalLeading = std::max(0, m.height - ppemY);
  if (t.hhea) {
    // The line gap is reduced by what the Windows cell already adds over the hhea height: a gap of
    // 100, a cell of 2300 and an hhea height of 2240 leave 40 units.
    double gap = t.hhea->Line_Gap - ((t.winAscent + t.winDescent) - (t.hhea->Ascender - t.hhea->Descender));
    m.externalLeading = std::max(0, RoundToInt(gap * scaleY));
  }
  m.aveCharWidth = std::max(1, RoundToInt(AverageWidthUnits(t) * scaleX));
  m.maxCharWidth = std::max(m.aveCharWidth, RoundToInt((t.face ? t.face->max_advance_width : t.upem) * scaleX));
}

// Needs the descent, so CellMetrics must have run. underTop counts downwards from the baseline,
// while the stored underlinePosition is negative below it.
void Font::Impl::LineMetrics(const FaceTables& t, const FontScales& scales, FontMetrics& m) const {
  const double scaleY = scales.y;
  double underPos = t.post ? t.post->underlinePosition : -t.upem * 0.1;
  double underThick = t.post && t.post->underlineThickness > 0 ? t.post->underlineThickness : t.upem * 0.05;
  m.underlineThickness = std::max(1, RoundToInt(underThick * scaleY));
  int underTop = RoundToInt(-underPos * scaleY - m.underlineThickness / 2.0);
  // Keep a blank row between the letters and the line where the descent has room, as
  // the era's screen fonts do, and the line inside the cell.
  underTop = std::min(underTop, m.descent - m.underlineThickness);
  // With descent 3 and thickness 1 the line may start at row 1 or 2. With descent 1 there is no
  // room for a blank row, and it starts at 0.
  underTop = std::max(underTop, m.descent > m.underlineThickness ? 1 : 0);
  m.underlinePosition = -underTop;
  double strikePos = t.os2 && t.os2->yStrikeoutPosition > 0 ? t.os2->yStrikeoutPosition : t.upem * 0.26;
  double strikeSize = t.os2 && t.os2->yStrikeoutSize > 0 ? t.os2->yStrikeoutSize : underThick;
  m.strikeoutThickness = std::max(1, RoundToInt(strikeSize * scaleY));
  m.strikeoutPosition = std::max(m.strikeoutThickness, RoundToInt(strikePos * scaleY));
}

// Gives this font its own size on the shared face. It must be active before the pixel size is set,
// since FreeType changes the active one. On failure size is null, and later loads and measurements
// give nothing.
bool Font::Impl::CreateSize() {
  FT_Face f = face->Face();
  if (FT_New_Size(f, &size) != 0 || FT_Activate_Size(size) != 0 ||
      FT_Set_Pixel_Sizes(f, static_cast<FT_UInt>(ppemX), static_cast<FT_UInt>(ppemY)) != 0) {
    if (size) FT_Done_Size(size);
    size = nullptr;
    return false;
  }
  return true;
}

void Font::Impl::SynthesizeStyles(const FontRequest& request, const FaceTables& t, bool wantBold, FontMetrics& m) {
  FT_Face f = face->Face();
  // The file's own tables decide whether a style has to be made up.
  bool fileBold = (f->style_flags & FT_STYLE_FLAG_BOLD) || (t.os2 && t.os2->usWeightClass >= 600);
  boldSynthetic = wantBold && !fileBold;
  italicSynthetic = request.italic && !(f->style_flags & FT_STYLE_FLAG_ITALIC);
  if (boldSynthetic) {
    // Whole pixels, so the thickened stems stay crisp; the platform widens each glyph by one.
    emboldenStrength = 64 * std::max(1, RoundToInt(ppemY / 24.0));
    // The advances grow by the same whole pixels in Load and MeasureIndex. CellMetrics assigns
    // these fields, so it has to run first.
    m.aveCharWidth += static_cast<int>(emboldenStrength >> 6);
    m.maxCharWidth += static_cast<int>(emboldenStrength >> 6);
  }
}

// Takes tenths of a degree from 0 to 3599, as Normalized leaves them. For 0 the rotated flag stays
// unset and LoadOutline skips the transform.
void Font::Impl::SetRotation(int escapement) {
  if (escapement == 0) return;
  rotated = true;
  switch (escapement) {  // exact quarter turns keep vertical text on the grid
    case 900:
      cosA = 0;
      sinA = 1;
      break;
    case 1800:
      cosA = -1;
      sinA = 0;
      break;
    case 2700:
      cosA = 0;
      sinA = -1;
      break;
    default: {
      double a = escapement * (M_PI / 1800.0);
      cosA = std::cos(a);
      sinA = std::sin(a);
    }
  }
  auto fixed = [](double v) { return static_cast<FT_Fixed>(std::lround(v * 65536.0)); };
  // FreeType's y axis points up, so this turns counterclockwise: at 900 a point one unit along the
  // baseline moves to one unit above it.
  rotation = FT_Matrix{fixed(cosA), fixed(-sinA), fixed(sinA), fixed(cosA)};
}

// Chooses how bytes become characters and looks up all 256 glyphs in advance. It reads
// m.familyName, which the constructor must have set.
void Font::Impl::MapCharacters(const FontRequest& request, FontMetrics& m) {
  FT_Face f = face->Face();
  bool symbolCmap = HasSymbolCmap(f);
  bool unicodeCmap = FT_Select_Charmap(f, FT_ENCODING_UNICODE) == 0;
  // The first match wins. A Wingdings name is drawn from a Unicode face only if the file has no
  // symbol table of its own; otherwise the FontSymbol branch can take it.
  if (fonts::IsAdobeSymbolFace(request.faceName) && unicodeCmap) {
    charMap = fonts::CharMap::AdobeSymbol;
  } else if (fonts::IsWingdingsFace(request.faceName) && unicodeCmap && !symbolCmap) {
    charMap = fonts::CharMap::Wingdings;
  } else if ((request.charSet == fonts::SYMBOL_CHARSET || !unicodeCmap) && symbolCmap) {
    charMap = fonts::CharMap::FontSymbol;
  } else if (request.charSet == fonts::SYMBOL_CHARSET) {
    charMap = fonts::CharMap::AdobeSymbol;
  } else if (request.charSet == fonts::OEM_CHARSET) {
    charMap = fonts::CharMap::Oem;
  }
  bool symbolic = charMap == fonts::CharMap::AdobeSymbol || charMap == fonts::CharMap::Wingdings ||
                  charMap == fonts::CharMap::FontSymbol;
  m.charSet = symbolic                         ? fonts::SYMBOL_CHARSET
              : charMap == fonts::CharMap::Oem ? fonts::OEM_CHARSET
                                               : fonts::ANSI_CHARSET;
  const std::string& family = m.familyName;
  std::uint8_t familyBits = symbolic               ? fonts::FF_DECORATIVE
                            : FT_IS_FIXED_WIDTH(f) ? fonts::FF_MODERN
                            : family.find("Serif") != std::string::npos && family.find("Sans") == std::string::npos
                                ? fonts::FF_ROMAN
                                : fonts::FF_SWISS;
  constexpr std::uint8_t TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04;
  // The platform's TMPF_FIXED_PITCH bit is set for variable pitch, the reverse of its name. A
  // proportional sans face gives 0x27, a fixed one 0x36.
  m.pitchAndFamily = static_cast<std::uint8_t>(familyBits | TMPF_VECTOR | TMPF_TRUETYPE |
                                               (FT_IS_FIXED_WIDTH(f) ? 0 : TMPF_FIXED_PITCH));
  if (charMap == fonts::CharMap::FontSymbol) FT_Select_Charmap(f, FT_ENCODING_MS_SYMBOL);
  for (int c = 0; c < 256; ++c) {
    FT_ULong code = fonts::ToUnicode(charMap, static_cast<unsigned char>(c));
    FT_UInt index = FT_Get_Char_Index(f, code);
    // Some symbol faces map the bare byte rather than the private-use code.
    if (index == 0 && charMap == fonts::CharMap::FontSymbol) index = FT_Get_Char_Index(f, static_cast<FT_ULong>(c));
    glyphIndex[static_cast<std::size_t>(c)] = index;
  }
  // The selected charmap is state of the shared face, so the Unicode one is put back after the
  // symbol lookup.
  if (unicodeCmap) FT_Select_Charmap(f, FT_ENCODING_UNICODE);
  unicodeMap = unicodeCmap;
  glyphCount = static_cast<FT_UInt>(std::max<FT_Long>(0, f->num_glyphs));
}

Font::Font(FontRequest request, std::shared_ptr<FontFace> face)
    : request_(std::move(request)), impl_(std::make_unique<Impl>()) {
  std::lock_guard lock(EngineMutex());
  Impl& im = *impl_;
  im.measured.fill(INT_MIN);
  im.face = std::move(face);
  // RealizeFont applies the same test when it picks the file; the two must agree, or a bold file
  // could go unrequested while bold is synthesized.
  const bool wantBold = request_.weight >= 600 || fonts::IsHeavyFace(request_.faceName);
  metrics_.faceName = request_.faceName;
  metrics_.italic = request_.italic;
  metrics_.underline = request_.underline;
  metrics_.strikeOut = request_.strikeOut;
  metrics_.weight = wantBold ? 700 : 400;

  FT_Face f = im.face ? im.face->Face() : nullptr;
  const FaceTables tables = ReadTables(f);
  const FontScales scales = im.ChooseSizes(request_, tables);
  im.CellMetrics(tables, scales, metrics_);
  im.LineMetrics(tables, scales, metrics_);
  // Without a face the metrics above still stand, so text can be laid out, though no glyph will
  // draw.
  if (!f) return;
  metrics_.familyName =
      im.face->File().family.empty() ? (f->family_name ? f->family_name : "") : im.face->File().family;
  if (!im.CreateSize()) return;
  im.SynthesizeStyles(request_, tables, wantBold, metrics_);
  im.SetRotation(request_.escapement);
  im.MapCharacters(request_, metrics_);
}

Font::~Font() {
  std::lock_guard lock(EngineMutex());
  // The size goes before the face, since closing a face also frees its sizes and this pointer
  // would then dangle.
  if (impl_->size) FT_Done_Size(impl_->size);
  impl_->size = nullptr;
  impl_->face.reset();
}

int Font::Advance(unsigned char ansiChar) const {
  std::lock_guard lock(EngineMutex());
  return impl_->Get(ansiChar).advance;
}

int Font::MeasuredAdvance(unsigned char ansiChar) const {
  std::lock_guard lock(EngineMutex());
  return impl_->Measured(ansiChar);
}

// Not remembered between calls, unlike MeasuredAdvance: each call loads the glyph again.
int Font::MeasuredGlyphAdvance(std::uint16_t glyph) const {
  std::lock_guard lock(EngineMutex());
  return impl_->MeasureIndex(glyph);
}

std::uint16_t Font::GlyphOfUnicode(char16_t code) const {
  std::lock_guard lock(EngineMutex());
  const Impl& im = *impl_;
  if (!im.unicodeMap || !im.face) return 0;
  FT_Face f = im.face->Face();
  // Selects the Unicode map again, as the face is shared and its selection may have been changed.
  // Glyph 0 stands for a character the face lacks.
  if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) return 0;
  return static_cast<std::uint16_t>(std::min<FT_UInt>(FT_Get_Char_Index(f, code), 0xFFFF));
}

// Takes no lock, as it reads only the table filled while the font was built.
bool Font::HasGlyph(unsigned char ansiChar) const { return impl_->glyphIndex[ansiChar] != 0; }

int Font::GlyphAdvance(std::uint16_t glyph) const {
  std::lock_guard lock(EngineMutex());
  // The advance is copied out under the lock, because GetIndex may return the slot that its next
  // call reuses.
  return impl_->GetIndex(glyph).advance;
}

int Font::GlyphCount() const { return static_cast<int>(impl_->glyphCount); }

std::uint16_t Font::GlyphOf(unsigned char ansiChar) const {
  return static_cast<std::uint16_t>(std::min<FT_UInt>(impl_->glyphIndex[ansiChar], 0xFFFF));
}

// The extra is added after each glyph, the last one included: three glyphs of 8 with extra 2 make
// 30. The sum is kept in 64 bits and held to half the int range, so callers have room to add to
// it.
int Font::RunExtent(const Run& run, int extra) const {
  std::lock_guard lock(EngineMutex());
  std::int64_t total = 0;
  for (std::size_t i = 0; i < run.Size(); ++i) total += run.At(*impl_, i).advance + std::int64_t{extra};
  return static_cast<int>(std::clamp<std::int64_t>(total, INT32_MIN / 2, INT32_MAX / 2));
}

int Font::Extent(std::string_view text, int extra) const { return RunExtent(Run{text, {}, false}, extra); }

int Font::GlyphExtent(std::span<const std::uint16_t> glyphs, int extra) const {
  return RunExtent(Run{{}, glyphs, true}, extra);
}

std::string MappedFamily(std::string_view faceName, std::uint8_t charSet, std::uint8_t pitchAndFamily) {
  return fonts::FamilyFor(faceName, charSet, pitchAndFamily);
}

// Keeps a list with the latest use first and an index from request to list entry. The lock is held
// throughout, so two threads cannot build the same font at once.
std::shared_ptr<const Font> RealizeFont(const FontRequest& request) {
  FontRequest key = Normalized(request);
  std::lock_guard lock(EngineMutex());
  using Entry = std::pair<FontRequest, std::shared_ptr<const Font>>;
  static std::list<Entry> recent;
  static std::unordered_map<FontRequest, std::list<Entry>::iterator, RequestHash> index;
  if (auto found = index.find(key); found != index.end()) {
    // Splicing moves the entry without copying it, so the iterator held in the index stays valid.
    recent.splice(recent.begin(), recent, found->second);
    return found->second->second;
  }
  std::string family = fonts::FamilyFor(key.faceName, key.charSet, key.pitchAndFamily);
  fonts::FaceFile file = fonts::FileFor(family, key.weight >= 600 || fonts::IsHeavyFace(key.faceName), key.italic);
  auto font = std::make_shared<const Font>(key, OpenFace(file));
  recent.emplace_front(key, font);
  index[key] = recent.begin();
  if (recent.size() > kFontCacheSize) {
    // The index entry goes first, as its key is read from the list entry about to be removed.
    index.erase(recent.back().first);
    recent.pop_back();
  }
  return font;
}

}  // namespace gdi
