// The font engine's private parts, shared by its source files.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <freetype/ftoutln.h>
#include <freetype/ftsizes.h>
#include <freetype/tttables.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "win/gdi/FaceTable.h"
#include "win/gdi/FontEngine.h"

namespace gdi {

// FreeType objects are not thread-safe; every call into it and every glyph cache is
// guarded by this one lock. Recursive, because dropping a cached font runs its clean-up.
std::recursive_mutex& EngineMutex();

// One open font file, shared by every size realized from it.
class FontFace {
 public:
  FontFace(FT_Face face, fonts::FaceFile file) : face_(face), file_(std::move(file)) {}
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  FT_Face Face() const { return face_; }
  const fonts::FaceFile& File() const { return file_; }

 private:
  FT_Face face_;
  fonts::FaceFile file_;
};

// A glyph's advance and placement, and its bitmap when small enough to keep.
struct Glyph {
  bool loaded = false;
  int advance = 0;
  // Box relative to the pen, y down: columns left .. left + width - 1, rows -top .. -top + rows - 1.
  int left = 0, top = 0, width = 0, rows = 0;
  int pitch = 0;
  std::vector<std::uint8_t> bits;  // 1 bit per pixel, high bit first; empty when not kept
};

// The tables of a face that a font's size and metrics come from.
struct FaceTables {
  FT_Face face = nullptr;
  double upem = 2048;
  const TT_OS2* os2 = nullptr;  // only a usable one (its version not 0xFFFF)
  const TT_HoriHeader* hhea = nullptr;
  const TT_Postscript* post = nullptr;
  double winAscent = 0, winDescent = 0;  // the cell, as Windows measures it
};

// Font units to device pixels, along and across the glyphs.
struct FontScales {
  double x = 1, y = 1;
};

struct Font::Impl {
  std::shared_ptr<FontFace> face;
  FT_Size size = nullptr;
  int ppemX = 0, ppemY = 0;
  // A requested width scales the glyphs hinted at the square size across by this (16.16),
  // and each advance is that scaled advance rounded up, as the platform narrows a font.
  FT_Fixed widthScale = 0x10000;
  FT_Fixed heightScale = 0x10000;  // the request's scaleY, 16.16
  bool mirrored = false;
  bool hinted = true;
  bool boldSynthetic = false, italicSynthetic = false;
  FT_Pos emboldenStrength = 0;
  bool rotated = false;
  double cosA = 1, sinA = 0;
  FT_Matrix rotation{0x10000, 0, 0, 0x10000};
  fonts::CharMap charMap = fonts::CharMap::Ansi;
  bool unicodeMap = false;  // the face has a Unicode character map
  std::array<FT_UInt, 256> glyphIndex{};
  std::array<Glyph, 256> glyphs;
  std::array<int, 256> measured;  // INT_MIN until measured
  FT_UInt glyphCount = 0;
  // Runs by glyph index can name any of the face's glyphs: those are cached apart, up
  // to kMaxIndexGlyphs of them (every glyph of the substitute faces) but only
  // kMaxIndexBytes of their bitmaps, so a file cannot make the cache of every realized
  // font grow without end. A glyph cached without its bitmap is drawn from its outline.
  static constexpr std::size_t kMaxIndexGlyphs = 8192;
  static constexpr std::size_t kMaxIndexBytes = std::size_t{1} << 20;
  std::unordered_map<FT_UInt, Glyph> indexGlyphs;
  std::size_t indexBytes = 0;
  Glyph uncached;

  // Realizing a font, in this order (lock held). The pixel sizes, the hinting and the
  // glyphs' scales for the request; returns the scales from font units to pixels.
  FontScales ChooseSizes(const FontRequest& request, const FaceTables& t);
  // The cell, its leading, widths, and where underline and strike-out go.
  void CellMetrics(const FaceTables& t, const FontScales& scales, FontMetrics& m) const;
  void LineMetrics(const FaceTables& t, const FontScales& scales, FontMetrics& m) const;
  // FreeType's size object for the pixel sizes; false (no size) when FreeType refuses them.
  bool CreateSize();
  // Bold and italic the face lacks are made up; an escapement turns the glyphs.
  void SynthesizeStyles(const FontRequest& request, const FaceTables& t, bool wantBold, FontMetrics& m);
  void SetRotation(int escapement);
  // The character map, the charset and family reported, and each byte's glyph.
  void MapCharacters(const FontRequest& request, FontMetrics& m);

  // Loads the outline of the face's glyph `index` into the face's slot, styled and
  // rotated. Lock held.
  bool LoadOutline(FT_UInt index);
  // Fills g with the glyph's advance, box and, when small and `keep`, its bitmap. Lock held.
  void Load(FT_UInt index, Glyph& g, bool keep = true);
  // The character's cached entry, loaded on first use. Lock held.
  const Glyph& Get(unsigned char c);
  // The advance of the character, or of the face's glyph `index`, hinted for grey
  // levels. Lock held.
  int Measured(unsigned char c);
  int MeasureIndex(FT_UInt index);
  // The face's glyph `index`, or .notdef when the face has no such glyph. Once the cache
  // is full a glyph comes without its bitmap, so measuring it costs no rasterizing; the
  // reference lasts until the next call. Lock held.
  const Glyph& GetIndex(FT_UInt index);
  // The face's glyph an index draws: itself, or .notdef (0) beyond the face.
  FT_UInt Drawn(FT_UInt index) const { return index < glyphCount ? index : 0; }
};

// A run as the layout loop sees it: characters through the face's character map, or
// glyph indices straight into the face.
struct Font::Run {
  std::string_view text;
  std::span<const std::uint16_t> glyphs;
  bool byIndex = false;

  std::size_t Size() const { return byIndex ? glyphs.size() : text.size(); }
  // The reference lasts until the next call. Lock held.
  const Glyph& At(Impl& im, std::size_t i) const {
    return byIndex ? im.GetIndex(glyphs[i]) : im.Get(static_cast<unsigned char>(text[i]));
  }
  FT_UInt FaceIndex(const Impl& im, std::size_t i) const {
    return byIndex ? im.Drawn(glyphs[i]) : im.glyphIndex[static_cast<unsigned char>(text[i])];
  }
};

}  // namespace gdi
