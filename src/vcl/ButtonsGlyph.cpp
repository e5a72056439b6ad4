// Button pictures: splitting the strip, the made-up disabled image, layout of picture and caption.
#include "vcl/ButtonsGlyph.h"

#include <algorithm>

#include "vcl/PaintContext.h"
#include "vcl/Screen.h"

namespace vcl {

namespace {

// Splits a strip of button pictures into one image per state, then measures, places and draws
// picture and caption. A new strip or a new count ends in Split, which rebuilds images_ from
// strip_; the strip itself stays unscaled so that it can be split again. Layout and
// DrawButtonCaption both pass the caption through Shown, so the measured text is the drawn text.
std::uint32_t Rgb(TColor c) {
  COLORREF ref = ColorToRGB(c);
  return 0xFF000000u | (GetRValue(ref) << 16) | (GetGValue(ref) << 8) | GetBValue(ref);
}

// An image cut from the strip, drawn with the strip's transparent colour left out.
std::unique_ptr<TBitmap> Cut(const gdi::Dib& strip, int left, int width, std::uint32_t transparent) {
  // The caller keeps left + width within the strip; the rows are copied unchecked.
  auto dib = std::make_shared<gdi::Dib>(width, strip.Height());
  for (int y = 0; y < strip.Height(); ++y) std::copy_n(strip.Row(y) + left, width, dib->Row(y));
  auto image = std::make_unique<TBitmap>();
  image->SetDib(dib);
  // Pixels hold red in the high colour byte and a COLORREF holds it in the low one, so 0xFF008040
  // becomes 0x408000.
  image->SetTransparentColor(
      static_cast<TColor>(RGB((transparent >> 16) & 0xFF, (transparent >> 8) & 0xFF, transparent & 0xFF)));
  image->SetTransparent(true);
  return image;
}

// The era's disabled picture: every dark pixel of the normal image becomes a grey dot
// with a white one below and right of it; everything else is see-through.
std::unique_ptr<TBitmap> MakeDisabled(const gdi::Dib& normal, std::uint32_t transparent) {
  int w = normal.Width(), h = normal.Height();
  auto dib = std::make_shared<gdi::Dib>(w, h);
  for (int y = 0; y < h; ++y) std::fill_n(dib->Row(y), w, transparent);
  auto dark = [&](int x, int y) {
    std::uint32_t p = normal.Row(y)[x];
    if ((p & 0xFFFFFF) == (transparent & 0xFFFFFF)) return false;
    // Weighted brightness from 0 to 255, dark below 160: pure 0x800000 gives 38 and is dark,
    // 0xC0C0C0 gives 192 and is dropped.
    int luma = (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
    return luma < 0xA0;
  };
  // All white dots come before any grey one, so grey wins where they meet: with (0,0) and (1,1)
  // both dark, (1,1) ends grey. Dots that would fall outside the image are skipped.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (dark(x, y) && x + 1 < w && y + 1 < h) dib->Row(y + 1)[x + 1] = Rgb(clBtnHighlight);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (dark(x, y)) dib->Row(y)[x] = Rgb(clBtnShadow);
  auto image = std::make_unique<TBitmap>();
  image->SetDib(dib);
  image->SetTransparentColor(
      static_cast<TColor>(RGB((transparent >> 16) & 0xFF, (transparent >> 8) & 0xFF, transparent & 0xFF)));
  image->SetTransparent(true);
  return image;
}

// "&OK" shows "OK" with the access letter at 0; "&&" shows one "&".
std::string Shown(const std::string& caption, std::size_t* accel) {
  std::string shown;
  if (accel) *accel = std::string::npos;
  // "A&&B" gives "A&B" without an access letter, a lone "&" at the end vanishes, and of several
  // marked letters the last one counts.
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != '&' && accel) *accel = shown.size();
    } else if (caption[i] == '&') {
      continue;
    }
    shown += caption[i];
  }
  return shown;
}

}  // namespace

void TButtonGlyph::SetGlyph(const TBitmap& strip) {
  strip_ = strip;
  Split();
}

void TButtonGlyph::LoadFromMemory(std::span<const std::uint8_t> bytes) {
  TBitmap strip;
  // Read into a local first, so strip_ is replaced only after the reading has returned.
  strip.LoadFromMemory(bytes);
  SetGlyph(strip);
}

void TButtonGlyph::SetNumGlyphs(TNumGlyphs n) {
  n = std::clamp(n, 1, 4);
  if (n == numGlyphs_) return;
  numGlyphs_ = n;
  Split();
}

SIZE TButtonGlyph::ImageSize() const {
  if (images_.empty() || !images_[bsUp]) return {0, 0};
  return {images_[bsUp]->Width(), images_[bsUp]->Height()};
}

void TButtonGlyph::Split() {
  images_.clear();
  // One slot per button state; a slot left null makes Draw fall back to the normal image.
  images_.resize(4);
  if (strip_.Empty()) return;
  const gdi::Dib& dib = strip_.Dib();
  // Columns left over on the right are not used: 33 pixels in two images give 16 each. A strip
  // narrower than its count gives 0 and no images at all.
  int width = dib.Width() / numGlyphs_;
  if (width <= 0) return;
  // The bottom-left pixel's colour is see-through in every image, as on the platform.
  std::uint32_t transparent = dib.Row(dib.Height() - 1)[0];
  for (int i = 0; i < numGlyphs_; ++i) images_[static_cast<std::size_t>(i)] = Cut(dib, i * width, width, transparent);
  // A single picture brings no disabled look, so one is derived from it.
  if (numGlyphs_ < 2) images_[bsDisabled] = MakeDisabled(images_[bsUp]->Dib(), transparent);
  // On a dense display each image is drawn at a whole multiple, made after the disabled
  // one so its embossed dots keep their one-pixel offset in the glyph's own pixels.
  int scale = UiPictureScale();
  if (scale > 1)
    for (auto& image : images_)
      if (image) image->SetDib(std::make_shared<gdi::Dib>(ScaleUpPicture(image->Dib(), scale)));
}

void TButtonGlyph::Draw(TCanvas& canvas, TPoint at, TButtonState state) const {
  if (images_.empty() || !images_[bsUp]) return;
  const TBitmap* image = images_[static_cast<std::size_t>(state)].get();
  if (!image) image = images_[bsUp].get();
  canvas.Draw(at.x, at.y, *image);
}

TButtonGlyph::TLayout TButtonGlyph::Layout(TCanvas& canvas, const TRect& client, const std::string& caption,
                                           TButtonLayout layout, int margin, int spacing) const {
  SIZE glyph = ImageSize();
  SIZE text{0, 0};
  if (!caption.empty()) text = canvas.TextExtent(Shown(caption, nullptr));
  bool across = layout == blGlyphLeft || layout == blGlyphRight;
  int room = across ? client.Width() : client.Height();
  int glyphSize = across ? glyph.cx : glyph.cy;
  int textSize = across ? text.cx : text.cy;
  TPoint g, t;
  // Across the other way both are centred.
  if (across) {
    g.y = (client.Height() - glyph.cy + 1) / 2;
    t.y = (client.Height() - text.cy + 1) / 2;
  } else {
    g.x = (client.Width() - glyph.cx + 1) / 2;
    t.x = (client.Width() - text.cx + 1) / 2;
  }
  // With only a picture or only a caption there is no gap, which also keeps a spacing of -1 from
  // being worked out.
  if (glyphSize == 0 || textSize == 0) spacing = 0;
  if (margin == -1) {
    if (spacing == -1) {
      int total = glyphSize + textSize;
      // Both automatic: three equal gaps. Room 75, picture 16 and text 20 leave 39, so 13 each.
      margin = spacing = (room - total) / 3;
    } else {
      // Centres the pair: with spacing 4 the same sizes give (75 - 40 + 1) / 2 = 18, the picture
      // at 18 and the text at 38. Contents larger than the room make the margin negative and stick
      // out.
      margin = (room - (glyphSize + spacing + textSize) + 1) / 2;
    }
  } else if (spacing == -1) {
    // The text is centred in what the picture leaves: margin 5 gives (75 - 21 - 20) / 2 = 17 on
    // either side of it.
    spacing = (room - (margin + glyphSize) - textSize) / 2;
  }
  int glyphAt = 0, textAt = 0;
  switch (layout) {
    case blGlyphLeft:
    case blGlyphTop:
      glyphAt = margin;
      textAt = glyphAt + glyphSize + spacing;
      break;
    case blGlyphRight:
    case blGlyphBottom:
      // Mirrored, with the margin counted from the far edge.
      glyphAt = room - margin - glyphSize;
      textAt = glyphAt - spacing - textSize;
      break;
  }
  if (across) g.x = glyphAt, t.x = textAt;
  else g.y = glyphAt, t.y = textAt;
  TLayout out;
  out.glyph = {client.left + g.x, client.top + g.y};
  out.text = TRect{client.left + t.x, client.top + t.y, client.left + t.x + text.cx, client.top + t.y + text.cy};
  return out;
}

void DrawButtonCaption(TCanvas& canvas, const TRect& r, const std::string& caption, bool enabled) {
  std::size_t accel;
  std::string shown = Shown(caption, &accel);
  // Without a background fill, the second pass of a disabled caption leaves the first visible
  // around it.
  canvas.Brush().SetStyle(bsClear);
  auto draw = [&](int dx, TColor color) {
    canvas.Font().SetColor(color);
    canvas.TextOut(r.left + dx, r.top + dx, shown);
    if (accel != std::string::npos) {
      // The underline runs between the widths of the text before the access letter and the text
      // including it.
      int from = r.left + dx + canvas.TextWidth(shown.substr(0, accel));
      int to = r.left + dx + canvas.TextWidth(shown.substr(0, accel + 1));
      int y = r.top + dx + canvas.TextHeight(shown) - 2;
      Line(canvas, from, y, to, y, color);
    }
  };
  // Read beforehand, since draw changes the font's colour.
  TColor ink = canvas.Font().Color();
  if (enabled) {
    draw(0, ink);
  } else {
    // The highlight goes one pixel down and right first, then the shadow text over it, for an
    // engraved look.
    draw(1, clBtnHighlight);
    draw(0, clBtnShadow);
  }
  // The brush ends solid whatever it was before, and the font keeps the last colour drawn.
  canvas.Brush().SetStyle(bsSolid);
}

}  // namespace vcl
