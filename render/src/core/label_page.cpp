#include "core/label_page.h"

namespace quintara::render {

LabelPage::LabelPage(Session& session, std::string_view fallbackCodePage)
    : session_(session),
      fallback_(fallbackCodePage),
      width_(session.media().labelWidth),
      height_(session.media().labelHeight) {}

void LabelPage::SetSize(int width, int height) {
  width_ = width > 0 ? width : session_.media().labelWidth;
  height_ = height > 0 ? height : session_.media().labelHeight;
}

void LabelPage::Clear(std::size_t offset) {
  int width = width_, height = height_;
  session_.CutPageSize(width, height, offset);
  canvas_ = Bitmap();
  settled_ = std::pair{width, height};
  drawn_ = false;
}

void LabelPage::Drop() {
  canvas_ = Bitmap();
  settled_.reset();
  drawn_ = false;
}

Bitmap& LabelPage::Canvas(std::size_t offset) {
  if (canvas_.empty()) {
    const auto [width, height] = settled_.value_or(std::pair{width_, height_});
    canvas_ = session_.NewCanvas(width, height, offset);
  }
  settled_.reset();
  return canvas_;
}

bool LabelPage::MayDraw(std::size_t offset, std::string_view command) {
  if (session_.MayDraw(offset, command)) return true;
  drawn_ = true;
  return false;
}

void LabelPage::Place(std::size_t offset, const Bitmap& field, int quarterTurns, int anchorX,
                      int anchorY, int x, int y, Put put) {
  DrawTurned(DrawOn(offset), field, quarterTurns, anchorX, anchorY, x, y, put);
}

void LabelPage::Print(std::size_t offset) {
  drawn_ = false;
  if (!session_.PageKept()) return session_.EmitPage(Bitmap(), 0, offset);  // counted, not made
  const Bitmap& canvas = Canvas(offset);
  if (!mirror && !upsideDown) return session_.EmitPage(canvas, canvas.height(), offset);
  Bitmap out = upsideDown ? Rotate(canvas, 2) : canvas;
  if (mirror) out = Mirror(out);
  session_.EmitPage(out, out.height(), offset);
}

std::u32string LabelPage::Decode(std::string_view bytes) const {
  return session_.codePages().Decode(bytes, codePage, fallback_);
}

}  // namespace quintara::render
