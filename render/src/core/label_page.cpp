/*
 * Holds one label's canvas between drawing commands and hands it to the session as pages. The
 * canvas is made late: Clear only fixes its size, and the first draw or kept print makes it
 * through Canvas. Printing resets the drawn mark but keeps the canvas, so later prints repeat or
 * add to the same picture until Clear or Drop empties it.
 */
#include "core/label_page.h"

#include <algorithm>

namespace quintara::render {

LabelPage::LabelPage(Session& session, std::string_view defaultCodePage,
                     std::string_view utf8Selection)
    : session_(session),
      fallback_(defaultCodePage),
      utf8Selection_(utf8Selection),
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
  // Canvas takes this pair ahead of width_ and height_, so a SetSize after Clear does not change
  // the page already begun.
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
  PrintCopies(offset, 1, {});
}

void LabelPage::PrintCopies(std::size_t offset, std::int64_t copies, std::string_view command) {
  drawn_ = false;
  if (copies > kMaxCopies)
    session_.Note(
        offset, command,
        std::to_string(copies) + " copies asked for: " + std::to_string(kMaxCopies) + " drawn");
  // 250 copies give a note and 100 pages; 0 or -3 give one page and no note.
  const int count = static_cast<int>(std::clamp<std::int64_t>(copies, 1, kMaxCopies));
  // Every copy is the same picture: it is made (turned or mirrored) once.
  Bitmap turned;
  const Bitmap* out = nullptr;
  for (int i = 0; i < count; ++i) {
    // Asked again for each copy, as the kept pages may run out partway; a copy that is only
    // counted does not make the canvas.
    if (!session_.PageKept()) {
      session_.EmitPage(Bitmap(), 0, offset);  // counted, not made
      continue;
    }
    if (out == nullptr) {
      out = &Canvas(offset);
      if (mirror || upsideDown) {
        // Turning works on a copy, so canvas_ stays as drawn and a second print does not turn it
        // twice.
        turned = upsideDown ? Rotate(*out, 2) : *out;
        if (mirror) turned = Mirror(turned);
        out = &turned;
      }
    }
    session_.EmitPage(*out, out->height(), offset);
  }
}

std::u32string LabelPage::Decode(std::string_view bytes, std::size_t offset) {
  const std::string_view chosen = codePage.empty() ? std::string_view(fallback_) : codePage;
  // The flag is tested first, so text after the note is not scanned; Clear and Drop leave it set.
  if (!utf8Noted_ && chosen != "UTF-8" && LooksUtf8(bytes)) {
    utf8Noted_ = true;
    session_.Note(offset, "text",
                  "UTF-8 text read in " + std::string(chosen) +
                      ", as the printer reads it; select UTF-8 with " + utf8Selection_ +
                      " to print it as written");
  }
  return session_.codePages().Decode(bytes, codePage, fallback_);
}

}  // namespace quintara::render
