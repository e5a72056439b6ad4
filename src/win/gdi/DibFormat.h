// The on-disk structures of device-independent bitmaps, read little-endian from bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/WinDef.h"

// Compression values of the Windows headers. OS/2 2.x headers reuse 3 and 4 for
// Huffman 1D and RLE24; the header size tells which family a file belongs to.
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;
constexpr DWORD BI_JPEG = 4;
constexpr DWORD BI_PNG = 5;
constexpr DWORD BI_ALPHABITFIELDS = 6;

// How a colour table is to be read.
constexpr UINT DIB_RGB_COLORS = 0;  // RGBQUAD (RGBTRIPLE for core headers)
constexpr UINT DIB_PAL_COLORS = 1;  // WORD indices into the device context's palette

// "BM", little-endian.
constexpr WORD BFT_BITMAP = 0x4D42;

// Header sizes, as the first DWORD of each header records them.
constexpr DWORD BITMAPCOREHEADER_SIZE = 12;       // OS/2 1.x
constexpr DWORD BITMAPCOREHEADER2_MIN_SIZE = 16;  // OS/2 2.x may stop after any field
constexpr DWORD BITMAPCOREHEADER2_SIZE = 64;
constexpr DWORD BITMAPINFOHEADER_SIZE = 40;
constexpr DWORD BITMAPV2INFOHEADER_SIZE = 52;  // + RGB masks
constexpr DWORD BITMAPV3INFOHEADER_SIZE = 56;  // + alpha mask
constexpr DWORD BITMAPV4HEADER_SIZE = 108;
constexpr DWORD BITMAPV5HEADER_SIZE = 124;
constexpr std::size_t BITMAPFILEHEADER_SIZE = 14;

// Little-endian field access; never casts the bytes to a struct, so any alignment works.
inline WORD ReadLeWord(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
inline DWORD ReadLeDword(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}
inline LONG ReadLeLong(const BYTE* p) { return static_cast<LONG>(ReadLeDword(p)); }

struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

struct RGBTRIPLE {
  BYTE rgbtBlue = 0;
  BYTE rgbtGreen = 0;
  BYTE rgbtRed = 0;
};

// BITMAPFILEHEADER, 14 bytes:
//   0 WORD  bfType ("BM")     2 DWORD bfSize
//   6 WORD  bfReserved1       8 WORD  bfReserved2
//  10 DWORD bfOffBits (from the start of the file to the bits)
struct BITMAPFILEHEADER {
  WORD bfType = 0;
  DWORD bfSize = 0;
  WORD bfReserved1 = 0;
  WORD bfReserved2 = 0;
  DWORD bfOffBits = 0;

  static BITMAPFILEHEADER Read(const BYTE* p) {
    return {ReadLeWord(p), ReadLeDword(p + 2), ReadLeWord(p + 6), ReadLeWord(p + 8), ReadLeDword(p + 10)};
  }
};

// BITMAPCOREHEADER, 12 bytes:
//   0 DWORD bcSize  4 WORD bcWidth  6 WORD bcHeight  8 WORD bcPlanes  10 WORD bcBitCount
struct BITMAPCOREHEADER {
  DWORD bcSize = 0;
  WORD bcWidth = 0;
  WORD bcHeight = 0;
  WORD bcPlanes = 0;
  WORD bcBitCount = 0;
};

// BITMAPINFOHEADER, 40 bytes; the OS/2 2.x header shares its first 40 bytes' layout
// (and adds units, rendering and colour-encoding fields we do not use):
//   0 DWORD biSize          4 LONG  biWidth         8 LONG  biHeight (< 0: top-down)
//  12 WORD  biPlanes       14 WORD  biBitCount     16 DWORD biCompression
//  20 DWORD biSizeImage    24 LONG  biXPelsPerMeter 28 LONG biYPelsPerMeter
//  32 DWORD biClrUsed      36 DWORD biClrImportant
// V2 adds 40 DWORD red, 44 green, 48 blue masks; V3 adds 52 DWORD alpha mask;
// V4 (108) adds colour space and endpoints, V5 (124) intent and an ICC profile.
struct BITMAPINFOHEADER {
  DWORD biSize = 0;
  LONG biWidth = 0;
  LONG biHeight = 0;
  WORD biPlanes = 0;
  WORD biBitCount = 0;
  DWORD biCompression = 0;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
