// Windows-metafile records that set modes, colours and coordinates, and manage objects.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "win/gdi/MetafileBlit.h"
#include "win/gdi/MetafilePattern.h"
#include "win/gdi/Transform.h"
#include "win/gdi/WmfPlayer.h"

namespace gdi {

namespace {

using R = const MetafileBytes&;
constexpr std::uint64_t P = kWmfParams;

// The metric modes of a Windows metafile refer to the screen it is converted through.
constexpr SIZE kScreenPixels = kPlaybackScreenPixels;
constexpr SIZE kScreenMillimeters = kPlaybackScreenMillimeters;

// The mask keeps the 24 colour bits and the low two bits of the top byte, which mark
// palette-relative colours in a COLORREF, and drops the rest: 0xFC0000FF is read as 0x000000FF.
COLORREF Color(R r, std::uint64_t at) { return r.U32(at) & 0x03FFFFFF; }

// The mapping records change the player's own state and not the DC's map mode, so UpdateTransform
// has to follow for later drawing to use the new mapping. Restore puts this state back together
// with the DC's.
void SetMapModeRecord(WmfPlayer& p, R r) {
  p.State().SetMapMode(r.I16(P), kScreenPixels, kScreenMillimeters);
  p.UpdateTransform();
}
void SetWindowOrgRecord(WmfPlayer& p, R r) {
  // Coordinate pairs are stored y first: the word at P is y and the one at P + 2 is x. The same
  // order holds for the extents, offsets and positions below.
  p.State().windowOrg = {r.I16(P + 2), r.I16(P)};
  p.UpdateTransform();
}
void SetWindowExtRecord(WmfPlayer& p, R r) {
  // The transform is recomputed only when the state reports that it took the new extent.
  if (p.State().SetWindowExt(r.I16(P + 2), r.I16(P))) p.UpdateTransform();
}
void SetViewportOrgRecord(WmfPlayer& p, R r) {
  p.State().viewportOrg = {r.I16(P + 2), r.I16(P)};
  p.UpdateTransform();
}
void SetViewportExtRecord(WmfPlayer& p, R r) {
  if (p.State().SetViewportExt(r.I16(P + 2), r.I16(P))) p.UpdateTransform();
}
void OffsetWindowOrgRecord(WmfPlayer& p, R r) {
  // Saturating: a file may offset the origin again and again.
  POINT& org = p.State().windowOrg;
  // The sum is formed in 64 bits before it is clamped: an origin at 2147483640 offset by 100 would
  // overflow if added as 32-bit values.
  org = {ClampToInt(static_cast<long long>(org.x) + r.I16(P + 2)),
         ClampToInt(static_cast<long long>(org.y) + r.I16(P))};
  p.UpdateTransform();
}
void OffsetViewportOrgRecord(WmfPlayer& p, R r) {
  POINT& org = p.State().viewportOrg;
  org = {ClampToInt(static_cast<long long>(org.x) + r.I16(P + 2)),
         ClampToInt(static_cast<long long>(org.y) + r.I16(P))};
  p.UpdateTransform();
}
// yDenom, yNum, xDenom, xNum.
void ScaleWindowExtRecord(WmfPlayer& p, R r) {
  // The arguments run backwards through the record, giving xNum, xDenom, yNum, yDenom.
  if (p.State().ScaleWindowExt(r.I16(P + 6), r.I16(P + 4), r.I16(P + 2), r.I16(P))) p.UpdateTransform();
}
void ScaleViewportExtRecord(WmfPlayer& p, R r) {
  if (p.State().ScaleViewportExt(r.I16(P + 6), r.I16(P + 4), r.I16(P + 2), r.I16(P))) p.UpdateTransform();
}

// Pushes the DC's save id together with a copy of the mapping state, so that one restore brings
// both back.
void SaveDCRecord(WmfPlayer& p, R) { p.Save(); }
// A negative value counts back from the newest save and a positive one is a 1-based position from
// the oldest. With three saves, -1 returns to the third and leaves two, while 1 returns to the
// first and leaves none. Zero or a value out of range changes nothing.
void RestoreDCRecord(WmfPlayer& p, R r) { p.Restore(r.I16(P)); }

void SetBkModeRecord(WmfPlayer& p, R r) { SetBkMode(p.Dc(), r.I16(P)); }
void SetROP2Record(WmfPlayer& p, R r) { SetROP2(p.Dc(), r.I16(P)); }
void SetPolyFillModeRecord(WmfPlayer& p, R r) { SetPolyFillMode(p.Dc(), r.I16(P)); }
void SetStretchBltModeRecord(WmfPlayer& p, R r) { SetStretchBltMode(p.Dc(), r.I16(P)); }
void SetTextCharExtraRecord(WmfPlayer& p, R r) { SetTextCharacterExtra(p.Dc(), r.I16(P)); }
void SetTextAlignRecord(WmfPlayer& p, R r) { SetTextAlign(p.Dc(), r.U16(P)); }
void SetBkColorRecord(WmfPlayer& p, R r) { SetBkColor(p.Dc(), Color(r, P)); }
void SetTextColorRecord(WmfPlayer& p, R r) { SetTextColor(p.Dc(), Color(r, P)); }
void SetMapperFlagsRecord(WmfPlayer& p, R r) { SetMapperFlags(p.Dc(), r.U32(P)); }
void SetLayoutRecord(WmfPlayer& p, R r) { SetLayout(p.Dc(), r.U32(P)); }
// The current position lives in the DC, where a following META_LINETO starts from it; the old
// position is not needed, hence the null.
void MoveToRecord(WmfPlayer& p, R r) { MoveToEx(p.Dc(), r.I16(P + 2), r.I16(P), nullptr); }

// A region object holds logical units; the clip is in device pixels.
void SelectClipRegion(WmfPlayer& p, HGDIOBJ object) {
  RECT box;
  // The clip is built from the region's bounding box, so gaps between the rectangles of a region
  // with several scans stay inside the clip. On an error the old clip is kept.
  if (GetRgnBox(static_cast<HRGN>(object), &box) == ERROR) return;
  POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
  // The conversion uses the mapping in force now, so later window or viewport records do not move
  // a clip already selected.
  LPtoDP(p.Dc(), corners, 2);
  // A mapping that flips an axis swaps the corners: if top 10 maps to 90 and bottom 50 maps to 50,
  // the device region must run from 50 to 90.
  HRGN device = CreateRectRgn(std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                              std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y));
  if (!device) return;
  SelectClipRgn(p.Dc(), device);
  // SelectClipRgn works on a copy, so this region is still ours to delete.
  DeleteObject(device);
}

void SelectObjectRecord(WmfPlayer& p, R r) {
  HGDIOBJ object = p.Object(r.U16(P));
  if (!object) return;
  // One record selects every kind of object, so the type decides: a region becomes the clip, and a
  // palette is passed over because GDI selects those through SelectPalette.
  if (GetObjectType(object) == OBJ_REGION) {
    SelectClipRegion(p, object);
  } else if (GetObjectType(object) != OBJ_PAL) {
    SelectObject(p.Dc(), object);
  }
}

void SelectClipRegionRecord(WmfPlayer& p, R r) {
  HGDIOBJ object = p.Object(r.U16(P));
  if (object && GetObjectType(object) == OBJ_REGION) SelectClipRegion(p, object);
}
// Remove empties the slot for reuse but keeps the handle in the retired list until the player is
// destroyed, since the object may still be selected in the DC.
void DeleteObjectRecord(WmfPlayer& p, R r) { p.Remove(r.U16(P)); }

// META_CREATEPENINDIRECT: style, width (x, y), colour.
void CreatePenIndirectRecord(WmfPlayer& p, R r) {
  // The width is stored as a point whose y means nothing to GDI, so it is set to 0 and the colour
  // is read after it, at P + 6.
  LOGPEN pen{r.U16(P), {r.I16(P + 2), 0}, Color(r, P + 6)};
  // Add puts the object in the first empty slot, which is how the file's later indices find it:
  // with slots 0 and 2 taken, it goes to 1. A null handle takes no slot, and an object that finds
  // the table full is deleted.
  p.Add(CreatePenIndirect(&pen));
}

// META_CREATEBRUSHINDIRECT: style, colour, hatch. Pattern styles cannot come here;
// they still take their slot, as a hollow brush.
void CreateBrushIndirectRecord(WmfPlayer& p, R r) {
  LOGBRUSH brush{r.U16(P), Color(r, P + 2), r.U16(P + 6)};
  // For pattern styles GDI would take lbHatch as a handle or pointer, while the record holds only
  // a 16-bit number there.
  if (brush.lbStyle != BS_SOLID && brush.lbStyle != BS_NULL && brush.lbStyle != BS_HATCHED) brush = {BS_NULL, 0, 0};
  p.Add(CreateBrushIndirect(&brush));
}

// META_CREATEFONTINDIRECT: a LOGFONT of 16-bit fields and 8-bit face name.
void CreateFontIndirectRecord(WmfPlayer& p, R r) {
  LOGFONTA font;
  // Read as signed, because a negative height asks for character height and not cell height:
  // 0xFFF4 gives -12.
  font.lfHeight = r.I16(P);
  font.lfWidth = r.I16(P + 2);
  font.lfEscapement = r.I16(P + 4);
  font.lfOrientation = r.I16(P + 6);
  font.lfWeight = r.I16(P + 8);
  font.lfItalic = r.U8(P + 10);
  font.lfUnderline = r.U8(P + 11);
  font.lfStrikeOut = r.U8(P + 12);
  font.lfCharSet = r.U8(P + 13);
  font.lfOutPrecision = r.U8(P + 14);
  font.lfClipPrecision = r.U8(P + 15);
  font.lfQuality = r.U8(P + 16);
  font.lfPitchAndFamily = r.U8(P + 17);
  // The name ends at its first zero byte, at the end of the record or after LF_FACESIZE - 1
  // characters, whichever comes first.
  for (int i = 0; i < LF_FACESIZE - 1 && r.Has(P + 18 + i, 1); ++i) {
    char c = static_cast<char>(r.U8(P + 18 + i));
    if (c == 0) break;
    font.lfFaceName[i] = c;
  }
  p.Add(CreateFontIndirectA(&font));
}

// META_DIBCREATEPATTERNBRUSH: style, usage, then a packed DIB. BS_PATTERN marks a
// recorded bitmap brush: its DIB holds RGB colours whatever the usage says, and a 1-bit
// one is a monochrome bitmap, drawn in the text and background colours.
void DibCreatePatternBrushRecord(WmfPlayer& p, R r) {
  const bool bitmap = r.U16(P) == BS_PATTERN;
  std::span<const BYTE> packed = r.Span(P + 4, r.Size() - (P + 4));
  HBRUSH brush = bitmap ? MetafilePatternBrush(packed, DIB_RGB_COLORS, true)
                        : CreateDIBPatternBrushSized(packed.data(), packed.size(), r.U16(P + 2));
  // Add ignores a null handle, and an unfilled slot would be taken by the next object created,
  // shifting the indices the file relies on.
  if (!brush) brush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  p.Add(brush);
}

// META_CREATEPATTERNBRUSH: a device-dependent bitmap (MetafilePattern.h). One the
// platform would not make still takes its slot, as a hollow brush.
void CreatePatternBrushRecord(WmfPlayer& p, R r) {
  std::optional<Bitmap16Pattern> pattern = ParseBitmap16Pattern(r);
  HBRUSH brush = pattern ? MetafileBitmap16Brush(*pattern) : nullptr;
  // Reached both when the bitmap cannot be parsed and when no brush can be made from it.
  if (!brush) {
    LOGBRUSH hollow{BS_NULL, 0, 0};
    brush = CreateBrushIndirect(&hollow);
  }
  p.Add(brush);
}

std::vector<PALETTEENTRY> Entries(R r, std::uint64_t at, WORD count) {
  std::vector<PALETTEENTRY> entries(count);
  for (WORD i = 0; i < count; ++i) {
    DWORD v = r.U32(at + i * 4u);
    // The lowest byte is red, then green, blue and flags: 0x04332211 gives red 0x11, green 0x22,
    // blue 0x33 and flags 0x04.
    entries[i] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                  static_cast<BYTE>(v >> 24)};
  }
  return entries;
}

// META_CREATEPALETTE: start (version), count, entries.
void CreatePaletteRecord(WmfPlayer& p, R r) {
  WORD count = r.U16(P + 2);
  std::vector<PALETTEENTRY> entries = Entries(r, P + 4, count);
  // LOGPALETTE already contains one entry, so the buffer has room for one more than count, and a
  // count of 0 still leaves a complete structure.
  std::vector<BYTE> buffer(sizeof(LOGPALETTE) + std::size_t{count} * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(buffer.data());
  // The version is fixed here; the record's first word is not read.
  palette->palVersion = 0x300;
  palette->palNumEntries = count;
  if (count) std::memcpy(palette->palPalEntry, entries.data(), count * sizeof(PALETTEENTRY));
  p.Add(CreatePalette(palette));
}

// META_CREATEREGION: next in chain, object type, object count (4), region size, scan
// count, max scan, bounding box (4 shorts), then the scans: x count, top, bottom, that
// many x values as left/right pairs, x count again. Scans that do not fit the record
// leave the bounding box, as the region was kept before.
void CreateRegionRecord(WmfPlayer& p, R r) {
  std::vector<RECT> rects;
  const WORD scans = r.U16(P + 10);
  std::uint64_t at = P + 22;
  bool whole = true;
  for (WORD i = 0; i < scans && whole; ++i) {
    const WORD count = r.U16(at);
    // A scan takes 8 bytes besides its x values: count, top, bottom and the repeated count. The
    // count must be even to form pairs, which also keeps the WORD k below from wrapping round at a
    // count of 65535.
    whole = r.Has(at, 8) && count % 2 == 0 && r.Has(at + 6, std::uint64_t{count} * 2 + 2);
    for (WORD k = 0; whole && k < count; k += 2)
      rects.push_back({r.I16(at + 6 + k * 2u), r.I16(at + 2), r.I16(at + 8 + k * 2u), r.I16(at + 4)});
    // With a count of 4, the x values start at offset 6, the repeated count is at 14 and the next
    // scan begins at 16.
    at += 8 + std::uint64_t{count} * 2;
  }
  // Stored left, top, right, bottom, unlike the boxes of the shape records, which start with the
  // bottom.
  const RECT box{r.I16(P + 14), r.I16(P + 16), r.I16(P + 18), r.I16(P + 20)};
  // Rectangles gathered before a broken scan are dropped too: the region is either all of its
  // scans or just the box.
  if (!whole || scans == 0) {
    p.Add(CreateRectRgnIndirect(&box));
    return;
  }
  // ExtCreateRegion expects the header and the rectangles in one block: 32 bytes plus 16 for each,
  // so 80 for three.
  std::vector<BYTE> buffer(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  RGNDATAHEADER header;
  header.nCount = static_cast<DWORD>(rects.size());
  header.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  header.rcBound = box;
  std::memcpy(buffer.data(), &header, sizeof header);
  if (!rects.empty()) std::memcpy(buffer.data() + sizeof header, rects.data(), rects.size() * sizeof(RECT));
  HRGN region =
      ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), reinterpret_cast<const RGNDATA*>(buffer.data()));
  p.Add(region ? region : CreateRectRgnIndirect(&box));  // too many rectangles
}

HPALETTE PaletteAt(WmfPlayer& p, WORD index) {
  HGDIOBJ object = p.Object(index);
  return object && GetObjectType(object) == OBJ_PAL ? static_cast<HPALETTE>(object) : nullptr;
}

void SelectPaletteRecord(WmfPlayer& p, R r) {
  // Selecting does not map the colours to the device; that waits for META_REALIZEPALETTE.
  if (HPALETTE palette = PaletteAt(p, r.U16(P))) SelectPalette(p.Dc(), palette, FALSE);
}
void RealizePaletteRecord(WmfPlayer& p, R) { RealizePalette(p.Dc()); }

// META_SETPALENTRIES and META_ANIMATEPALETTE change the selected palette.
void SetPalEntriesRecord(WmfPlayer& p, R r) {
  // The record names no palette, so the one selected in the DC is changed, and it is the same
  // object that sits in the table.
  auto palette = static_cast<HPALETTE>(GetCurrentObject(p.Dc(), OBJ_PAL));
  if (!palette) return;
  WORD count = r.U16(P + 2);
  std::vector<PALETTEENTRY> entries = Entries(r, P + 4, count);
  SetPaletteEntries(palette, r.U16(P), count, entries.data());
}
void ResizePaletteRecord(WmfPlayer& p, R r) {
  auto palette = static_cast<HPALETTE>(GetCurrentObject(p.Dc(), OBJ_PAL));
  if (palette) ResizePalette(palette, r.U16(P));
}

}  // namespace

// Handlers() calls this once while building the shared table, which Play indexes by record
// function. Entries left null are passed over during playback.
void AddWmfStateHandlers(WmfHandlerTable& t) {
  t[META_SETMAPMODE] = SetMapModeRecord;
  t[META_SETWINDOWORG] = SetWindowOrgRecord;
  t[META_SETWINDOWEXT] = SetWindowExtRecord;
  t[META_SETVIEWPORTORG] = SetViewportOrgRecord;
  t[META_SETVIEWPORTEXT] = SetViewportExtRecord;
  t[META_OFFSETWINDOWORG] = OffsetWindowOrgRecord;
  t[META_OFFSETVIEWPORTORG] = OffsetViewportOrgRecord;
  t[META_SCALEWINDOWEXT] = ScaleWindowExtRecord;
  t[META_SCALEVIEWPORTEXT] = ScaleViewportExtRecord;
  t[META_SAVEDC] = SaveDCRecord;
  t[META_RESTOREDC] = RestoreDCRecord;
  t[META_SETBKMODE] = SetBkModeRecord;
  t[META_SETROP2] = SetROP2Record;
  t[META_SETPOLYFILLMODE] = SetPolyFillModeRecord;
  t[META_SETSTRETCHBLTMODE] = SetStretchBltModeRecord;
  t[META_SETTEXTCHAREXTRA] = SetTextCharExtraRecord;
  t[META_SETTEXTALIGN] = SetTextAlignRecord;
  t[META_SETBKCOLOR] = SetBkColorRecord;
  t[META_SETTEXTCOLOR] = SetTextColorRecord;
  t[META_SETMAPPERFLAGS] = SetMapperFlagsRecord;
  t[META_SETLAYOUT] = SetLayoutRecord;
  t[META_MOVETO] = MoveToRecord;
}

void AddWmfObjectHandlers(WmfHandlerTable& t) {
  t[META_SELECTOBJECT] = SelectObjectRecord;
  t[META_DELETEOBJECT] = DeleteObjectRecord;
  t[META_SELECTCLIPREGION] = SelectClipRegionRecord;
  t[META_CREATEPENINDIRECT] = CreatePenIndirectRecord;
  t[META_CREATEBRUSHINDIRECT] = CreateBrushIndirectRecord;
  t[META_CREATEFONTINDIRECT] = CreateFontIndirectRecord;
  t[META_DIBCREATEPATTERNBRUSH] = DibCreatePatternBrushRecord;
  t[META_CREATEPATTERNBRUSH] = CreatePatternBrushRecord;
  t[META_CREATEPALETTE] = CreatePaletteRecord;
  t[META_CREATEREGION] = CreateRegionRecord;
  t[META_SELECTPALETTE] = SelectPaletteRecord;
  t[META_REALIZEPALETTE] = RealizePaletteRecord;
  t[META_SETPALENTRIES] = SetPalEntriesRecord;
  // Both records hold a start index, a count and the entries, so one handler serves them.
  t[META_ANIMATEPALETTE] = SetPalEntriesRecord;
  t[META_RESIZEPALETTE] = ResizePaletteRecord;
}

}  // namespace gdi
