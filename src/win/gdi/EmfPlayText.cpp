// Enhanced-metafile text records: EMRTEXT runs in ANSI, UTF-16 or glyph indices, and small text.
#include <string>
#include <vector>

#include "win/gdi/EmfPlayer.h"
#include "win/gdi/MetafileText.h"

namespace gdi {

namespace {

using R = const MetafileBytes&;

// EMRTEXT at `at` (40 bytes): ptlReference, nChars, offString, fOptions, rcl, offDx.
void TextRun(EmfPlayer& p, R r, std::uint64_t at, bool wide) {
  POINT ref = r.Point(at);
  DWORD chars = r.U32(at + 8), offString = r.U32(at + 12), options = r.U32(at + 16), offDx = r.U32(at + 36);
  RECT rect = r.Rect(at + 20);
  const bool byIndex = options & ETO_GLYPH_INDEX;
  std::string text;
  std::vector<WCHAR> glyphs, units;
  if (byIndex) {
    glyphs = GlyphIndices(r, offString, chars);
  } else if (wide) {
    // Kept as UTF-16 too, so characters outside Windows-1252 still find their glyphs.
    text = Utf16ToAnsi(r, offString, chars);
    for (std::size_t i = 0; i < text.size(); ++i) units.push_back(r.U16(offString + i * 2));
  } else {
    std::span<const BYTE> bytes = r.Span(offString, chars);
    text.assign(bytes.begin(), bytes.end());
  }
  const std::size_t count = byIndex ? glyphs.size() : text.size();
  // The load checked that offDx holds nChars entries, and count <= nChars.
  std::vector<INT> dx;
  if (offDx != 0 && count > 0) {
    DWORD step = (options & ETO_PDY) ? 8 : 4;
    for (std::size_t i = 0; i < count; ++i) dx.push_back(r.I32(offDx + i * step));
  }
  UINT drawOptions = options & (ETO_OPAQUE | ETO_CLIPPED);
  const RECT* rectArg = drawOptions ? &rect : nullptr;
  if (count == 0 && !(drawOptions & ETO_OPAQUE)) return;
  const INT* dxArg = dx.empty() ? nullptr : dx.data();
  if (byIndex) {
    ExtTextOutW(p.Dc(), ref.x, ref.y, drawOptions | ETO_GLYPH_INDEX, rectArg, glyphs.data(), static_cast<UINT>(count),
                dxArg);
  } else if (wide) {
    ExtTextOutW(p.Dc(), ref.x, ref.y, drawOptions, rectArg, units.data(), static_cast<UINT>(count), dxArg);
  } else {
    ExtTextOutA(p.Dc(), ref.x, ref.y, drawOptions, rectArg, text.data(), static_cast<UINT>(count), dxArg);
  }
}

// EMR_EXTTEXTOUTA/W: rclBounds, iGraphicsMode, exScale, eyScale, EMRTEXT.
void ExtTextOutARecord(EmfPlayer& p, R r) { TextRun(p, r, 36, false); }
void ExtTextOutWRecord(EmfPlayer& p, R r) { TextRun(p, r, 36, true); }

// EMR_POLYTEXTOUTA/W: rclBounds, iGraphicsMode, exScale, eyScale, cStrings, EMRTEXTs.
template <bool wide>
void PolyTextOutRecord(EmfPlayer& p, R r) {
  DWORD count = r.U32(36);
  for (DWORD i = 0; i < count; ++i) TextRun(p, r, 40 + std::uint64_t{i} * 40, wide);
}

// EMR_SMALLTEXTOUT: x, y, cChars, fuOptions, iGraphicsMode, exScale, eyScale,
// [rclClip unless ETO_NO_RECT], then 8-bit (ETO_SMALL_CHARS) or 16-bit characters.
void SmallTextOutRecord(EmfPlayer& p, R r) {
  DWORD chars = r.U32(16), options = r.U32(20);
  bool hasRect = !(options & ETO_NO_RECT);
  std::uint64_t textAt = hasRect ? 52 : 36;
  RECT rect = hasRect ? r.Rect(36) : RECT{};
  UINT drawOptions = hasRect ? (options & (ETO_OPAQUE | ETO_CLIPPED)) : 0;
  if (options & ETO_GLYPH_INDEX) {
    // Small characters are glyph indices of one byte each.
    std::vector<WCHAR> glyphs;
    if (options & ETO_SMALL_CHARS) {
      std::span<const BYTE> bytes = r.Span(textAt, chars);
      glyphs.assign(bytes.begin(), bytes.end());
    } else {
      glyphs = GlyphIndices(r, textAt, chars);
    }
    ExtTextOutW(p.Dc(), r.I32(8), r.I32(12), drawOptions | ETO_GLYPH_INDEX, drawOptions ? &rect : nullptr,
                glyphs.data(), static_cast<UINT>(glyphs.size()), nullptr);
    return;
  }
  std::string text;
  if (options & ETO_SMALL_CHARS) {
    std::span<const BYTE> bytes = r.Span(textAt, chars);
    text.assign(bytes.begin(), bytes.end());
  } else {
    text = Utf16ToAnsi(r, textAt, chars);
    std::vector<WCHAR> units;
    for (std::size_t i = 0; i < text.size(); ++i) units.push_back(r.U16(textAt + i * 2));
    ExtTextOutW(p.Dc(), r.I32(8), r.I32(12), drawOptions, drawOptions ? &rect : nullptr, units.data(),
                static_cast<UINT>(units.size()), nullptr);
    return;
  }
  ExtTextOutA(p.Dc(), r.I32(8), r.I32(12), drawOptions, drawOptions ? &rect : nullptr, text.data(),
              static_cast<UINT>(text.size()), nullptr);
}

}  // namespace

void AddEmfTextHandlers(EmfHandlerTable& t) {
  t[EMR_EXTTEXTOUTA] = ExtTextOutARecord;
  t[EMR_EXTTEXTOUTW] = ExtTextOutWRecord;
  t[EMR_POLYTEXTOUTA] = PolyTextOutRecord<false>;
  t[EMR_POLYTEXTOUTW] = PolyTextOutRecord<true>;
  t[EMR_SMALLTEXTOUT] = SmallTextOutRecord;
}

}  // namespace gdi
