// TFont: face name, height, colour, style, character set and pitch; realised as an HFONT when drawn.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/Color.h"
#include "vcl/GraphicsObject.h"
#include "win/gdi/Gdi.h"

namespace vcl {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = std::uint8_t;

class TFont : public TGraphicsObject {
 public:
  TFont();
  ~TFont() override;
  TFont(const TFont& other);
  TFont& operator=(const TFont& other);

  std::string ClassName() const override { return "TFont"; }

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  // Pixels with the platform's sign: negative is the character height without internal
  // leading, positive the cell height.
  int Height() const { return height_; }
  void SetHeight(int height);
  // Points at PixelsPerInch: Size = -Height * 72 / PixelsPerInch, rounded.
  int Size() const;
  void SetSize(int points);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset charset);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch pitch);
  int PixelsPerInch() const { return pixelsPerInch_; }
  // Keeps Height; only the conversion to points changes, as on the platform.
  void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi > 0 ? ppi : 96; }

  // Copies every attribute and raises OnChange once, if anything differed.
  void Assign(const TFont& source);

  // The font realised through CreateFontIndirectA; made on first use and kept until a
  // change. Owned by this object.
  HFONT Handle() const;
  LOGFONTA LogFont() const;

  bool SameAs(const TFont& other) const;

 protected:
  HGDIOBJ TakeHandle() override;

 private:
  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  TColor color_ = clWindowText;
  TFontStyles style_;
  TFontCharset charset_ = DEFAULT_CHARSET;
  TFontPitch pitch_ = fpDefault;
  int pixelsPerInch_ = 96;
  mutable HFONT handle_ = nullptr;
};

}  // namespace vcl
