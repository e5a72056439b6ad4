// Fuzzes the drawing API: the input is a program of GDI calls with arbitrary arguments on a small DIB.
#include <cstdint>
#include <cstring>
#include <vector>

#include "win/gdi/Gdi.h"

namespace {

// Reads the input as a small program: one byte picks a drawing call, and the bytes after it become
// that call's arguments. Reader is the single cursor over those bytes, so what one call consumes
// decides where the next begins. The calls share a 48 x 32 surface, a second memory DC that serves
// as blit source, and a list of created objects that later steps draw from. State therefore builds
// up across steps within an input, and everything is torn down before the next one.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool More() const { return pos_ < size_; }
  // Past the end this yields 0 and pos_ stays at size_, so a call cut short by the input still
  // gets all its arguments.
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int Int() {
    // Mostly small values near the surface, sometimes extremes.
    const std::uint8_t kind = Byte();
    // One byte gives -64 to 191, which covers the surface and a margin around it: bytes 10, 100
    // become 36. A first byte of 200 or more takes four bytes, high byte first, so 200, 127, 255,
    // 255, 255 is INT32_MAX.
    if (kind < 200) return static_cast<int>(Byte()) - 64;
    std::int32_t v = 0;
    for (int i = 0; i < 4; ++i) v = static_cast<std::int32_t>((static_cast<std::uint32_t>(v) << 8) | Byte());
    return v;
  }
  POINT Point() { return {Int(), Int()}; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  gdi::Dib surface(48, 32);
  HDC dc = gdi::CreateDibDC(&surface);
  HDC mem = CreateCompatibleDC(dc);
  std::vector<HGDIOBJ> objects;
  // Ignores the kind of object, so a pen may arrive where a region is expected. An empty list
  // gives null without consuming a byte.
  auto pick = [&]() -> HGDIOBJ { return objects.empty() ? nullptr : objects[in.Byte() % objects.size()]; };
  int steps = 0;
  // The bound ends an input after 199 calls, however long it is.
  while (in.More() && ++steps < 200) {
    switch (in.Byte() % 40) {
      case 0: objects.push_back(CreatePen(in.Byte() % 9, in.Int(), static_cast<COLORREF>(in.Int()))); break;
      case 1: objects.push_back(CreateHatchBrush(in.Byte() % 7, RGB(in.Byte(), 0, 0))); break;
      case 2: objects.push_back(CreateSolidBrush(static_cast<COLORREF>(in.Int()))); break;
      case 3: objects.push_back(CreateRectRgn(in.Int(), in.Int(), in.Int(), in.Int())); break;
      case 4: objects.push_back(CreateEllipticRgn(in.Int(), in.Int(), in.Int(), in.Int())); break;
      case 5: SelectObject(in.Byte() & 1 ? dc : mem, pick()); break;
      // The handle stays in the list, so later steps can pick it again after its deletion.
      case 6: DeleteObject(pick()); break;
      case 7: MoveToEx(dc, in.Int(), in.Int(), nullptr); break;
      case 8: LineTo(dc, in.Int(), in.Int()); break;
      case 9: Rectangle(dc, in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 10: Ellipse(dc, in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 11: {
        std::vector<POINT> pts(in.Byte() % 12);
        for (POINT& p : pts) p = in.Point();
        Polygon(dc, pts.data(), static_cast<int>(pts.size()));
        break;
      }
      case 12: {
        // Only some counts from 0 to 9 form whole curves, such as 4 or 7; a count like 5 tests the
        // refusal.
        std::vector<POINT> pts(in.Byte() % 10);
        for (POINT& p : pts) p = in.Point();
        PolyBezier(dc, pts.data(), static_cast<DWORD>(pts.size()));
        break;
      }
      case 13: Pie(dc, in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 14: Arc(dc, in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 15: RoundRect(dc, in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int()); break;
      // Valid codes are 1 to 16, so 0 and 17 fall just outside either end.
      case 16: SetROP2(dc, in.Byte() % 18); break;
      case 17: SetMapMode(dc, in.Byte() % 9); break;
      case 18: SetWindowExtEx(dc, in.Int(), in.Int(), nullptr); break;
      case 19: SetViewportExtEx(dc, in.Int(), in.Int(), nullptr); break;
      case 20: SetViewportOrgEx(dc, in.Int(), in.Int(), nullptr); break;
      case 21: {
        // A world transform is accepted only in advanced mode, so the mode is set first. Dividing
        // by 16 gives fractional scales: 24 becomes 1.5.
        SetGraphicsMode(dc, GM_ADVANCED);
        XFORM x{static_cast<FLOAT>(in.Int()) / 16, static_cast<FLOAT>(in.Int()) / 16, static_cast<FLOAT>(in.Int()) / 16,
                static_cast<FLOAT>(in.Int()) / 16, static_cast<FLOAT>(in.Int()),      static_cast<FLOAT>(in.Int())};
        SetWorldTransform(dc, &x);
        break;
      }
      case 22: SaveDC(dc); break;
      // The remainder keeps its sign, giving -3 to 3: negative levels count back from the latest
      // save, positive ones name a level.
      case 23: RestoreDC(dc, in.Int() % 4); break;
      case 24: ExtSelectClipRgn(dc, static_cast<HRGN>(pick()), in.Byte() % 6); break;
      case 25: IntersectClipRect(dc, in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 26: BeginPath(dc); break;
      case 27: EndPath(dc); break;
      case 28: in.Byte() & 1 ? StrokeAndFillPath(dc) : SelectClipPath(dc, in.Byte() % 6); break;
      case 29: {
        HRGN r = static_cast<HRGN>(pick());
        CombineRgn(r, static_cast<HRGN>(pick()), static_cast<HRGN>(pick()), in.Byte() % 6);
        break;
      }
      case 30: PatBlt(dc, in.Int(), in.Int(), in.Int(), in.Int(), static_cast<DWORD>(in.Byte()) << 16); break;
      case 31: {
        // Sides are 1 to 16, never zero. Selecting the bitmap into mem gives the StretchBlt case
        // its source.
        HBITMAP bm = gdi::CreateDibBitmap(1 + in.Byte() % 16, 1 + in.Byte() % 16);
        objects.push_back(bm);
        SelectObject(mem, bm);
        break;
      }
      case 32:
        StretchBlt(dc, in.Int(), in.Int(), in.Int(), in.Int(), mem, in.Int(), in.Int(), in.Int(), in.Int(),
                   static_cast<DWORD>(in.Byte()) << 16);
        break;
      case 33: {
        char text[16];
        const int n = in.Byte() % 16;
        for (int i = 0; i < n; ++i) text[i] = static_cast<char>(in.Byte());
        TextOutA(dc, in.Int(), in.Int(), text, n);
        break;
      }
      case 34: {
        LOGFONTA lf;
        lf.lfHeight = in.Int();
        lf.lfEscapement = in.Int();
        std::strcpy(lf.lfFaceName, "Arial");
        objects.push_back(CreateFontIndirectA(&lf));
        break;
      }
      case 35: ExtFloodFill(dc, in.Int(), in.Int(), static_cast<COLORREF>(in.Int()), in.Byte() % 2); break;
      case 36: {
        // Up to 255 arbitrary bytes are split into header and pixels, each passed with its own
        // size: 255 gives 127 and 128.
        std::vector<BYTE> packed(in.Byte());
        for (BYTE& b : packed) b = in.Byte();
        gdi::StretchDIBitsSized(dc, in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(),
                                packed.data(), packed.size() / 2, packed.data() + packed.size() / 2,
                                packed.size() - packed.size() / 2, in.Byte() % 2, SRCCOPY);
        break;
      }
      case 37: {
        HPEN pen = CreatePen(PS_SOLID, in.Int(), 0);
        objects.push_back(pen);
        SelectObject(dc, pen);
        break;
      }
      case 38: {
        RECT r{in.Int(), in.Int(), in.Int(), in.Int()};
        DrawTextA(dc, "Ab &cd ef", -1, &r, static_cast<UINT>(in.Int()));
        break;
      }
      // Only a remainder of 39 lands here.
      default: OffsetClipRgn(dc, in.Int(), in.Int()); break;
    }
  }
  // The DCs go first, so no listed object is still selected into one when it is deleted.
  DeleteDC(mem);
  DeleteDC(dc);
  for (HGDIOBJ o : objects) DeleteObject(o);
  return 0;
}
