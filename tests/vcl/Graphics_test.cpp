// Colours (system palette, names, numbers), fonts (points, notification, handle cache), pens and brushes.
#include <gtest/gtest.h>

#include <string>

#include "rtl/SysUtils.h"
#include "vcl/Brush.h"
#include "vcl/Color.h"
#include "vcl/Font.h"
#include "vcl/Pen.h"

namespace {

using namespace vcl;

// A system colour has its top bit set and a palette index in the low bits: clBtnFace is
// 0x8000000F, index 15. The expected values are fixed numbers, so ColorToRGB has to answer from a
// table of its own and not from the colours the desktop happens to use.
TEST(Color, ToRgbThroughTheClassicPalette) {
  struct Case {
    TColor color;
    COLORREF rgb;
  };
  const Case cases[] = {
      {clBtnFace, RGB(192, 192, 192)},
      {clWindow, RGB(255, 255, 255)},
      {clWindowText, RGB(0, 0, 0)},
      {clHighlight, RGB(0, 0, 128)},
      {clHighlightText, RGB(255, 255, 255)},
      {clBtnShadow, RGB(128, 128, 128)},
      {clBtnHighlight, RGB(255, 255, 255)},
      {clBtnText, RGB(0, 0, 0)},
      {clGrayText, RGB(128, 128, 128)},
      {clActiveCaption, RGB(0, 0, 128)},
      {clCaptionText, RGB(255, 255, 255)},
      {clInactiveCaption, RGB(128, 128, 128)},
      {clMenu, RGB(192, 192, 192)},
      {clMenuText, RGB(0, 0, 0)},
      {clInfoBk, RGB(255, 255, 225)},
      {clInfoText, RGB(0, 0, 0)},
      {cl3DDkShadow, RGB(0, 0, 0)},
      {cl3DLight, RGB(192, 192, 192)},
      {clScrollBar, RGB(192, 192, 192)},
      {clAppWorkSpace, RGB(128, 128, 128)},
      // Plain colours pass through in their 0x00BBGGRR encoding.
      {clRed, RGB(255, 0, 0)},
      {clNavy, RGB(0, 0, 128)},
      {clOlive, RGB(128, 128, 0)},
      {0x00123456, 0x00123456},
      // A system index beyond the palette reads as black rather than out of bounds.
      {static_cast<TColor>(0x80000040u), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.color), c.rgb) << ColorToString(c.color);
  // Form files may hold this value as a plain number, so it must not shift. The cast is needed
  // because TColor is signed and the top bit makes the constant negative.
  EXPECT_EQ(static_cast<std::uint32_t>(clBtnFace), 0x8000000Fu);
}

// Each name goes to a colour and back, so ColorToIdent must return the exact spelling listed here,
// whatever case IdentToColor accepts.
TEST(Color, NamesReadBackWithoutRegardToCase) {
  for (const char* name :
       {"clBlack",   "clMaroon", "clGreen",      "clOlive",     "clNavy",   "clPurple",     "clTeal", "clGray",
        "clSilver",  "clRed",    "clLime",       "clYellow",    "clBlue",   "clFuchsia",    "clAqua", "clWhite",
        "clBtnFace", "clWindow", "clWindowText", "clHighlight", "clInfoBk", "cl3DDkShadow", "clNone", "clDefault"}) {
    TColor color = 0;
    ASSERT_TRUE(IdentToColor(name, color)) << name;
    std::string back;
    ASSERT_TRUE(ColorToIdent(color, back));
    EXPECT_EQ(back, name);
  }
  TColor color = 0;
  EXPECT_TRUE(IdentToColor("CLBTNFACE", color));
  EXPECT_EQ(color, clBtnFace);
  // The whole name has to match; a known name with one letter more is unknown.
  EXPECT_FALSE(IdentToColor("clBtnFaces", color));
  std::string ident;
  // A colour without a name is reported by the return value, and ColorToString then falls back to
  // hexadecimal digits.
  EXPECT_FALSE(ColorToIdent(0x00123456, ident));
}

TEST(Color, StringsAreNamesOrNumbers) {
  struct Case {
    const char* text;
    TColor color;
  };
  // Numbers are read in the 0x00BBGGRR layout, so $00FF0000 is blue while 255, the low byte, is
  // red. -2147483633 and $8000000F are the same 32 bits, once signed and once unsigned.
  const Case cases[] = {
      {"clWhite", clWhite},     {"$00FF0000", clBlue}, {"255", clRed},        {"-2147483633", clBtnFace},
      {"$8000000F", clBtnFace}, {"0", clBlack},        {"16777215", clWhite},
  };
  for (const Case& c : cases) EXPECT_EQ(StringToColor(c.text), c.color) << c.text;
  EXPECT_EQ(ColorToString(0x00123456), "$00123456");
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  // "$1FFFFFFFF" needs 33 bits and "99999999999" is also beyond 32, so both are refused rather
  // than cut. Text that is no known name is treated as a number, which is why even "clNothing"
  // gets the integer message.
  for (const char* bad : {"", "12abc", "$", "$1FFFFFFFF", "99999999999", "clNothing", "- 5", "1.5"}) {
    try {
      StringToColor(bad);
      // Reached only when nothing was thrown; the failure is not fatal, so the remaining texts are
      // still tried.
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), std::string("'") + bad + "' is not a valid integer value");
    }
  }
}

TEST(Font, DefaultsAreThoseOfTheFormFiles) {
  TFont font;
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_EQ(font.Height(), -11);
  // Follows from the height: 11 * 72 / 96 = 8.25, rounded to 8.
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Color(), clWindowText);
  EXPECT_TRUE(font.Style().Empty());
  EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
  EXPECT_EQ(font.Pitch(), fpDefault);
}

TEST(Font, SizeAndHeightConvertAtPixelsPerInch) {
  struct Case {
    int ppi, height, size;
  };
  // Height -> Size rounds -Height * 72 / ppi; Size -> Height rounds Size * ppi / 72.
  const Case fromHeight[] = {{96, -13, 10}, {96, -16, 12}, {96, -11, 8}, {120, -13, 8}, {96, 13, -10}};
  // For example, -13 at 96 gives 9.75 and so 10, but at 120 it gives 7.8 and so 8. The sign is
  // carried through: a positive height reads as a negative size.
  for (const Case& c : fromHeight) {
    TFont font;
    font.SetPixelsPerInch(c.ppi);
    font.SetHeight(c.height);
    EXPECT_EQ(font.Size(), c.size) << c.ppi << " " << c.height;
  }
  // The columns keep their order, so the expected height is in the middle. 8 points at 96 is
  // 10.67, stored as -11; 10 points at 120 is 16.67, stored as -17.
  const Case fromSize[] = {{96, -11, 8}, {96, -13, 10}, {120, -13, 8}, {120, -17, 10}, {144, -12, 6}};
  for (const Case& c : fromSize) {
    TFont font;
    font.SetPixelsPerInch(c.ppi);
    font.SetSize(c.size);
    EXPECT_EQ(font.Height(), c.height) << c.ppi << " " << c.size;
  }
}

TEST(Font, EveryRealChangeNotifiesOnce) {
  TFont font;
  int changes = 0;
  font.SetOnChange([&](TObject* sender) {
    EXPECT_EQ(sender, &font);
    ++changes;
  });
  font.SetName("Arial");
  font.SetName("Arial");
  font.SetHeight(-13);
  font.SetHeight(-13);
  font.SetColor(clBlue);
  font.SetStyle({fsBold, fsUnderline});
  font.SetStyle({fsUnderline, fsBold});
  font.SetCharset(0);
  font.SetPitch(fpFixed);
  font.SetName("");  // refused: a font always has a face
  EXPECT_EQ(font.Name(), "Arial");
  // Name, height, colour, style, charset and pitch count once each. The repeated values, the same
  // style set in another order and the refused empty name add nothing.
  EXPECT_EQ(changes, 6);

  TFont other;
  // Steps of 100 tell this font's notifications from those of the first: 106 means one call here,
  // though several attributes changed, and none there.
  other.SetOnChange([&](TObject*) { changes += 100; });
  other.Assign(font);
  EXPECT_EQ(changes, 106);
  // Assigning equal attributes is no change and stays silent.
  other.Assign(font);
  EXPECT_EQ(changes, 106);
  EXPECT_TRUE(other.SameAs(font));
  // A copy takes the attributes, not the handler.
  TFont copy(font);
  copy.SetHeight(-20);
  EXPECT_EQ(changes, 106);
}

TEST(Font, LogFontCarriesStyleAndFace) {
  TFont font;
  font.SetName(std::string(40, 'F'));  // longer than a LOGFONT face: cut, still terminated
  font.SetHeight(-16);
  font.SetStyle({fsBold, fsItalic, fsUnderline, fsStrikeOut});
  font.SetPitch(fpVariable);
  LOGFONTA lf = font.LogFont();
  EXPECT_EQ(lf.lfHeight, -16);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(lf.lfStrikeOut, 1);
  EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(lf.lfPitchAndFamily, VARIABLE_PITCH);
  // The face array holds 32 characters including the terminator, so 31 of the 40 remain.
  EXPECT_EQ(std::string(lf.lfFaceName), std::string(sizeof(lf.lfFaceName) - 1, 'F'));
  font.SetStyle({});
  EXPECT_EQ(font.LogFont().lfWeight, FW_NORMAL);
}

TEST(Font, HandleIsCachedUntilAChange) {
  TFont font;
  HFONT first = font.Handle();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(font.Handle(), first);
  LOGFONTA lf{};
  // GetObjectA returns the number of bytes written, or 0 for a handle that no longer exists, so it
  // shows both that the font is alive and what it was made from.
  ASSERT_EQ(GetObjectA(first, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  EXPECT_EQ(lf.lfHeight, -11);
  font.SetHeight(-20);
  // The handle has to be fetched again after a change; one kept from before is dead.
  HFONT second = font.Handle();
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(GetObjectA(second, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  EXPECT_EQ(lf.lfHeight, -20);
  // The old handle was freed with the change.
  EXPECT_EQ(GetObjectA(first, sizeof(lf), &lf), 0);
}

TEST(Pen, ModesMapToTheSixteenMixModes) {
  // Each mode is one Boolean function of pen and screen pixel, and the position of Not tells which
  // one is inverted: pmMergePenNot is pen OR NOT screen, pmMergeNotPen is NOT pen OR screen.
  // Swapping such a pair still compiles but draws differently.
  const std::pair<TPenMode, int> cases[] = {
      {pmBlack, R2_BLACK},
      {pmWhite, R2_WHITE},
      {pmNop, R2_NOP},
      {pmNot, R2_NOT},
      {pmCopy, R2_COPYPEN},
      {pmNotCopy, R2_NOTCOPYPEN},
      {pmMergePenNot, R2_MERGEPENNOT},
      {pmMaskPenNot, R2_MASKPENNOT},
      {pmMergeNotPen, R2_MERGENOTPEN},
      {pmMaskNotPen, R2_MASKNOTPEN},
      {pmMerge, R2_MERGEPEN},
      {pmNotMerge, R2_NOTMERGEPEN},
      {pmMask, R2_MASKPEN},
      {pmNotMask, R2_NOTMASKPEN},
      {pmXor, R2_XORPEN},
      {pmNotXor, R2_NOTXORPEN},
  };
  for (auto [mode, rop2] : cases) EXPECT_EQ(PenModeToRop2(mode), rop2) << mode;
}

TEST(Pen, DefaultsAndNotification) {
  TPen pen;
  EXPECT_EQ(pen.Color(), clBlack);
  EXPECT_EQ(pen.Width(), 1);
  EXPECT_EQ(pen.Style(), psSolid);
  EXPECT_EQ(pen.Mode(), pmCopy);
  int changes = 0;
  pen.SetOnChange([&](TObject*) { ++changes; });
  pen.SetWidth(1);
  pen.SetWidth(3);
  pen.SetStyle(psDot);
  pen.SetMode(pmXor);
  pen.SetColor(clBlack);
  // Width 3, the dotted style and the xor mode count; width 1 and black equal the defaults.
  EXPECT_EQ(changes, 3);
}

TEST(Brush, ColourMakesAClearBrushSolid) {
  TBrush brush;
  EXPECT_EQ(brush.Color(), clWhite);
  EXPECT_EQ(brush.Style(), bsSolid);
  int changes = 0;
  brush.SetOnChange([&](TObject*) { ++changes; });
  brush.SetStyle(bsClear);
  // Checked before the colour is set, because that ends the clear state. A clear brush hands out
  // the shared stock object instead of creating one.
  EXPECT_EQ(brush.Handle(), GetStockObject(NULL_BRUSH));
  brush.SetColor(clRed);
  EXPECT_EQ(brush.Style(), bsSolid);
  // One for the clear style and one for the colour: the switch back to solid is part of the colour
  // change and is not notified separately.
  EXPECT_EQ(changes, 2);
}

}  // namespace
