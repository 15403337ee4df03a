// A TSPL label: the image buffer it is drawn on, and its shapes and
// bitmaps (in TSPL's polarity, a 0 bit prints).
#include "tspl/tspl_label.h"

#include <vector>

#include "core/text_args.h"

namespace quintara::render::tspl {

std::string Content(std::string_view arg) {
  // \["] stands for a double quote inside the content.
  std::string out;
  const std::string_view text = Unquote(arg);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Near the end substr gives fewer than four characters, which cannot match. The step of 3 plus
    // the loop's own takes the whole mark, so A\["]B gives A"B.
    if (text.substr(i, 4) == "\\[\"]") {
      out += '"';
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

Label::Label(Session& session) : session_(session), page_(session, "CP850", "CODEPAGE UTF-8") {}

void Label::Size(int width, int height, std::size_t offset) {
  page_.SetSize(width > 0 ? width : page_.width(), height > 0 ? height : page_.height());
  // A new size takes effect with the next image buffer.
  if (!page_.drawn()) page_.Drop();
  (void)offset;
}

void Label::Clear(std::size_t offset) {
  // The blank buffer is made when it is first drawn on or printed; its size
  // is settled (and noted when cut) here.
  page_.Clear(offset);
}

void Label::Print(std::size_t offset, std::int64_t copies) {
  page_.PrintCopies(offset, copies, "PRINT");
}

void Label::Finish(std::size_t offset, bool cutShort) {
  page_.Finish(offset, page_.drawn(), cutShort,
               {"the job ends inside a command: the label is drawn as far as it goes",
                "the label was drawn but no PRINT came"},
               [&] { page_.Print(offset); });
}

bool Label::MayDraw(std::size_t offset, std::string_view command) {
  return page_.MayDraw(offset, command);
}

int Label::X(std::string_view v) const {
  return Number(v, 0) + referenceX;
}
int Label::Y(std::string_view v) const {
  return Number(v, 0) + referenceY + shiftY;
}

bool Label::Bar(const Args& a) {
  if (a.size() < 4) return false;
  page_.DrawOn(0).FillRect(X(a[0]), Y(a[1]), Number(a[2], 0), Number(a[3], 0));
  return true;
}

bool Label::Box(const Args& a) {
  if (a.size() < 5) return false;
  const int x = X(a[0]), y = Y(a[1]);
  page_.DrawOn(0).Frame(x, y, X(a[2]) - x, Y(a[3]) - y, Number(a[4], 1),
                        a.size() > 5 ? Number(a[5], 0) : 0);
  return true;
}

bool Label::Circle(const Args& a) {
  if (a.size() < 4) return false;
  const int d = Number(a[2], 0);
  page_.DrawOn(0).Ellipse(X(a[0]), Y(a[1]), d, d, Number(a[3], 1));
  return true;
}

bool Label::Ellipse(const Args& a) {
  if (a.size() < 5) return false;
  page_.DrawOn(0).Ellipse(X(a[0]), Y(a[1]), Number(a[2], 0), Number(a[3], 0), Number(a[4], 1));
  return true;
}

bool Label::Diagonal(const Args& a) {
  if (a.size() < 5) return false;
  page_.DrawOn(0).Line(X(a[0]), Y(a[1]), X(a[2]), Y(a[3]), Number(a[4], 1));
  return true;
}

bool Label::Area(const Args& a, Ink ink) {
  if (a.size() < 4) return false;
  page_.DrawOn(0).FillRect(X(a[0]), Y(a[1]), Number(a[2], 0), Number(a[3], 0), ink);
  return true;
}

void Label::Raster(int x, int y, int bytesPerRow, int rows, int mode, const std::uint8_t* data) {
  // A 0 bit prints: the rows are inverted into the printed-is-1 form.
  const std::size_t size = static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(rows);
  std::vector<std::uint8_t> inverted(data, data + size);
  for (auto& b : inverted) b = static_cast<std::uint8_t>(~b);
  const Put put = mode == 1 ? Put::kOr : mode == 2 ? Put::kXor : Put::kReplace;
  page_.DrawOn(0).DrawRows(inverted.data(), static_cast<std::size_t>(bytesPerRow), bytesPerRow * 8,
                           rows, x + referenceX, y + referenceY + shiftY, put);
}

}  // namespace quintara::render::tspl
