/*
 * Holds the state of one render while an interpreter works through the job, and limits how much
 * drawing each page may cost. A page begins with NewCanvas, whose area sets the budget; MayDraw is
 * asked before each drawing command and KeepDrawing within it; EmitPage stores the rows and resets
 * the budget for the next page. Dots are charged as the difference between two readings of
 * DotsTouched. CheckMedia has to run before a Session is made, because the constructor uses the
 * media's sizes as they stand.
 */
#include "core/session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quintara::render {

// The reading of DotsTouched taken here is the baseline of the first page, so work counted before
// this session is not charged to it.
Session::Session(const Media& media, Language language, std::vector<std::string>* trace)
    : media_(media),
      language_(language),
      fonts_(media.fontDir),
      trace_(trace),
      pageStart_(DotsTouched()) {
  // Receipts: the paper's width times the longest receipt; labels: the
  // media's label until the job makes its own.
  if (language == Language::kEscPos) {
    // At least 1, because the next line divides by it.
    const std::int64_t width = std::max(1, media.receiptWidth);
    defaultArea_ = width * std::min<std::int64_t>(kMaxPageHeight, kMaxPageDots / width);
  } else {
    defaultArea_ = std::int64_t{media.labelWidth} * media.labelHeight;
  }
}

// Before the page has a canvas its area is 0 and the default area stands in. The clamp gives even
// a tiny label a workable minimum and holds a huge page to a fixed maximum.
std::int64_t Session::Budget() const {
  const std::int64_t area = pageArea_ > 0 ? pageArea_ : defaultArea_;
  return std::clamp(area * kMaxDrawnAreaPerPage, kMinDrawnDotsPerPage, kMaxDrawnDotsPerPage);
}

// Past the page limit this refuses without a note, since EmitPage notes each page that is not
// kept.
bool Session::MayDraw(std::size_t offset, std::string_view command) {
  if (!PageKept()) return false;
  ++pageOperations_;
  return KeepDrawing(offset, command);
}

bool Session::KeepDrawing(std::size_t offset, std::string_view command) {
  // The note was made when the budget ran out, so later commands are only traced and do not raise
  // the skipped count.
  if (pageSpent_) {
    if (trace_ != nullptr)
      AddTrace(offset, command, "not drawn: the page's drawing budget is spent");
    return false;
  }
  // The check comes before a piece is drawn, so the last piece allowed may overshoot the budget.
  // Exactly kMaxDrawingOpsPerPage commands still pass; the next one does not.
  const bool dots = DotsTouched() - pageStart_ > Budget();
  if (!dots && pageOperations_ <= kMaxDrawingOpsPerPage) return true;
  pageSpent_ = true;
  Note(offset, command,
       "drawing budget of the page spent (" +
           (dots ? "more than " + std::to_string(Budget()) + " dots drawn"
                 : "more than " + std::to_string(kMaxDrawingOpsPerPage) + " drawing commands") +
           "): the rest of the page is not drawn");
  return false;
}

int Session::DotsFromMm(double millimetres) const {
  // Label printers count whole dots per millimetre: 8, 12 or 24.
  const double perMm = std::round(media_.dpi / 25.4);
  return static_cast<int>(std::clamp(std::lround(millimetres * perMm), -10'000'000L, 10'000'000L));
}

int Session::DotsFromInches(double inches) const {
  return static_cast<int>(std::clamp(std::lround(inches * media_.dpi), -10'000'000L, 10'000'000L));
}

// For example, 24 dots become 35 at 300 dpi (24 * 300 / 203 = 35.5 less a little, rounded).
int Session::Scaled(int dotsAt203) const {
  if (media_.dpi == 203) return dotsAt203;
  return static_cast<int>(std::lround(double(dotsAt203) * media_.dpi / 203.0));
}

// Pads the line so that details start at column 34, or one space after a longer name. trace_ must
// not be null here; the callers test it.
void Session::AddTrace(std::size_t offset, std::string_view name, const std::string& detail) {
  char head[64];
  std::snprintf(head, sizeof head, "%8zu  %-6s  ", offset, LanguageName(language_));
  std::string line = head;
  line.append(name);
  if (!detail.empty()) {
    if (line.size() < 34)
      line.resize(34, ' ');
    else
      line += ' ';
    line += detail;
  }
  trace_->push_back(std::move(line));
}

// Copies the rows, so the caller's buffer may go afterwards. Each source row must hold at least
// rowBytes bytes. With zeroPrints the padding bits are inverted too, so a reader has to stop at
// the width.
void Session::AddImage(std::size_t offset, int x, int y, const std::uint8_t* rows,
                       std::size_t stride, int width, int height, bool zeroPrints) {
  if (images_ == nullptr || width <= 0 || height <= 0) return;
  Image image;
  image.offset = offset;
  image.x = x;
  image.y = y;
  image.dots.width = width;
  image.dots.height = height;
  const std::size_t rowBytes = image.dots.Stride();
  image.dots.bits.resize(rowBytes * static_cast<std::size_t>(height));
  for (int r = 0; r < height; ++r) {
    const std::uint8_t* from = rows + static_cast<std::size_t>(r) * stride;
    std::uint8_t* to = image.dots.bits.data() + static_cast<std::size_t>(r) * rowBytes;
    for (std::size_t b = 0; b < rowBytes; ++b)
      to[b] = zeroPrints ? static_cast<std::uint8_t>(~from[b]) : from[b];
  }
  images_->push_back(std::move(image));
}

void Session::Note(std::size_t offset, std::string_view command, std::string reason) {
  ++noteCount_;
  // The trace line comes first because the reason is moved into the note below.
  if (trace_ != nullptr) AddTrace(offset, command, "skipped: " + reason);
  if (notes_.size() < kMaxNotes)
    notes_.push_back({offset, std::string(command), std::move(reason)});
}

Bitmap Session::NewCanvas(int width, int height, std::size_t offset) {
  CutPageSize(width, height, offset);
  // When a page gets several canvases the largest sets the budget, so a later small one cannot
  // shrink it.
  pageArea_ = std::max(pageArea_, std::int64_t{width} * height);
  return Bitmap(width, height);
}

void Session::CutPageSize(int& width, int& height, std::size_t offset) {
  const int askedWidth = width, askedHeight = height;
  width = std::clamp(width, 1, kMaxPageWidth);
  height = std::clamp(height, 1, kMaxPageHeight);
  // Only the height gives way when the area is too large; the division rounds down, so the product
  // stays within kMaxPageDots.
  if (std::int64_t{width} * height > kMaxPageDots) height = static_cast<int>(kMaxPageDots / width);
  if (width != askedWidth || height != askedHeight) {
    Note(offset, "page",
         "page of " + std::to_string(askedWidth) + " x " + std::to_string(askedHeight) +
             " dots drawn as " + std::to_string(width) + " x " + std::to_string(height));
  }
}

void Session::EmitPage(const Bitmap& canvas, int height, std::size_t offset) {
  // Reset before the page limit is tested, so that a page which is not kept also ends its budget.
  pageStart_ = DotsTouched();
  pageArea_ = 0;
  pageOperations_ = 0;
  pageSpent_ = false;
  if (pages_.size() >= static_cast<std::size_t>(kMaxPages)) {
    Note(offset, "page", "more than " + std::to_string(kMaxPages) + " pages: not drawn");
    return;
  }
  height = std::clamp(height, 0, canvas.height());
  Page page;
  page.width = canvas.width();
  page.height = height;
  // Copies whole rows from the top. The canvas's stride must equal the page's Stride(), with which
  // Page::Dot finds a row.
  page.bits.assign(canvas.data().begin(),
                   canvas.data().begin() + static_cast<std::ptrdiff_t>(
                                               canvas.stride() * static_cast<std::size_t>(height)));
  pages_.push_back(std::move(page));
}

std::string Excerpt(std::string_view bytes, std::size_t limit) {
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  out += '"';
  if (bytes.size() > limit) out += "...";
  // The length is also given for an uncut excerpt of more than 16 bytes: 20 bytes with a limit of
  // 40 appear in full, followed by " (20 bytes)".
  if (bytes.size() > limit || bytes.size() > 16)
    out += " (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

// A size of 0 asks for the default and is replaced at the end, once every check has passed. At 300
// dpi a receipt width of 0 becomes 300 * 576 / 203 = 851 dots, and an unset label becomes 1200 x
// 1800.
std::string CheckMedia(Media& media) {
  if (media.dpi != 203 && media.dpi != 300 && media.dpi != 600)
    return "the resolution must be 203, 300 or 600 dpi, not " + std::to_string(media.dpi);
  auto check = [](int value, const char* what) -> std::string {
    if (value < 0 || value > kMaxPageWidth * 8)
      return std::string("the ") + what + " must be 1 to " + std::to_string(kMaxPageWidth) +
             " dots, not " + std::to_string(value);
    return "";
  };
  if (auto e = check(media.receiptWidth, "receipt width"); !e.empty()) return e;
  if (auto e = check(media.labelWidth, "label width"); !e.empty()) return e;
  if (auto e = check(media.labelHeight, "label height"); !e.empty()) return e;
  // The check above lets sizes up to eight times kMaxPageWidth through; only the label height may
  // use that room.
  if (media.receiptWidth > kMaxPageWidth || media.labelWidth > kMaxPageWidth)
    return "a width must be at most " + std::to_string(kMaxPageWidth) + " dots";
  // 80 mm paper prints 72 mm: 576 dots at 203 dpi.
  if (media.receiptWidth == 0) media.receiptWidth = media.dpi == 203 ? 576 : media.dpi * 576 / 203;
  if (media.labelWidth == 0) media.labelWidth = media.dpi * 4;
  if (media.labelHeight == 0) media.labelHeight = media.dpi * 6;
  return "";
}

}  // namespace quintara::render
