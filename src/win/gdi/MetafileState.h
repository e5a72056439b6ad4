// The coordinate state a metafile keeps for its own DC, and the transform it composes.
#pragma once

#include "win/gdi/Gdi.h"

namespace gdi {

// Windows' XFORM algebra, in double precision; points are row vectors, so
// Combine(a, b) applies a first.
struct Xform {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  static Xform From(const XFORM& x) { return {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy}; }
  XFORM ToXFORM() const;
  double Determinant() const { return m11 * m22 - m12 * m21; }
  bool Finite() const;
};
Xform Combine(const Xform& first, const Xform& second);

// The screen pictures are played on, as the platform reports it at 96 pixels per inch: a
// placeable file is converted through it, and MM_ISOTROPIC keeps its pixels' aspect
// (271 / 1024 and 203 / 768 mm, not quite square).
constexpr SIZE kPlaybackScreenPixels{1024, 768};
constexpr SIZE kPlaybackScreenMillimeters{271, 203};

// Told of each record as playback reaches it, by the kind's own record type (EMR_ or
// META_): the platform's record enumeration in its simplest form, for callers that watch
// what each record draws or leave records out.
class RecordObserver {
 public:
  virtual ~RecordObserver() = default;
  // False leaves the record out.
  virtual bool Before(DWORD type) = 0;
  virtual void After(DWORD type) = 0;
};

// What a metafile's records set of their DC's coordinate spaces: the page mapping and
// the world transform. The player keeps it apart from the real DC, whose transform is
// always world, then mapping, then the placement in the target rectangle: as a mapping
// mode in GM_COMPATIBLE while the world transform is the identity, else as a world
// transform in GM_ADVANCED.
struct MetafileDcState {
  int mapMode = MM_TEXT;
  POINT windowOrg{};
  SIZE windowExt{1, 1};
  POINT viewportOrg{};
  SIZE viewportExt{1, 1};
  Xform world;

  // Device pixels of the reference device, and its size in millimetres, for the
  // metric mapping modes.
  void SetMapMode(int mode, SIZE devicePixels, SIZE deviceMillimeters);
  // Extents are only taken in the two scalable modes, and never 0.
  bool SetWindowExt(int x, int y);
  bool SetViewportExt(int x, int y);
  bool ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
  bool ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
  // Logical to the metafile's device units.
  Xform PageToDevice() const;

 private:
  void FixIsotropic();
};

// Sets `dc`'s world transform to state's world, mapping, then `placement`; false when
// the result is degenerate (the DC is left as it was, drawing then goes on with the
// previous transform).
bool ApplyMetafileTransform(HDC dc, const MetafileDcState& state, const Xform& placement);

}  // namespace gdi

namespace gdi {

// Common start of both players: saves the DC (its id in savedDc), turns `rect` into
// device pixels, clips to it as the meta region, and leaves the DC in MM_TEXT and
// GM_ADVANCED with a fresh DC's pen, brush, font, colours and modes.
bool BeginMetafilePlayback(HDC dc, const RECT& rect, RECT& device, int& savedDc);

}  // namespace gdi
