// The objects behind GDI handles, the device context's state, and the registry that checks every handle.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win/gdi/Gdi.h"
#include "win/gdi/Region.h"

namespace gdi {

class Font;

enum class ObjectKind { Pen, Brush, Font, Region, Bitmap, Palette, DC };

struct GdiObject {
  explicit GdiObject(ObjectKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  ObjectKind kind;
  bool stock = false;
  void* handle = nullptr;
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(ObjectKind::Bitmap) {}
  std::shared_ptr<const Dib> pixels;  // what is read
  std::shared_ptr<Dib> owned;         // set once the pixels are ours to write
  bool monochrome = false;            // pixels are 0x000000 or 0xFFFFFF
  Dib* Writable();
};

struct PenObject : GdiObject {
  PenObject() : GdiObject(ObjectKind::Pen) {}
  DWORD style = PS_SOLID;  // style, end cap, join and type bits
  int width = 0;           // logical units for geometric pens
  COLORREF color = 0;
  bool extended = false;
  bool dcPen = false;                         // DC_PEN: the colour comes from the DC
  std::vector<DWORD> user;                    // PS_USERSTYLE dash lengths
  std::shared_ptr<struct BrushObject> brush;  // geometric pens drawn with a hatch or pattern
  int Style() const { return static_cast<int>(style & PS_STYLE_MASK); }
  bool Geometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

struct BrushObject : GdiObject {
  BrushObject() : GdiObject(ObjectKind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  bool dcBrush = false;
  std::shared_ptr<const Dib> pattern;  // BS_PATTERN, BS_DIBPATTERN
  bool monochrome = false;             // a 1-bit pattern takes the DC's text and background colours
};

struct FontObject : GdiObject {
  FontObject() : GdiObject(ObjectKind::Font) {}
  LOGFONTA log;
};

struct PaletteObject : GdiObject {
  PaletteObject() : GdiObject(ObjectKind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

struct RegionObject : GdiObject {
  RegionObject() : GdiObject(ObjectKind::Region) {}
  Region region;
};

struct PointF {
  double x = 0;
  double y = 0;
};

// A recorded path in device coordinates (after the transform), as the platform keeps it.
struct PathData {
  enum class State { None, Open, Closed };
  State state = State::None;
  std::vector<PointF> points;
  std::vector<BYTE> types;
  bool figureOpen = false;
};

struct DcState {
  std::shared_ptr<PenObject> pen;
  std::shared_ptr<BrushObject> brush;
  std::shared_ptr<FontObject> font;
  std::shared_ptr<PaletteObject> palette;
  std::shared_ptr<BitmapObject> bitmap;  // memory DCs
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  COLORREF dcBrushColor = 0xFFFFFF;
  COLORREF dcPenColor = 0x000000;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  int arcDirection = AD_COUNTERCLOCKWISE;
  int graphicsMode = GM_COMPATIBLE;
  // While an enhanced metafile plays, Rectangle takes its right and bottom edges in
  // GM_COMPATIBLE too, as the platform's player (in GM_ADVANCED) draws EMR_RECTANGLE;
  // its curved shapes keep the compatible edges there.
  bool inclusiveRectangles = false;
  int mapMode = MM_TEXT;
  UINT textAlign = TA_LEFT | TA_TOP;
  int charExtra = 0;
  int breakExtra = 0;
  int breakCount = 0;
  FLOAT miterLimit = 10.0f;
  DWORD layout = 0;
  DWORD mapperFlags = 0;
  POINT brushOrg{};
  POINT current{};
  POINT windowOrg{};
  SIZE windowExt{1, 1};
  POINT viewportOrg{};
  SIZE viewportExt{1, 1};
  // The part of a pixel the viewport origin lies beyond viewportOrg. Only metafile
  // playback sets it: the platform plays a picture through a world transform whose
  // translation keeps its fraction, and rounds each point once.
  double viewportOrgFractionX = 0, viewportOrgFractionY = 0;
  XFORM world{};
  std::optional<Region> clip;  // device coordinates; none: the whole surface
  std::optional<Region> metaClip;
  PathData path;
};

struct DcObject : GdiObject {
  DcObject() : GdiObject(ObjectKind::DC) {}
  Dib* target = nullptr;  // DIB DCs; memory DCs draw into state.bitmap
  bool memory = false;
  DcState state;
  std::vector<DcState> saved;
  // Cached: the clip actually applied (clip, meta clip and surface).
  std::optional<Region> effectiveClip;
  bool clipDirty = true;
  SIZE clipSurface{};

  Dib* Surface();
  const Region& EffectiveClip();
  void ClipChanged() { clipDirty = true; }
  // The clip combined with a device rectangle (RGN_AND or RGN_DIFF) in place, the cached
  // effective clip with it, so a clip record's cost does not grow with the clip's history.
  // False when the region would grow too large (nothing changed).
  bool ClipRect(const RECT& rect, int mode);

 private:
  SIZE SurfaceSize() const;

 public:
};

// Combines a device-coordinate region into the DC's clip (RGN_COPY with none resets it).
int SelectClip(DcObject& dc, const Region* region, int mode);

// Handle registry. Handles are never reused, so a stale one simply fails to resolve.
void* Register(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> Lookup(const void* handle);
bool Unregister(const void* handle);

template <typename T>
std::shared_ptr<T> LookupAs(const void* handle, ObjectKind kind) {
  std::shared_ptr<GdiObject> object = Lookup(handle);
  if (!object || object->kind != kind) return nullptr;
  return std::static_pointer_cast<T>(object);
}

inline std::shared_ptr<DcObject> LookupDC(HDC dc) { return LookupAs<DcObject>(dc, ObjectKind::DC); }

// A Dib copied pixel for pixel.
std::shared_ptr<Dib> CopyDib(const Dib& source);

// COLORREF (with palette references resolved through the DC's palette) to 0x00RRGGBB.
std::uint32_t ResolveColor(const DcState& state, COLORREF color);
inline std::uint32_t ColorRefToPixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline COLORREF PixelToColorRef(std::uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

// The stock objects' handles, made on first use.
std::shared_ptr<GdiObject> StockObject(int index);

}  // namespace gdi
