// Placeholders for the calls not yet drawn: each fails as the platform would.
#include "win/gdi/Gdi.h"

// Gives each drawing call a body that is a single return of a fixed failure value, so code written
// against the API links and takes its error paths. Handles and pointers come back null, colours
// come back CLR_INVALID, and BOOLs, counts, modes and flags come back 0. No argument is read, no
// output parameter is written and no state is kept, so the calls do not affect one another and may
// come in any order. These are ordinary external definitions: a real body added elsewhere in the
// same program must replace its line here, or the linker sees the symbol twice.
HDC CreateCompatibleDC(HDC dc) { return nullptr; }
BOOL DeleteDC(HDC dc) { return 0; }
// Real save levels count from 1, so 0 cannot be mistaken for a level to hand to RestoreDC.
int SaveDC(HDC dc) { return 0; }
BOOL RestoreDC(HDC dc, int savedDc) { return 0; }
// The usual pattern keeps the returned object and selects it back later. Here that passes null in
// again, which is ignored like any other argument.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) { return nullptr; }
BOOL DeleteObject(HGDIOBJ obj) { return 0; }
HGDIOBJ GetStockObject(int index) { return nullptr; }
// Zero bytes are reported and out is left as it was, so a caller must test the result before
// reading its structure.
int GetObjectA(HGDIOBJ obj, int size, LPVOID out) { return 0; }
// The OBJ_ constants start at 1 (OBJ_PEN), so 0 matches no object type.
DWORD GetObjectType(HGDIOBJ obj) { return 0; }
HGDIOBJ GetCurrentObject(HDC dc, UINT type) { return nullptr; }
// The answer is 0 for every index, sizes and resolutions included. A font height worked out as
// MulDiv(12, GetDeviceCaps(dc, LOGPIXELSY), 72) becomes 12 * 0 / 72 = 0, and code that divides by
// a capability must check for zero first.
int GetDeviceCaps(HDC dc, int index) { return 0; }
// CLR_INVALID is 0xFFFFFFFF, while a plain RGB COLORREF has a zero top byte. Returning 0 instead
// would read as black, a legal previous colour.
COLORREF SetDCBrushColor(HDC dc, COLORREF color) { return CLR_INVALID; }
COLORREF SetDCPenColor(HDC dc, COLORREF color) { return CLR_INVALID; }
COLORREF GetDCBrushColor(HDC dc) { return CLR_INVALID; }
COLORREF GetDCPenColor(HDC dc) { return CLR_INVALID; }
HPEN CreatePen(int style, int width, COLORREF color) { return nullptr; }
HPEN CreatePenIndirect(const LOGPEN* pen) { return nullptr; }
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) { return nullptr; }
HBRUSH CreateSolidBrush(COLORREF color) { return nullptr; }
HBRUSH CreateHatchBrush(int hatch, COLORREF color) { return nullptr; }
HBRUSH CreatePatternBrush(HBITMAP bitmap) { return nullptr; }
HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage) { return nullptr; }
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) { return nullptr; }
// The previous origin is not stored through old, so a caller that means to restore it must check
// the result first.
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old) { return 0; }
BOOL GetBrushOrgEx(HDC dc, LPPOINT org) { return 0; }
HFONT CreateFontIndirectA(const LOGFONTA* font) { return nullptr; }
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) { return nullptr; }
COLORREF SetTextColor(HDC dc, COLORREF color) { return CLR_INVALID; }
COLORREF GetTextColor(HDC dc) { return CLR_INVALID; }
COLORREF SetBkColor(HDC dc, COLORREF color) { return CLR_INVALID; }
COLORREF GetBkColor(HDC dc) { return CLR_INVALID; }
// The background modes are TRANSPARENT (1) and OPAQUE (2), so 0 is neither and can only mean
// failure.
int SetBkMode(HDC dc, int mode) { return 0; }
int GetBkMode(HDC dc) { return 0; }
UINT SetTextAlign(HDC dc, UINT align) { return 0; }
UINT GetTextAlign(HDC dc) { return 0; }
int SetTextCharacterExtra(HDC dc, int extra) { return 0; }
int GetTextCharacterExtra(HDC dc) { return 0; }
BOOL SetTextJustification(HDC dc, int breakExtra, int breakCount) { return 0; }
DWORD SetMapperFlags(HDC dc, DWORD flags) { return 0; }
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) { return 0; }
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) { return 0; }
// size is not filled in. Layout code that ignores the result would go on with whatever its SIZE
// held before the call.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size) { return 0; }
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) { return 0; }
// Zero characters are copied and no terminator is written, so face must not be read as a string
// after this.
int GetTextFaceA(HDC dc, int count, LPSTR face) { return 0; }
BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, LPINT widths) { return 0; }
// The returned text height is 0, and with DT_CALCRECT the rectangle keeps the caller's values
// rather than the measured ones.
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) { return 0; }
// Raster operation codes run from 1 (R2_BLACK) to 16 (R2_WHITE), so 0 is distinct from every
// previous mode.
int SetROP2(HDC dc, int rop2) { return 0; }
int GetROP2(HDC dc) { return 0; }
int SetPolyFillMode(HDC dc, int mode) { return 0; }
int GetPolyFillMode(HDC dc) { return 0; }
int SetStretchBltMode(HDC dc, int mode) { return 0; }
int GetStretchBltMode(HDC dc) { return 0; }
int SetArcDirection(HDC dc, int direction) { return 0; }
int GetArcDirection(HDC dc) { return 0; }
BOOL SetMiterLimit(HDC dc, FLOAT limit, FLOAT* old) { return 0; }
BOOL GetMiterLimit(HDC dc, FLOAT* limit) { return 0; }
DWORD SetLayout(HDC dc, DWORD layout) { return 0; }
// No current position is recorded, so a following LineTo has no start point to depend on and fails
// by itself.
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old) { return 0; }
BOOL GetCurrentPositionEx(HDC dc, LPPOINT pos) { return 0; }
BOOL LineTo(HDC dc, int x, int y) { return 0; }
BOOL Polyline(HDC dc, const POINT* pts, int count) { return 0; }
BOOL PolylineTo(HDC dc, const POINT* pts, DWORD count) { return 0; }
BOOL PolyPolyline(HDC dc, const POINT* pts, const DWORD* counts, DWORD polyCount) { return 0; }
BOOL PolyBezier(HDC dc, const POINT* pts, DWORD count) { return 0; }
BOOL PolyBezierTo(HDC dc, const POINT* pts, DWORD count) { return 0; }
BOOL PolyDraw(HDC dc, const POINT* pts, const BYTE* types, int count) { return 0; }
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) { return 0; }
BOOL ArcTo(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) { return 0; }
BOOL AngleArc(HDC dc, int x, int y, DWORD radius, FLOAT startAngle, FLOAT sweepAngle) { return 0; }
BOOL Polygon(HDC dc, const POINT* pts, int count) { return 0; }
BOOL PolyPolygon(HDC dc, const POINT* pts, const INT* counts, int polyCount) { return 0; }
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) { return 0; }
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) { return 0; }
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) { return 0; }
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) { return 0; }
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) { return 0; }
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) { return 0; }
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) { return 0; }
BOOL InvertRect(HDC dc, const RECT* rect) { return 0; }
BOOL DrawFocusRect(HDC dc, const RECT* rect) { return 0; }
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) { return 0; }
// This returns a colour, so failure is CLR_INVALID; SetPixelV below returns a BOOL, so its failure
// is 0.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) { return CLR_INVALID; }
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return 0; }
// The platform gives the same value for a point outside the clip, so callers cannot tell the two
// cases apart from the result alone.
COLORREF GetPixel(HDC dc, int x, int y) { return CLR_INVALID; }
BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type) { return 0; }
BOOL FloodFill(HDC dc, int x, int y, COLORREF color) { return 0; }
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) { return 0; }
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) { return 0; }
BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop) { return 0; }
BOOL MaskBlt(HDC dc, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, HBITMAP mask, int xMask, int yMask, DWORD rop4) { return 0; }
// The result counts scan lines, so 0 says that none were copied; neither bits nor info is
// dereferenced.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int wSrc, int hSrc, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) { return 0; }
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) { return 0; }
BOOL AlphaBlend(HDC dc, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc, BLENDFUNCTION blend) { return 0; }
BOOL TransparentBlt(HDC dc, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc, UINT transparent) { return 0; }
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) { return nullptr; }
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) { return nullptr; }
// Mapping modes start at MM_TEXT (1), which keeps 0 free to signal failure.
int SetMapMode(HDC dc, int mode) { return 0; }
int GetMapMode(HDC dc) { return 0; }
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old) { return 0; }
BOOL GetWindowOrgEx(HDC dc, LPPOINT org) { return 0; }
BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE old) { return 0; }
BOOL GetWindowExtEx(HDC dc, LPSIZE ext) { return 0; }
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old) { return 0; }
BOOL GetViewportOrgEx(HDC dc, LPPOINT org) { return 0; }
BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE old) { return 0; }
BOOL GetViewportExtEx(HDC dc, LPSIZE ext) { return 0; }
BOOL OffsetWindowOrgEx(HDC dc, int x, int y, LPPOINT old) { return 0; }
BOOL OffsetViewportOrgEx(HDC dc, int x, int y, LPPOINT old) { return 0; }
BOOL ScaleWindowExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old) { return 0; }
BOOL ScaleViewportExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old) { return 0; }
int SetGraphicsMode(HDC dc, int mode) { return 0; }
int GetGraphicsMode(HDC dc) { return 0; }
BOOL SetWorldTransform(HDC dc, const XFORM* xform) { return 0; }
BOOL ModifyWorldTransform(HDC dc, const XFORM* xform, DWORD mode) { return 0; }
BOOL GetWorldTransform(HDC dc, XFORM* xform) { return 0; }
// The points are converted in place on success, and here they stay untouched. Ignoring the result
// therefore looks just like an identity mapping: (10, 20) is still (10, 20).
BOOL LPtoDP(HDC dc, LPPOINT pts, int count) { return 0; }
BOOL DPtoLP(HDC dc, LPPOINT pts, int count) { return 0; }
// A null region is not harmless everywhere: to SelectClipRgn on the platform it means removing the
// clip. Once that call has a real body, a caller that ignores a null from here would widen its
// drawing area instead of narrowing it.
HRGN CreateRectRgn(int left, int top, int right, int bottom) { return nullptr; }
HRGN CreateRectRgnIndirect(const RECT* rect) { return nullptr; }
HRGN CreateEllipticRgn(int left, int top, int right, int bottom) { return nullptr; }
HRGN CreateEllipticRgnIndirect(const RECT* rect) { return nullptr; }
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) { return nullptr; }
HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode) { return nullptr; }
HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polyCount, int fillMode) { return nullptr; }
HRGN ExtCreateRegion(const XFORM* xform, DWORD size, const RGNDATA* data) { return nullptr; }
// 0 is ERROR, while an empty result is NULLREGION (1), so callers can tell a failed combination
// from an empty one.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) { return 0; }
int OffsetRgn(HRGN rgn, int x, int y) { return 0; }
// 0 is also the answer for a point outside the region, so a hit test simply misses.
BOOL PtInRegion(HRGN rgn, int x, int y) { return 0; }
BOOL RectInRegion(HRGN rgn, const RECT* rect) { return 0; }
int GetRgnBox(HRGN rgn, LPRECT rect) { return 0; }
BOOL EqualRgn(HRGN a, HRGN b) { return 0; }
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) { return 0; }
// Callers usually ask for the size first with a null buffer. That first call already yields 0, so
// they can stop before allocating.
DWORD GetRegionData(HRGN rgn, DWORD size, RGNDATA* data) { return 0; }
BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush) { return 0; }
BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height) { return 0; }
BOOL PaintRgn(HDC dc, HRGN rgn) { return 0; }
BOOL InvertRgn(HDC dc, HRGN rgn) { return 0; }
int SelectClipRgn(HDC dc, HRGN rgn) { return 0; }
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) { return 0; }
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) { return 0; }
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) { return 0; }
int OffsetClipRgn(HDC dc, int x, int y) { return 0; }
// rect is left unwritten, and 0 (ERROR) differs from NULLREGION (1), which would mean that
// everything is clipped away.
int GetClipBox(HDC dc, LPRECT rect) { return 0; }
int GetClipRgn(HDC dc, HRGN rgn) { return 0; }
int SetMetaRgn(HDC dc) { return 0; }
BOOL SelectClipPath(HDC dc, int mode) { return 0; }
// Callers use this to skip hidden drawing, and 0 reads as not visible, so such code draws nothing.
BOOL PtVisible(HDC dc, int x, int y) { return 0; }
BOOL RectVisible(HDC dc, const RECT* rect) { return 0; }
// No path bracket is opened, so later drawing calls are not recorded and EndPath and the fill and
// stroke calls have nothing to work on.
BOOL BeginPath(HDC dc) { return 0; }
BOOL EndPath(HDC dc) { return 0; }
BOOL AbortPath(HDC dc) { return 0; }
BOOL CloseFigure(HDC dc) { return 0; }
BOOL FillPath(HDC dc) { return 0; }
BOOL StrokePath(HDC dc) { return 0; }
BOOL StrokeAndFillPath(HDC dc) { return 0; }
BOOL FlattenPath(HDC dc) { return 0; }
BOOL WidenPath(HDC dc) { return 0; }
HRGN PathToRegion(HDC dc) { return nullptr; }
int GetPath(HDC dc, LPPOINT pts, LPBYTE types, int count) { return 0; }
HPALETTE CreatePalette(const LOGPALETTE* palette) { return nullptr; }
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground) { return nullptr; }
UINT RealizePalette(HDC dc) { return 0; }
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) { return 0; }
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) { return 0; }
BOOL ResizePalette(HPALETTE palette, UINT count) { return 0; }
BOOL AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) { return 0; }
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) { return 0; }
namespace gdi {
// target is not retained, so the caller's Dib gains no lifetime tie to a device context.
HDC CreateDibDC(Dib* target) { return nullptr; }
// Null comes back for any handle, so the result needs a check before it is dereferenced.
Dib* GetDibOfDC(HDC dc) { return nullptr; }
// dib is taken by value, so this call holds one reference only until it returns; the pixels live
// on only through the caller's own references.
HBITMAP CreateBitmapFromDib(std::shared_ptr<const Dib> dib) { return nullptr; }
HBITMAP CreateDibBitmap(int width, int height) { return nullptr; }
const Dib* GetBitmapDib(HBITMAP bitmap) { return nullptr; }
// Unlike StretchDIBits, the header and the pixels each come with a byte count, which lets a body
// bound its reads. Neither buffer is touched here.
int StretchDIBitsSized(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int wSrc, int hSrc, const BYTE* info, std::size_t infoSize, const BYTE* bits, std::size_t bitsSize, UINT usage, DWORD rop) { return 0; }
int SetDIBitsToDeviceSized(HDC dc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan, UINT scanLines, const BYTE* info, std::size_t infoSize, const BYTE* bits, std::size_t bitsSize, UINT usage) { return 0; }
HBRUSH CreateDIBPatternBrushSized(const BYTE* packed, std::size_t size, UINT usage) { return nullptr; }
BOOL DrawPicture(HDC dc, const RECT& dest, const Dib& picture) { return 0; }
// color is a reference and must name a real Dib, whereas mask is a pointer, so the signature lets
// a caller pass null for it.
BOOL DrawIcon(HDC dc, int x, int y, const Dib& color, const Dib* mask) { return 0; }

}  // namespace gdi
