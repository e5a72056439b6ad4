// Record functions and header layouts of Windows metafiles (the placeable header included).
#pragma once

#include "win/WinDef.h"
#include "win/gdi/Gdi.h"

constexpr WORD META_EOF = 0x0000;
constexpr WORD META_REALIZEPALETTE = 0x0035;
constexpr WORD META_SETPALENTRIES = 0x0037;
constexpr WORD META_SETBKMODE = 0x0102;
constexpr WORD META_SETMAPMODE = 0x0103;
constexpr WORD META_SETROP2 = 0x0104;
constexpr WORD META_SETRELABS = 0x0105;
constexpr WORD META_SETPOLYFILLMODE = 0x0106;
constexpr WORD META_SETSTRETCHBLTMODE = 0x0107;
constexpr WORD META_SETTEXTCHAREXTRA = 0x0108;
constexpr WORD META_RESTOREDC = 0x0127;
constexpr WORD META_INVERTREGION = 0x012A;
constexpr WORD META_PAINTREGION = 0x012B;
constexpr WORD META_SELECTCLIPREGION = 0x012C;
constexpr WORD META_SELECTOBJECT = 0x012D;
constexpr WORD META_SETTEXTALIGN = 0x012E;
constexpr WORD META_RESIZEPALETTE = 0x0139;
constexpr WORD META_DIBCREATEPATTERNBRUSH = 0x0142;
constexpr WORD META_SETLAYOUT = 0x0149;
constexpr WORD META_DELETEOBJECT = 0x01F0;
constexpr WORD META_CREATEPATTERNBRUSH = 0x01F9;
constexpr WORD META_SETBKCOLOR = 0x0201;
constexpr WORD META_SETTEXTCOLOR = 0x0209;
constexpr WORD META_SETTEXTJUSTIFICATION = 0x020A;
constexpr WORD META_SETWINDOWORG = 0x020B;
constexpr WORD META_SETWINDOWEXT = 0x020C;
constexpr WORD META_SETVIEWPORTORG = 0x020D;
constexpr WORD META_SETVIEWPORTEXT = 0x020E;
constexpr WORD META_OFFSETWINDOWORG = 0x020F;
constexpr WORD META_OFFSETVIEWPORTORG = 0x0211;
constexpr WORD META_LINETO = 0x0213;
constexpr WORD META_MOVETO = 0x0214;
constexpr WORD META_OFFSETCLIPRGN = 0x0220;
constexpr WORD META_FILLREGION = 0x0228;
constexpr WORD META_SETMAPPERFLAGS = 0x0231;
constexpr WORD META_SELECTPALETTE = 0x0234;
constexpr WORD META_CREATEPENINDIRECT = 0x02FA;
constexpr WORD META_CREATEFONTINDIRECT = 0x02FB;
constexpr WORD META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr WORD META_POLYGON = 0x0324;
constexpr WORD META_POLYLINE = 0x0325;
constexpr WORD META_SCALEWINDOWEXT = 0x0410;
constexpr WORD META_SCALEVIEWPORTEXT = 0x0412;
constexpr WORD META_EXCLUDECLIPRECT = 0x0415;
constexpr WORD META_INTERSECTCLIPRECT = 0x0416;
constexpr WORD META_ELLIPSE = 0x0418;
constexpr WORD META_FLOODFILL = 0x0419;
constexpr WORD META_RECTANGLE = 0x041B;
constexpr WORD META_SETPIXEL = 0x041F;
constexpr WORD META_FRAMEREGION = 0x0429;
constexpr WORD META_ANIMATEPALETTE = 0x0436;
constexpr WORD META_TEXTOUT = 0x0521;
constexpr WORD META_POLYPOLYGON = 0x0538;
constexpr WORD META_EXTFLOODFILL = 0x0548;
constexpr WORD META_ROUNDRECT = 0x061C;
constexpr WORD META_PATBLT = 0x061D;
constexpr WORD META_ESCAPE = 0x0626;
constexpr WORD META_CREATEREGION = 0x06FF;
constexpr WORD META_ARC = 0x0817;
constexpr WORD META_PIE = 0x081A;
constexpr WORD META_CHORD = 0x0830;
constexpr WORD META_BITBLT = 0x0922;
constexpr WORD META_DIBBITBLT = 0x0940;
constexpr WORD META_EXTTEXTOUT = 0x0A32;
constexpr WORD META_STRETCHBLT = 0x0B23;
constexpr WORD META_DIBSTRETCHBLT = 0x0B41;
constexpr WORD META_SETDIBTODEV = 0x0D33;
constexpr WORD META_STRETCHDIB = 0x0F43;
constexpr WORD META_SAVEDC = 0x001E;
constexpr WORD META_CREATEPALETTE = 0x00F7;

// The placeable header's key, little-endian.
constexpr DWORD META_PLACEABLE_KEY = 0x9AC6CDD7;

// Placeable header (22 bytes, before the METAHEADER):
//   0 DWORD Key (0x9AC6CDD7)   4 WORD HWmf (0)
//   6 SHORT Left, Top, Right, Bottom (bounding box in metafile units)
//  14 WORD  Inch (metafile units per inch)
//  16 DWORD Reserved           20 WORD Checksum (XOR of the ten words before it)
struct METAPLACEABLEHEADER {
  DWORD key = 0;
  WORD hmf = 0;
  SHORT left = 0, top = 0, right = 0, bottom = 0;
  WORD inch = 0;
  DWORD reserved = 0;
  WORD checksum = 0;
};
constexpr DWORD METAPLACEABLEHEADER_SIZE = 22;

// METAHEADER (18 bytes):
//   0 WORD mtType (1 memory, 2 disk)   2 WORD mtHeaderSize (in words, 9)
//   4 WORD mtVersion (0x0100, 0x0300)  6 DWORD mtSize (whole metafile, in words)
//  10 WORD mtNoObjects                12 DWORD mtMaxRecord (words)
//  16 WORD mtNoParameters
// Each record: DWORD rdSize (words, the record included), WORD rdFunction, WORD rdParm[].
struct METAHEADER {
  WORD mtType = 0;
  WORD mtHeaderSize = 0;
  WORD mtVersion = 0;
  DWORD mtSize = 0;
  WORD mtNoObjects = 0;
  DWORD mtMaxRecord = 0;
  WORD mtNoParameters = 0;
};
constexpr DWORD METAHEADER_SIZE = 18;
