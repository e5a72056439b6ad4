// Enhanced-metafile records that create, select and delete pens, brushes, fonts, palettes.
#include <cstring>
#include <vector>

#include "win/gdi/EmfPlayer.h"
#include "win/gdi/MetafilePattern.h"
#include "win/gdi/MetafileText.h"

namespace gdi {

namespace {

using R = const MetafileBytes&;

void SelectObjectRecord(EmfPlayer& p, R r) {
  HGDIOBJ object = p.Object(r.U32(8));
  if (object) SelectObject(p.Dc(), object);
}

void DeleteObjectRecord(EmfPlayer& p, R r) { p.Forget(r.U32(8)); }

// EMR_CREATEPEN: ihPen, LOGPEN (style, width as POINTL, colour).
void CreatePenRecord(EmfPlayer& p, R r) {
  LOGPEN pen{r.U32(12), {r.I32(16), 0}, MetafileColor(r.U32(24))};
  p.Store(r.U32(8), CreatePenIndirect(&pen));
}

// EMR_EXTCREATEPEN: ihPen, offBmi, cbBmi, offBits, cbBits, EXTLOGPEN32 (style, width,
// brush style, colour, hatch, style count, style entries). A pattern pen's DIB follows;
// its colour field holds the DIB's colour usage then.
void ExtCreatePenRecord(EmfPlayer& p, R r) {
  DWORD style = r.U32(28), width = r.U32(32), count = r.U32(48), brushStyle = r.U32(36);
  std::vector<DWORD> entries;
  if ((style & PS_STYLE_MASK) == PS_USERSTYLE) {
    for (DWORD i = 0; i < count && i < 16; ++i) entries.push_back(r.U32(52 + i * 4));
  }
  HBRUSH pattern = nullptr;
  if (brushStyle == BS_DIBPATTERN || brushStyle == BS_DIBPATTERNPT || brushStyle == BS_PATTERN) {
    std::span<const BYTE> info = r.Span(r.U32(12), r.U32(16));
    std::span<const BYTE> bits = r.Span(r.U32(20), r.U32(24));
    std::vector<BYTE> packed(info.begin(), info.end());
    packed.insert(packed.end(), bits.begin(), bits.end());
    const UINT usage = brushStyle == BS_PATTERN ? DIB_RGB_COLORS : r.U32(40) & 0xFFFF;
    if (!info.empty()) pattern = MetafilePatternBrush(packed, usage, brushStyle == BS_PATTERN);
  } else if (brushStyle == BS_HATCHED) {
    LOGBRUSH hatch{BS_HATCHED, MetafileColor(r.U32(40)), r.U32(44)};
    pattern = CreateBrushIndirect(&hatch);
  } else if (brushStyle == BS_NULL) {
    LOGBRUSH none{BS_NULL, 0, 0};
    p.Store(r.U32(8), ExtCreatePen(style, width, &none, static_cast<DWORD>(entries.size()),
                                   entries.empty() ? nullptr : entries.data()));
    return;
  }
  // The solid colour of a pattern pen is never drawn; a pattern that did not decode gives black.
  const COLORREF color = brushStyle == BS_SOLID || brushStyle == BS_HATCHED ? MetafileColor(r.U32(40)) : 0;
  p.Store(r.U32(8), MetafilePatternPen(style, width, color, pattern, entries));
  if (pattern) DeleteObject(pattern);
}

// EMR_CREATEBRUSHINDIRECT: ihBrush, LOGBRUSH32 (style, colour, hatch).
void CreateBrushIndirectRecord(EmfPlayer& p, R r) {
  LOGBRUSH brush{r.U32(12), MetafileColor(r.U32(16)), r.U32(20)};
  // Only the styles that need no bitmap can come in this record.
  if (brush.lbStyle != BS_SOLID && brush.lbStyle != BS_NULL && brush.lbStyle != BS_HATCHED) return;
  p.Store(r.U32(8), CreateBrushIndirect(&brush));
}

// EMR_CREATEDIBPATTERNBRUSHPT and EMR_CREATEMONOBRUSH: ihBrush, iUsage, offBmi, cbBmi,
// offBits, cbBits. The two parts become one packed DIB; a mono brush keeps only its bits.
void DibBrushRecord(EmfPlayer& p, R r) {
  std::span<const BYTE> info = r.Span(r.U32(16), r.U32(20));
  std::span<const BYTE> bits = r.Span(r.U32(24), r.U32(28));
  if (info.empty()) return;
  std::vector<BYTE> packed(info.begin(), info.end());
  packed.insert(packed.end(), bits.begin(), bits.end());
  p.Store(r.U32(8), MetafilePatternBrush(packed, r.U32(12), r.U32(0) == EMR_CREATEMONOBRUSH));
}

// EMR_EXTCREATEFONTINDIRECTW: ihFont, LOGFONTW (five LONGs, eight BYTEs, 32 WCHARs).
void ExtCreateFontIndirectWRecord(EmfPlayer& p, R r) {
  LOGFONTA font;
  font.lfHeight = r.I32(12);
  font.lfWidth = r.I32(16);
  font.lfEscapement = r.I32(20);
  font.lfOrientation = r.I32(24);
  font.lfWeight = r.I32(28);
  font.lfItalic = r.U8(32);
  font.lfUnderline = r.U8(33);
  font.lfStrikeOut = r.U8(34);
  font.lfCharSet = r.U8(35);
  font.lfOutPrecision = r.U8(36);
  font.lfClipPrecision = r.U8(37);
  font.lfQuality = r.U8(38);
  font.lfPitchAndFamily = r.U8(39);
  std::string face = FaceNameToAnsi(r, 40, LF_FACESIZE);
  std::memcpy(font.lfFaceName, face.data(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
  p.Store(r.U32(8), CreateFontIndirectA(&font));
}

// EMR_CREATEPALETTE: ihPal, LOGPALETTE (version, count, entries).
void CreatePaletteRecord(EmfPlayer& p, R r) {
  WORD count = r.U16(14);
  std::vector<BYTE> buffer(sizeof(LOGPALETTE) + std::size_t{count} * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(buffer.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = count;
  for (WORD i = 0; i < count; ++i) {
    DWORD v = r.U32(16 + i * 4u);
    palette->palPalEntry[i] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                               static_cast<BYTE>(v >> 24)};
  }
  p.Store(r.U32(8), CreatePalette(palette));
}

HPALETTE PaletteAt(EmfPlayer& p, DWORD index) {
  HGDIOBJ object = p.Object(index);
  return object && GetObjectType(object) == OBJ_PAL ? static_cast<HPALETTE>(object) : nullptr;
}

void SelectPaletteRecord(EmfPlayer& p, R r) {
  if (HPALETTE palette = PaletteAt(p, r.U32(8))) SelectPalette(p.Dc(), palette, FALSE);
}

void RealizePaletteRecord(EmfPlayer& p, R) { RealizePalette(p.Dc()); }

// EMR_SETPALETTEENTRIES: ihPal, iStart, cEntries, entries.
void SetPaletteEntriesRecord(EmfPlayer& p, R r) {
  HPALETTE palette = PaletteAt(p, r.U32(8));
  if (!palette) return;
  DWORD count = r.U32(16);
  std::vector<PALETTEENTRY> entries(count);
  for (DWORD i = 0; i < count; ++i) {
    DWORD v = r.U32(20 + std::uint64_t{i} * 4);
    entries[i] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                  static_cast<BYTE>(v >> 24)};
  }
  SetPaletteEntries(palette, r.U32(12), count, entries.data());
}

void ResizePaletteRecord(EmfPlayer& p, R r) {
  DWORD count = r.U32(12);
  if (HPALETTE palette = PaletteAt(p, r.U32(8)); palette && count <= 1024) ResizePalette(palette, count);
}

}  // namespace

void AddEmfObjectHandlers(EmfHandlerTable& t) {
  t[EMR_SELECTOBJECT] = SelectObjectRecord;
  t[EMR_DELETEOBJECT] = DeleteObjectRecord;
  t[EMR_CREATEPEN] = CreatePenRecord;
  t[EMR_EXTCREATEPEN] = ExtCreatePenRecord;
  t[EMR_CREATEBRUSHINDIRECT] = CreateBrushIndirectRecord;
  t[EMR_CREATEDIBPATTERNBRUSHPT] = DibBrushRecord;
  t[EMR_CREATEMONOBRUSH] = DibBrushRecord;
  t[EMR_EXTCREATEFONTINDIRECTW] = ExtCreateFontIndirectWRecord;
  t[EMR_CREATEPALETTE] = CreatePaletteRecord;
  t[EMR_SELECTPALETTE] = SelectPaletteRecord;
  t[EMR_REALIZEPALETTE] = RealizePaletteRecord;
  t[EMR_SETPALETTEENTRIES] = SetPaletteEntriesRecord;
  t[EMR_RESIZEPALETTE] = ResizePaletteRecord;
}

}  // namespace gdi
