// Fonts for the device contexts: Windows face names mapped to Linux font files, rasterized as 1-bit masks.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "win/WinDef.h"

namespace gdi {

// What a LOGFONT asks for. Values may come from untrusted metafiles: every field is
// accepted; sizes beyond kMaxFontPixels (either sign) are clamped to it.
struct FontRequest {
  std::string faceName;
  int height = 0;       // negative: em height; positive: cell height (ascent + descent); 0: default
  int width = 0;        // average character width; 0: the face's natural width at that height
  int escapement = 0;   // run direction, tenths of a degree counter-clockwise
  int orientation = 0;  // accepted for completeness; glyphs follow the escapement as on the 9x GDI
  int weight = 400;     // >= 600 is bold
  // The glyphs, hinted at the size above, are then scaled by these on the device (a
  // world transform that stretches one axis more than the other); 1 leaves them.
  double scaleX = 1, scaleY = 1;
  // The glyphs mirrored top to bottom in their own frame, before the escapement turns
  // them: a transform that mirrors (a turn of 180 degrees then makes a left-right mirror).
  bool mirrored = false;
  bool italic = false, underline = false, strikeOut = false;
  std::uint8_t charSet = 0, pitchAndFamily = 0;

  bool operator==(const FontRequest&) const = default;
};

inline constexpr int kMaxFontPixels = 4096;
// A rendered run never covers more pixels than this: a bigger one is cut off at its end,
// the start point's side kept. Drawing also stops once the glyphs drawn have covered
// kMaxRenderWork pixels, so a long run of huge glyphs costs bounded time.
inline constexpr std::int64_t kMaxMaskPixels = std::int64_t{4096} * 4096;
inline constexpr std::int64_t kMaxRenderWork = 8 * kMaxMaskPixels;

// TEXTMETRIC's figures plus where underline and strike-out go, all in device pixels.
// A line's position is its top edge above the baseline (negative: below), so it covers
// the rows baseline - position .. baseline - position + thickness - 1 of an upright run.
struct FontMetrics {
  int height = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
  int aveCharWidth = 0, maxCharWidth = 0, weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  int underlinePosition = 0, underlineThickness = 1, strikeoutPosition = 0, strikeoutThickness = 1;
  int overhang = 0;  // always 0: synthetic bold widens the advances instead
  // TEXTMETRIC's tmPitchAndFamily: family bits, TMPF_TRUETYPE | TMPF_VECTOR, and
  // TMPF_FIXED_PITCH (0x01) set for a proportional face, as the platform has it.
  std::uint8_t pitchAndFamily = 0;
  std::uint8_t charSet = 0;  // ANSI_CHARSET, SYMBOL_CHARSET or OEM_CHARSET: how bytes were mapped
  unsigned char firstChar = 0x20, lastChar = 0xFF, defaultChar = 0x1F, breakChar = 0x20;
  std::string faceName;    // the Windows face name the font was realized for
  std::string familyName;  // the Linux family that draws it
};

// Coverage 0 or 255, row-major, width * height bytes. (originX, originY) is the run's
// start point on the baseline, in mask pixels; the mask's top-left sits at
// start point - origin on the device.
struct GlyphMask {
  int width = 0, height = 0;
  int originX = 0, originY = 0;
  std::vector<std::uint8_t> coverage;
};

class FontFace;

class Font {
 public:
  const FontMetrics& Metrics() const { return metrics_; }
  const FontRequest& Request() const { return request_; }

  // Horizontal advance in pixels, unrotated.
  int Advance(unsigned char ansiChar) const;
  // The advance as the platform's measuring calls give it, which hint the glyphs for grey
  // levels (their widths rounded from the outline's) while one-colour drawing hints them
  // for black and white: the two differ by a pixel now and then.
  int MeasuredAdvance(unsigned char ansiChar) const;
  int MeasuredGlyphAdvance(std::uint16_t glyph) const;
  // Sum of the advances plus extra per character: the run's unrotated length.
  int Extent(std::string_view text, int extra = 0) const;
  // Whether the face has a glyph of its own for the character (else .notdef is drawn).
  bool HasGlyph(unsigned char ansiChar) const;

  // Renders the string (Windows-1252 for ANSI/DEFAULT charsets, the symbol mapping for
  // SYMBOL_CHARSET) as one run from the origin on the baseline; each character advances
  // by dx[i] when dx is given (dx holds text.size() entries), else by Advance plus extra;
  // rotated counter-clockwise by the escapement; underline and strike-out drawn in.
  // When clip is given (device pixels relative to the start point, y down) only the part
  // of the run inside it is drawn and the mask covers at most that rectangle.
  void Render(std::string_view text, const int* dx, int extra, GlyphMask& out, const RECT* clip = nullptr) const;

  // The same for glyph indices of the face, taken as they are, with no character map.
  // An index the face does not have draws and advances as the face's glyph 0 (.notdef).
  void RenderGlyphs(std::span<const std::uint16_t> glyphs, const int* dx, int extra, GlyphMask& out,
                    const RECT* clip = nullptr) const;
  // Advance and run length by glyph index, as Advance and Extent are by character.
  int GlyphAdvance(std::uint16_t glyph) const;
  int GlyphExtent(std::span<const std::uint16_t> glyphs, int extra = 0) const;
  // How many glyphs the face holds; the glyph a character draws (0: .notdef).
  int GlyphCount() const;
  std::uint16_t GlyphOf(unsigned char ansiChar) const;
  // The glyph a UTF-16 code unit draws through the face's Unicode map, for text outside
  // the font's byte encoding; 0 (.notdef) when the face lacks it or has no such map.
  std::uint16_t GlyphOfUnicode(char16_t code) const;

  // Internal: built by RealizeFont.
  Font(FontRequest request, std::shared_ptr<FontFace> face);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  struct Impl;
  struct Run;
  void RenderRun(const Run& run, const int* dx, int extra, GlyphMask& out, const RECT* clip) const;
  int RunExtent(const Run& run, int extra) const;
  FontRequest request_;
  FontMetrics metrics_;
  std::unique_ptr<Impl> impl_;
};

// Cached by request; never fails: an unknown face falls back through fontconfig, then to
// DejaVu Sans. Safe to call from several threads.
std::shared_ptr<const Font> RealizeFont(const FontRequest& request);

// The Linux family a Windows face name draws with (the table, then fontconfig).
std::string MappedFamily(std::string_view faceName, std::uint8_t charSet = 0, std::uint8_t pitchAndFamily = 0);

}  // namespace gdi
