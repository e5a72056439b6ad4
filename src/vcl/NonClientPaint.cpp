// Drawing the non-client area: the frame's rings, the caption with its icon, title and boxes, the menu bar.
#include <algorithm>

#include "vcl/Application.h"
#include "vcl/Bitmap.h"
#include "vcl/Forms.h"
#include "vcl/Icon.h"
#include "vcl/MenusMain.h"
#include "vcl/NonClient.h"
#include "vcl/PaintContext.h"
#include "vcl/Screen.h"

namespace vcl {

void TNonClient::Paint(TCanvas& canvas) {
  PaintFrame(canvas);
  if (form_.HasCaption()) PaintCaption(canvas);
  if (TMainMenu* menu = Menu()) {
    TRect bar = MenuBarRect();
    FillSolid(canvas, bar, clMenu);
    // Titles stay inside the bar; one wider than a line is cut at its end.
    std::vector<TRect> rects = BarItemRects();
    for (TRect& r : rects)
      if (!r.IsEmpty()) r = r.Intersect({bar.left, bar.top, bar.right, bar.bottom - 1});
    TMenuPainter::PaintBar(canvas, *menu->Items(), rects, loop_.LitBarIndex());
  }
}

void TNonClient::PaintFrame(TCanvas& canvas) {
  int f = FrameWidth();
  if (f <= 0) return;
  TRect r{0, 0, form_.Width(), form_.Height()};
  const int s = form_.FrameScale();
  // Outer ring light and black, then highlight and shadow, then the face; each ring is s
  // pixels thick, the dark sides drawn last so they own the two far corners.
  auto bevel = [&](const TRect& b, TColor lit, TColor dark) {
    FillSolid(canvas, {b.left, b.top, b.right - s, b.top + s}, lit);
    FillSolid(canvas, {b.left, b.top, b.left + s, b.bottom - s}, lit);
    FillSolid(canvas, {b.right - s, b.top, b.right, b.bottom}, dark);
    FillSolid(canvas, {b.left, b.bottom - s, b.right, b.bottom}, dark);
  };
  bevel(r, cl3DLight, cl3DDkShadow);
  TRect inner = r.Inflate(-s, -s);
  bevel(inner, clBtnHighlight, clBtnShadow);
  TRect face = inner.Inflate(-s, -s);
  for (int i = 0; i < f - 2 * s; ++i) {
    TRect ring = face.Inflate(-i, -i);
    FillSolid(canvas, {ring.left, ring.top, ring.right, ring.top + 1}, clActiveBorder);
    FillSolid(canvas, {ring.left, ring.bottom - 1, ring.right, ring.bottom}, clActiveBorder);
    FillSolid(canvas, {ring.left, ring.top, ring.left + 1, ring.bottom}, clActiveBorder);
    FillSolid(canvas, {ring.right - 1, ring.top, ring.right, ring.bottom}, clActiveBorder);
  }
}

void TNonClient::PaintCaption(TCanvas& canvas) {
  const int s = form_.FrameScale();
  TRect cap = CaptionRect();
  FillSolid(canvas, cap, form_.Active() ? clActiveCaption : clInactiveCaption);
  FillSolid(canvas, {cap.left, cap.bottom, cap.right, cap.bottom + s}, clBtnFace);
  int textLeft = cap.left + 4 * s;
  TRect icon = IconRect();
  if (!icon.IsEmpty()) {
    DrawCaptionIcon(canvas, icon);
    textLeft = icon.right + 3 * s;
  }
  int buttonsLeft = cap.right;
  for (TCaptionButton which : {cbClose, cbMaximize, cbMinimize}) {
    TRect b = CaptionButtonRect(which);
    if (b.IsEmpty()) continue;
    buttonsLeft = std::min<int>(buttonsLeft, b.left);
    DrawScaledCaptionButton(canvas, b, which, drag_ == TDrag::Button && pressed_ == which && pressedHot_);
  }
  PaintCaptionTitle(canvas, {textLeft, cap.top, buttonsLeft - 2 * s, cap.bottom});
}

// The platform's caption font is a bold screen font with two-pixel stems; the bold it
// makes of a screen font (DrawScreenBold) matches it where the substitute's bold would not.
void TNonClient::PaintCaptionTitle(TCanvas& canvas, const TRect& room) {
  const int s = form_.FrameScale();
  canvas.Font().SetName("MS Sans Serif");
  canvas.Font().SetHeight(-TScreen::TextScaleFor(TFrameMetrics::kCaptionFont, form_.FramePixelsPerInch()));
  canvas.Font().SetStyle({});
  canvas.Font().SetColor(form_.Active() ? clCaptionText : clInactiveCaptionText);
  std::string title = form_.Caption();
  // A title too long for the room ends in an ellipsis after what fits.
  if (ScreenBoldWidth(canvas, title, s) > room.Width()) {
    const int dots = ScreenBoldWidth(canvas, "...", s);
    std::size_t keep = 0;
    int width = 0;
    while (keep < title.size()) {
      int next = width + ScreenBoldWidth(canvas, std::string_view(title).substr(keep, 1), s);
      if (next + dots > room.Width()) break;
      width = next;
      ++keep;
    }
    title = title.substr(0, keep) + "...";
  }
  int y = room.top + (room.Height() - canvas.TextHeight("Xg")) / 2;
  DrawScreenBold(canvas, room, room.left, y, title, s);
}

// The program's icon at half size in the caption: nearest pixels, mask as transparency.
void TNonClient::DrawCaptionIcon(TCanvas& canvas, const TRect& r) {
  const TIcon::Image& image = Application->Icon().IconImage();
  if (!image.color || image.color->Empty()) return;
  const gdi::Dib& color = *image.color;
  for (int y = 0; y < r.Height(); ++y) {
    int sy = y * color.Height() / r.Height();
    for (int x = 0; x < r.Width(); ++x) {
      int sx = x * color.Width() / r.Width();
      std::uint32_t px = color.Row(sy)[sx];
      if (image.mask) {
        if (image.mask->Row(sy)[sx] & 0xFFFFFF) continue;
      } else if (color.HasAlpha() && (px >> 24) < 128) {
        continue;
      }
      canvas.SetPixels(r.left + x, r.top + y, static_cast<TColor>(RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF)));
    }
  }
}

// On a dense display the box is drawn at its stored size and each pixel doubled (or more),
// so its cross and bevels stay sharp.
void TNonClient::DrawScaledCaptionButton(TCanvas& canvas, const TRect& r, TCaptionButton which, bool pressed) {
  const int s = form_.FrameScale();
  if (s <= 1) {
    DrawCaptionButton(canvas, r, which, pressed);
    return;
  }
  TBitmap box;
  box.SetSize(r.Width() / s, r.Height() / s);
  DrawCaptionButton(box.Canvas(), {0, 0, box.Width(), box.Height()}, which, pressed);
  TBitmap scaled;
  scaled.SetDib(std::make_shared<gdi::Dib>(ScaleUpPicture(box.Dib(), s)));
  canvas.Draw(r.left, r.top, scaled);
}

void TNonClient::DrawCaptionButton(TCanvas& canvas, const TRect& r, TCaptionButton which, bool pressed) {
  TRect b = r;
  FillSolid(canvas, b, clBtnFace);
  TRect edge = b;
  DrawEdge3D(canvas, edge, !pressed, true);
  int dx = pressed ? 1 : 0;
  TColor ink = clBtnText;
  int cx = b.left + b.Width() / 2 + dx, cy = b.top + b.Height() / 2 + dx;
  if (which == cbClose) {
    // A cross two pixels thick.
    for (int i = -3; i <= 3; ++i) {
      FillSolid(canvas, {cx + i - 1, cy + i, cx + i + 1, cy + i + 1}, ink);
      FillSolid(canvas, {cx - i - 1, cy + i, cx - i + 1, cy + i + 1}, ink);
    }
  } else if (which == cbMaximize) {
    if (form_.WindowState() == wsMaximized) {
      TRect back{cx - 2, cy - 4, cx + 4, cy + 1};
      FillSolid(canvas, {back.left, back.top, back.right, back.top + 2}, ink);
      FillSolid(canvas, {back.right - 1, back.top, back.right, back.bottom}, ink);
      TRect front{cx - 4, cy - 1, cx + 2, cy + 4};
      FillSolid(canvas, front, clBtnFace);
      FillSolid(canvas, {front.left, front.top, front.right, front.top + 2}, ink);
      FillSolid(canvas, {front.left, front.top, front.left + 1, front.bottom}, ink);
      FillSolid(canvas, {front.right - 1, front.top, front.right, front.bottom}, ink);
      FillSolid(canvas, {front.left, front.bottom - 1, front.right, front.bottom}, ink);
    } else {
      TRect box{cx - 5, cy - 5, cx + 4, cy + 4};
      FillSolid(canvas, {box.left, box.top, box.right, box.top + 2}, ink);
      FillSolid(canvas, {box.left, box.top, box.left + 1, box.bottom}, ink);
      FillSolid(canvas, {box.right - 1, box.top, box.right, box.bottom}, ink);
      FillSolid(canvas, {box.left, box.bottom - 1, box.right, box.bottom}, ink);
    }
  } else {
    FillSolid(canvas, {cx - 4, cy + 2, cx + 2, cy + 4}, ink);
  }
}

}  // namespace vcl
