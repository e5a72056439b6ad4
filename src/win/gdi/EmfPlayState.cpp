// Enhanced-metafile records that set the DC's modes, colours and coordinate spaces.
#include "win/gdi/EmfPlayer.h"

namespace gdi {

namespace {

using R = const MetafileBytes&;

// The reference device, for the metric mapping modes.
SIZE DevicePixels(EmfPlayer& p) { return p.File().Header().szlDevice; }
// Both sizes must come from the same header, since only together do they give a resolution: 1920
// pixels over 480 mm is 4 pixels per millimetre.
SIZE DeviceMillimeters(EmfPlayer& p) { return p.File().Header().szlMillimeters; }

// The mapping is kept in the player's state and not set on the DC here, so each handler that
// changes it must call UpdateTransform afterwards.
void SetMapModeRecord(EmfPlayer& p, R r) {
  p.State().SetMapMode(r.I32(8), DevicePixels(p), DeviceMillimeters(p));
  p.UpdateTransform();
}
// Despite the GDI name this is a record handler, and it calls no GDI function itself. When the
// state reports false for the new extent, the transform is left as it is.
void SetWindowExtEx(EmfPlayer& p, R r) {
  if (p.State().SetWindowExt(r.I32(8), r.I32(12))) p.UpdateTransform();
}
void SetViewportExtEx(EmfPlayer& p, R r) {
  if (p.State().SetViewportExt(r.I32(8), r.I32(12))) p.UpdateTransform();
}
// An origin is stored directly with no result to test, so the update is unconditional, unlike for
// the extents.
void SetWindowOrgEx(EmfPlayer& p, R r) {
  p.State().windowOrg = r.Point(8);
  p.UpdateTransform();
}
void SetViewportOrgEx(EmfPlayer& p, R r) {
  p.State().viewportOrg = r.Point(8);
  p.UpdateTransform();
}
void ScaleWindowExtEx(EmfPlayer& p, R r) {
  // The record gives numerator then denominator for x, then the same for y: 1, 2, 3, 1 asks for
  // half the x extent and three times the y extent.
  if (p.State().ScaleWindowExt(r.I32(8), r.I32(12), r.I32(16), r.I32(20))) p.UpdateTransform();
}
void ScaleViewportExtEx(EmfPlayer& p, R r) {
  if (p.State().ScaleViewportExt(r.I32(8), r.I32(12), r.I32(16), r.I32(20))) p.UpdateTransform();
}

// Six floats take 24 bytes, which is why the mode of EMR_MODIFYWORLDTRANSFORM, whose matrix starts
// at 8, is read at 32.
Xform ReadXform(R r, DWORD at) {
  return {r.F32(at), r.F32(at + 4), r.F32(at + 8), r.F32(at + 12), r.F32(at + 16), r.F32(at + 20)};
}

// A transform that cannot be inverted is refused, as SetWorldTransform refuses it.
bool Usable(const Xform& x) { return x.Finite() && x.Determinant() != 0; }

void SetWorldTransformRecord(EmfPlayer& p, R r) {
  Xform x = ReadXform(r, 8);
  // A refused matrix leaves the previous world transform in force.
  if (!Usable(x)) return;
  p.State().world = x;
  p.UpdateTransform();
}

void ModifyWorldTransformRecord(EmfPlayer& p, R r) {
  Xform x = ReadXform(r, 8);
  // This is a reference, so the assignments below change the player's state in place.
  Xform& world = p.State().world;
  switch (r.U32(32)) {
    case MWT_IDENTITY: world = Xform{}; break;
    // GDI treats points as row vectors, so the left factor acts first. With x scaling by 2 and
    // world shifting by 10, coordinate 3 becomes 16 by left multiplication and 26 by right
    // multiplication.
    case MWT_LEFTMULTIPLY:
      if (Usable(x)) world = Combine(x, world);
      break;
    case MWT_RIGHTMULTIPLY:
      if (Usable(x)) world = Combine(world, x);
      break;
    case 4:
      if (Usable(x)) world = x;
      break;  // MWT_SET
    // An unknown mode leaves before the update; an unusable matrix only skips the assignment, and
    // the update then runs on an unchanged world.
    default: return;
  }
  p.UpdateTransform();
}

// Saving and restoring go through the player because the mapping state lives there, where SaveDC
// on the DC alone would not cover it.
void SaveDCRecord(EmfPlayer& p, R) { p.Save(); }
void RestoreDCRecord(EmfPlayer& p, R r) { p.Restore(r.I32(8)); }

void SetBkModeRecord(EmfPlayer& p, R r) { SetBkMode(p.Dc(), r.I32(8)); }
void SetPolyFillModeRecord(EmfPlayer& p, R r) { SetPolyFillMode(p.Dc(), r.I32(8)); }
void SetROP2Record(EmfPlayer& p, R r) { SetROP2(p.Dc(), r.I32(8)); }
void SetStretchBltModeRecord(EmfPlayer& p, R r) { SetStretchBltMode(p.Dc(), r.I32(8)); }
void SetTextAlignRecord(EmfPlayer& p, R r) { SetTextAlign(p.Dc(), r.U32(8)); }
void SetTextColorRecord(EmfPlayer& p, R r) { SetTextColor(p.Dc(), MetafileColor(r.U32(8))); }
void SetBkColorRecord(EmfPlayer& p, R r) { SetBkColor(p.Dc(), MetafileColor(r.U32(8))); }
void SetArcDirectionRecord(EmfPlayer& p, R r) { SetArcDirection(p.Dc(), r.I32(8)); }
void SetMiterLimitRecord(EmfPlayer& p, R r) {
  // Recorders write the limit either as a float or as an integer.
  DWORD raw = r.U32(8);
  // 0x00800000 is the bit pattern of the smallest normal float, so anything lower can only
  // sensibly be an integer. Raw 10 becomes 10.0, and raw 0x41200000, read as a float, is 10.0 too.
  float limit = raw < 0x00800000 ? static_cast<float>(raw) : r.F32(8);
  // The comparisons also fail for NaN, and a rejected limit leaves the DC's current one in place.
  if (limit >= 1 && limit < 1e6f) SetMiterLimit(p.Dc(), limit, nullptr);
}
void SetMapperFlagsRecord(EmfPlayer& p, R r) { SetMapperFlags(p.Dc(), r.U32(8)); }
void SetLayoutRecord(EmfPlayer& p, R r) { SetLayout(p.Dc(), r.U32(8)); }
// The position set here is where the LineTo, PolylineTo, PolyBezierTo, ArcTo and AngleArc records
// start from.
void MoveToExRecord(EmfPlayer& p, R r) { MoveToEx(p.Dc(), r.I32(8), r.I32(12), nullptr); }
void SetBrushOrgExRecord(EmfPlayer& p, R r) { SetBrushOrgEx(p.Dc(), r.I32(8), r.I32(12), nullptr); }

}  // namespace

void AddEmfStateHandlers(EmfHandlerTable& t) {
  t[EMR_SETMAPMODE] = SetMapModeRecord;
  t[EMR_SETWINDOWEXTEX] = SetWindowExtEx;
  t[EMR_SETVIEWPORTEXTEX] = SetViewportExtEx;
  t[EMR_SETWINDOWORGEX] = SetWindowOrgEx;
  t[EMR_SETVIEWPORTORGEX] = SetViewportOrgEx;
  t[EMR_SCALEWINDOWEXTEX] = ScaleWindowExtEx;
  t[EMR_SCALEVIEWPORTEXTEX] = ScaleViewportExtEx;
  t[EMR_SETWORLDTRANSFORM] = SetWorldTransformRecord;
  t[EMR_MODIFYWORLDTRANSFORM] = ModifyWorldTransformRecord;
  t[EMR_SAVEDC] = SaveDCRecord;
  t[EMR_RESTOREDC] = RestoreDCRecord;
  t[EMR_SETBKMODE] = SetBkModeRecord;
  t[EMR_SETPOLYFILLMODE] = SetPolyFillModeRecord;
  t[EMR_SETROP2] = SetROP2Record;
  t[EMR_SETSTRETCHBLTMODE] = SetStretchBltModeRecord;
  t[EMR_SETTEXTALIGN] = SetTextAlignRecord;
  t[EMR_SETTEXTCOLOR] = SetTextColorRecord;
  t[EMR_SETBKCOLOR] = SetBkColorRecord;
  t[EMR_SETARCDIRECTION] = SetArcDirectionRecord;
  t[EMR_SETMITERLIMIT] = SetMiterLimitRecord;
  t[EMR_SETMAPPERFLAGS] = SetMapperFlagsRecord;
  t[EMR_SETLAYOUT] = SetLayoutRecord;
  t[EMR_MOVETOEX] = MoveToExRecord;
  t[EMR_SETBRUSHORGEX] = SetBrushOrgExRecord;
}

}  // namespace gdi
