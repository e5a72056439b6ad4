// Record types and header layout of enhanced metafiles.
#pragma once

#include "win/WinDef.h"
#include "win/gdi/Gdi.h"

// Gives the numbers that identify metafile records and the in-memory form of the header record.
// The loader compares types and signature with them while it walks a file, and playback uses the
// types as indices into its handler table. The values belong to the file format, so they can be
// neither renumbered nor closed up where there are gaps. The header structure is filled field by
// field from byte offsets, so its layout in memory need not match the file.
constexpr DWORD EMR_HEADER = 1;
constexpr DWORD EMR_POLYBEZIER = 2;
constexpr DWORD EMR_POLYGON = 3;
constexpr DWORD EMR_POLYLINE = 4;
constexpr DWORD EMR_POLYBEZIERTO = 5;
constexpr DWORD EMR_POLYLINETO = 6;
constexpr DWORD EMR_POLYPOLYLINE = 7;
constexpr DWORD EMR_POLYPOLYGON = 8;
constexpr DWORD EMR_SETWINDOWEXTEX = 9;
constexpr DWORD EMR_SETWINDOWORGEX = 10;
constexpr DWORD EMR_SETVIEWPORTEXTEX = 11;
constexpr DWORD EMR_SETVIEWPORTORGEX = 12;
constexpr DWORD EMR_SETBRUSHORGEX = 13;
// Ends the loader's walk: bytes after the first such record are not indexed, even if nBytes covers
// them.
constexpr DWORD EMR_EOF = 14;
constexpr DWORD EMR_SETPIXELV = 15;
constexpr DWORD EMR_SETMAPPERFLAGS = 16;
constexpr DWORD EMR_SETMAPMODE = 17;
constexpr DWORD EMR_SETBKMODE = 18;
constexpr DWORD EMR_SETPOLYFILLMODE = 19;
constexpr DWORD EMR_SETROP2 = 20;
constexpr DWORD EMR_SETSTRETCHBLTMODE = 21;
constexpr DWORD EMR_SETTEXTALIGN = 22;
constexpr DWORD EMR_SETCOLORADJUSTMENT = 23;
constexpr DWORD EMR_SETTEXTCOLOR = 24;
constexpr DWORD EMR_SETBKCOLOR = 25;
constexpr DWORD EMR_OFFSETCLIPRGN = 26;
constexpr DWORD EMR_MOVETOEX = 27;
constexpr DWORD EMR_SETMETARGN = 28;
constexpr DWORD EMR_EXCLUDECLIPRECT = 29;
constexpr DWORD EMR_INTERSECTCLIPRECT = 30;
constexpr DWORD EMR_SCALEVIEWPORTEXTEX = 31;
constexpr DWORD EMR_SCALEWINDOWEXTEX = 32;
constexpr DWORD EMR_SAVEDC = 33;
constexpr DWORD EMR_RESTOREDC = 34;
constexpr DWORD EMR_SETWORLDTRANSFORM = 35;
constexpr DWORD EMR_MODIFYWORLDTRANSFORM = 36;
// The index refers to an object made by an earlier create record, unless ENHMETA_STOCK_OBJECT is
// set in it.
constexpr DWORD EMR_SELECTOBJECT = 37;
constexpr DWORD EMR_CREATEPEN = 38;
constexpr DWORD EMR_CREATEBRUSHINDIRECT = 39;
constexpr DWORD EMR_DELETEOBJECT = 40;
constexpr DWORD EMR_ANGLEARC = 41;
constexpr DWORD EMR_ELLIPSE = 42;
constexpr DWORD EMR_RECTANGLE = 43;
constexpr DWORD EMR_ROUNDRECT = 44;
constexpr DWORD EMR_ARC = 45;
constexpr DWORD EMR_CHORD = 46;
constexpr DWORD EMR_PIE = 47;
constexpr DWORD EMR_SELECTPALETTE = 48;
constexpr DWORD EMR_CREATEPALETTE = 49;
constexpr DWORD EMR_SETPALETTEENTRIES = 50;
constexpr DWORD EMR_RESIZEPALETTE = 51;
constexpr DWORD EMR_REALIZEPALETTE = 52;
constexpr DWORD EMR_EXTFLOODFILL = 53;
constexpr DWORD EMR_LINETO = 54;
constexpr DWORD EMR_ARCTO = 55;
constexpr DWORD EMR_POLYDRAW = 56;
constexpr DWORD EMR_SETARCDIRECTION = 57;
constexpr DWORD EMR_SETMITERLIMIT = 58;
// Between this and EMR_ENDPATH, figures are collected in the path instead of being drawn; the
// fill, stroke and clip records further down use the result.
constexpr DWORD EMR_BEGINPATH = 59;
constexpr DWORD EMR_ENDPATH = 60;
constexpr DWORD EMR_CLOSEFIGURE = 61;
constexpr DWORD EMR_FILLPATH = 62;
constexpr DWORD EMR_STROKEANDFILLPATH = 63;
constexpr DWORD EMR_STROKEPATH = 64;
constexpr DWORD EMR_FLATTENPATH = 65;
constexpr DWORD EMR_WIDENPATH = 66;
constexpr DWORD EMR_SELECTCLIPPATH = 67;
constexpr DWORD EMR_ABORTPATH = 68;
// Follows 68 directly; 69 has no name here.
constexpr DWORD EMR_GDICOMMENT = 70;
constexpr DWORD EMR_FILLRGN = 71;
constexpr DWORD EMR_FRAMERGN = 72;
constexpr DWORD EMR_INVERTRGN = 73;
constexpr DWORD EMR_PAINTRGN = 74;
constexpr DWORD EMR_EXTSELECTCLIPRGN = 75;
// The blit records from here share a head with the operation at offset 40 and the source bitmap's
// offsets from 84. At 100, EMR_STRETCHBLT has the source width but EMR_MASKBLT the mask's x, so
// their handlers are not interchangeable.
constexpr DWORD EMR_BITBLT = 76;
constexpr DWORD EMR_STRETCHBLT = 77;
constexpr DWORD EMR_MASKBLT = 78;
// Three corner points fill offsets 24 to 47 in place of a destination rectangle, which puts the
// source bitmap's offsets at 96 instead of 84.
constexpr DWORD EMR_PLGBLT = 79;
constexpr DWORD EMR_SETDIBITSTODEVICE = 80;
// Offsets 72 and 76 hold the destination size here, but the first scan and scan count in
// EMR_SETDIBITSTODEVICE.
constexpr DWORD EMR_STRETCHDIBITS = 81;
constexpr DWORD EMR_EXTCREATEFONTINDIRECTW = 82;
constexpr DWORD EMR_EXTTEXTOUTA = 83;
constexpr DWORD EMR_EXTTEXTOUTW = 84;
// The 16-bit forms of types 2 to 8 lie 83 higher in the same order, so 2 becomes 85 and 8 becomes
// 91. EMR_POLYDRAW16 breaks the pattern: 56 becomes 92.
constexpr DWORD EMR_POLYBEZIER16 = 85;
constexpr DWORD EMR_POLYGON16 = 86;
constexpr DWORD EMR_POLYLINE16 = 87;
constexpr DWORD EMR_POLYBEZIERTO16 = 88;
constexpr DWORD EMR_POLYLINETO16 = 89;
constexpr DWORD EMR_POLYPOLYLINE16 = 90;
constexpr DWORD EMR_POLYPOLYGON16 = 91;
constexpr DWORD EMR_POLYDRAW16 = 92;
constexpr DWORD EMR_CREATEMONOBRUSH = 93;
constexpr DWORD EMR_CREATEDIBPATTERNBRUSHPT = 94;
constexpr DWORD EMR_EXTCREATEPEN = 95;
constexpr DWORD EMR_POLYTEXTOUTA = 96;
constexpr DWORD EMR_POLYTEXTOUTW = 97;
constexpr DWORD EMR_SETICMMODE = 98;
constexpr DWORD EMR_CREATECOLORSPACE = 99;
constexpr DWORD EMR_SETCOLORSPACE = 100;
constexpr DWORD EMR_DELETECOLORSPACE = 101;
constexpr DWORD EMR_GLSRECORD = 102;
constexpr DWORD EMR_GLSBOUNDEDRECORD = 103;
constexpr DWORD EMR_PIXELFORMAT = 104;
constexpr DWORD EMR_DRAWESCAPE = 105;
constexpr DWORD EMR_EXTESCAPE = 106;
constexpr DWORD EMR_SMALLTEXTOUT = 108;
constexpr DWORD EMR_FORCEUFIMAPPING = 109;
constexpr DWORD EMR_NAMEDESCAPE = 110;
constexpr DWORD EMR_COLORCORRECTPALETTE = 111;
constexpr DWORD EMR_SETICMPROFILEA = 112;
constexpr DWORD EMR_SETICMPROFILEW = 113;
// The field at 40 holds a BLENDFUNCTION, lowest byte first: 0x01FF0000 means constant alpha 0xFF
// and alpha format 1.
constexpr DWORD EMR_ALPHABLEND = 114;
constexpr DWORD EMR_SETLAYOUT = 115;
constexpr DWORD EMR_TRANSPARENTBLT = 116;
constexpr DWORD EMR_GRADIENTFILL = 118;
constexpr DWORD EMR_SETLINKEDUFIS = 119;
constexpr DWORD EMR_SETTEXTJUSTIFICATION = 120;
constexpr DWORD EMR_COLORMATCHTOTARGETW = 121;
constexpr DWORD EMR_CREATECOLORSPACEW = 122;
// The highest type itself, not one past it: a table indexed by type needs EMR_MAX + 1 entries,
// 123.
constexpr DWORD EMR_MAX = 122;

// " EMF" as the header's dSignature reads it.
constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;
// An object index with this bit names a stock object (the low bits its number).
constexpr DWORD ENHMETA_STOCK_OBJECT = 0x80000000;

// Options of EMR_SMALLTEXTOUT that change its layout (the others are in Gdi.h).
constexpr UINT ETO_NO_RECT = 0x0100;
// Characters take one byte instead of two, so five occupy 5 bytes rather than 10.
constexpr UINT ETO_SMALL_CHARS = 0x0200;

// ENHMETAHEADER, at least 88 bytes (every offset from the start of the record):
//   0 DWORD iType (EMR_HEADER)       4 DWORD nSize
//   8 RECTL rclBounds (device units) 24 RECTL rclFrame (0.01 mm, inclusive)
//  40 DWORD dSignature               44 DWORD nVersion
//  48 DWORD nBytes (whole file)      52 DWORD nRecords
//  56 WORD  nHandles                 58 WORD  sReserved
//  60 DWORD nDescription (WCHARs)    64 DWORD offDescription
//  68 DWORD nPalEntries              72 SIZEL szlDevice (pixels)
//  80 SIZEL szlMillimeters
//  88 DWORD cbPixelFormat, 92 offPixelFormat, 96 bOpenGL (optional)
// 100 SIZEL szlMicrometers (optional)
struct ENHMETAHEADER {
  DWORD iType = 0;
  DWORD nSize = 0;
  RECT rclBounds;
  RECT rclFrame;
  DWORD dSignature = 0;
  DWORD nVersion = 0;
  // Must be a multiple of 4 and no less than nSize. It ends at byte 52, which is why recognising a
  // file takes that many.
  DWORD nBytes = 0;
  // The file's own claim; the loader builds its index by walking, so Records().size() is the
  // number found.
  DWORD nRecords = 0;
  WORD nHandles = 0;
  WORD sReserved = 0;
  // 0 means no description, and offDescription is then not checked. Otherwise the text must lie
  // inside the header record.
  DWORD nDescription = 0;
  DWORD offDescription = 0;
  DWORD nPalEntries = 0;
  // Together with szlMillimeters this scales the frame, each axis on its own; a value of 0 or
  // below makes that axis fall back to 96 pixels per inch.
  SIZE szlDevice;
  SIZE szlMillimeters;
};
// Covers the fields through szlMillimeters, 80 + 8. A header may be longer, so the next record
// starts at nSize, not at 88.
constexpr DWORD ENHMETAHEADER_MIN_SIZE = 88;
