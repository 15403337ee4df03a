/*
 * Composes a receipt as bitmaps. Items gather in a strip for the current line, and EndLine places
 * that strip on the roll, or on a separate buffer while page mode is on; blocks first print any
 * pending line, then go to the same target. PrintPage copies the buffer onto the roll, and EndPage
 * hands the roll to the session and starts an empty one. The roll position is y_, while page mode
 * uses pageY_ or, once a vertical position is set, pageBaseline_.
 */
#include "escpos/escpos_paper.h"

#include <algorithm>

namespace quintara::render::escpos {
namespace {

// A page-mode position moved on by `dots`: far below the page it stays
// far below, without overflowing.
int MovedOn(int position, int dots) {
  return static_cast<int>(
      std::clamp<std::int64_t>(std::int64_t{position} + dots, -(1 << 30), 1 << 30));
}

}  // namespace

Paper::Paper(Session& session, int width) : session_(session), width_(width), roll_(width, 0) {}

int Paper::LogicalPageWidth() const {
  return direction_ % 2 == 0 ? areaW_ : areaH_;
}

// Standard mode caps the set width to what the margin leaves: on 576-dot paper with margin 100, a
// width of 500 gives 476 and 300 stays 300. Page mode ignores both settings.
int Paper::AreaWidth() const {
  if (pageMode_) return LogicalPageWidth();
  const int room = width_ - std::clamp(leftMargin, 0, width_);
  return areaWidth > 0 ? std::min(areaWidth, room) : room;
}

int Paper::LineRoom() const {
  return AreaWidth() - lineX_;
}

void Paper::SetLinePosition(int x) {
  lineX_ = std::clamp(x, 0, std::max(0, AreaWidth()));
}

// The justification saved with the line's first item wins over the current setting. With room 576
// and width 200, centre gives 188 and right 376; anything wider than the room starts at 0.
int Paper::JustifiedLeft(int width) const {
  const int room = AreaWidth();
  const int j = lineJustification_.value_or(justification);
  int left = 0;
  if (j == 1) left = (room - width) / 2;
  if (j == 2) left = room - width;
  left = std::max(left, 0);
  return (pageMode_ ? 0 : std::clamp(leftMargin, 0, width_)) + left;
}

// Stops at RollLimit, so y_ stays there once reached and LineOutOfSight turns true.
int Paper::MovedDown(int dots) const {
  return static_cast<int>(
      std::min<std::int64_t>(std::int64_t{y_} + std::max(dots, 0), RollLimit()));
}

int Paper::RollLimit() const {
  return static_cast<int>(std::min<std::int64_t>(kMaxPageHeight, kMaxPageDots / width_));
}

bool Paper::Reserve(int bottom, std::size_t offset) {
  const int limit = RollLimit();
  if (bottom > limit) {
    if (!limitNoted_) {
      session_.Note(offset, "receipt",
                    "longer than " + std::to_string(limit) + " dots: the rest is not drawn");
      limitNoted_ = true;
    }
    bottom = limit;
  }
  // A receipt past the job's last kept page is measured, not made.
  if (!session_.PageKept()) return false;
  // Doubling keeps a long receipt from resizing at each line: a 1000-row roll asked for 1030 rows
  // grows to 2000, or to the limit if that is less.
  if (bottom > roll_.height()) roll_.Resize(std::min(limit, std::max(bottom, roll_.height() * 2)));
  return true;
}

void Paper::GrowLine(int right, int height) {
  // Nothing right of the paper's width is ever seen, except on a page
  // turned a quarter, whose lines run down the page's height.
  const int seen = pageMode_ && direction_ % 2 == 1 ? std::max(width_, pageHeight_) : width_;
  const int wanted = std::clamp(right, 0, seen);
  if (height <= line_.height() && wanted <= line_.width()) return;
  const int tall = std::max(height, line_.height());
  const int width = std::max(line_.width(), std::min(seen, std::max(wanted, line_.width() * 2)));
  Bitmap grown(width, tall);
  // The old strip goes to the bottom of the taller one: 24 rows in a 48-row strip start at row 24,
  // so bottoms stay aligned.
  if (!line_.empty()) grown.Draw(line_, 0, tall - line_.height(), Put::kReplace);
  line_ = std::move(grown);
}

void Paper::AddToLine(const Bitmap& item, int advance, std::size_t offset) {
  (void)offset;
  // Must come first: it may wrap, which empties the strip and returns lineX_ to 0. The item's own
  // x is then lineX_ less the advance just added.
  AddSpaceToLine(item.width(), item.height(), advance);
  const int x = lineX_ - advance;
  GrowLine(x + item.width(), item.height());
  line_.Draw(item, x, line_.height() - item.height());
}

void Paper::AddSpaceToLine(int width, int height, int advance) {
  // Only a line that holds items wraps, so an item wider than the whole area stays on an empty
  // line instead of feeding blank ones.
  if (lineItems_ && lineX_ + width > AreaWidth()) PrintLine();
  // Fixed by the first item; a change of justification in mid-line takes effect on the next line.
  if (!lineItems_) lineJustification_ = justification;
  lineTallest_ = std::max(lineTallest_, height);
  lineWidth_ = std::max(lineWidth_, lineX_ + width);
  lineItems_ = true;
  lineX_ += advance;
}

void Paper::PlaceOnPage(const Bitmap& item, std::int64_t x, std::int64_t y) {
  const std::int64_t iw = item.width(), ih = item.height();
  pageUnprinted_ = true;
  if (page_.empty())
    page_ = Bitmap(width_, pageHeight_);
  else if (page_.height() < pageHeight_)
    page_.Resize(pageHeight_);
  // x and y run in the turned direction, within the area. For a 576 x 1152 area at 0,0, a 100 x 24
  // item at 0,0 lands at 0,1052 in direction 1, 476,1128 in direction 2 and 552,0 in direction 3.
  switch (direction_) {
    case 1: DrawTurnedAt(page_, item, 3, areaX_ + y, areaY_ + areaH_ - x - iw); break;
    case 2: DrawTurnedAt(page_, item, 2, areaX_ + areaW_ - x - iw, areaY_ + areaH_ - y - ih); break;
    case 3: DrawTurnedAt(page_, item, 1, areaX_ + areaW_ - y - ih, areaY_ + x); break;
    default: page_.DrawPart(item, {0, 0, iw, ih}, areaX_ + x, areaY_ + y); break;
  }
}

void Paper::ClearLine() {
  line_ = Bitmap();
  lineItems_ = false;
  lineTallest_ = lineWidth_ = 0;
  lineX_ = 0;
  lineJustification_.reset();
}

void Paper::PlaceItems(int top, int tallest) {
  // The strip holds the drawn items, bottoms on its own: it stands on the
  // line's bottom.
  const int left = JustifiedLeft(lineWidth_);
  // Undrawn items count in `tallest` but not in the strip: with top 100, tallest 48 and a 24-row
  // strip, the strip starts at 124.
  const int stripTop = top + tallest - line_.height();
  if (pageMode_)
    PlaceOnPage(line_, left, stripTop);
  else
    roll_.Draw(line_, left, stripTop);
  ClearLine();
}

void Paper::PrintLine() {
  const int tallest = lineTallest_;
  EndLine(tallest, std::max(lineSpacing, tallest));
}

void Paper::Feed(int dots) {
  dots = std::clamp(dots, 0, kMaxPageHeight);
  const int tallest = lineTallest_;
  // With items the feed is at least the line's height, so Feed(0) flushes a line without the next
  // one overlapping it.
  EndLine(tallest, !lineItems_ ? dots : std::max(dots, tallest));
}

void Paper::EndLine(int tallest, int advance) {
  if (pageMode_) {
    // A set baseline is the line's bottom: baseline 200 and tallest 24 give top 176.
    const int top = pageBaseline_ ? *pageBaseline_ - tallest : pageY_;
    if (lineItems_) PlaceItems(top, tallest);
    if (pageBaseline_)
      *pageBaseline_ = MovedOn(*pageBaseline_, advance);
    else
      pageY_ = MovedOn(top, advance);
    return;
  }
  Reserve(y_ + advance, 0);
  if (lineItems_) PlaceItems(y_, tallest);
  y_ = MovedDown(advance);
}

void Paper::Block(const Bitmap& block, std::size_t offset) {
  if (lineItems_) Feed(0);
  if (pageMode_) {
    const int top = pageBaseline_ ? *pageBaseline_ - block.height() : pageY_;
    // After a flush lineX_ is 0, so it shifts the block only when a position was set on an empty
    // line.
    PlaceOnPage(block, JustifiedLeft(block.width()) + lineX_, top);
    if (pageBaseline_)
      *pageBaseline_ = MovedOn(*pageBaseline_, block.height());
    else
      pageY_ = MovedOn(top, block.height());
    return;
  }
  Reserve(y_ + block.height(), offset);
  roll_.Draw(block, JustifiedLeft(block.width()), y_);
  y_ = MovedDown(block.height());
}

void Paper::RasterBlock(const std::uint8_t* rows, std::size_t stride, int width, int height,
                        std::size_t offset) {
  if (pageMode_) {
    Bitmap block(width, height);
    block.DrawRows(rows, stride, width, height, 0, 0, Put::kReplace);
    Block(block, offset);
    return;
  }
  if (lineItems_) Feed(0);
  Reserve(y_ + height, offset);
  roll_.DrawRows(rows, stride, width, height, JustifiedLeft(width), y_);
  y_ = MovedDown(height);
}

void Paper::EnterPageMode() {
  if (pageMode_) return;
  // Must run before pageMode_ is set, or the pending line would land on the page instead of the
  // roll.
  if (lineItems_) Feed(0);
  pageMode_ = true;
  // SetPageArea keeps the width at 1 or more, so 0 means no area was set. The area and direction
  // outlive page mode and apply again on the next entry.
  if (areaW_ == 0) {
    // Without ESC W the area is the paper's width and twice as long.
    areaX_ = areaY_ = 0;
    areaW_ = width_;
    areaH_ = width_ * 2;
  }
  // The buffer is made when it is first drawn on; rows past the longest
  // receipt would never be printed.
  pageHeight_ = std::min(areaY_ + areaH_, RollLimit());
  page_ = Bitmap();
  pageUnprinted_ = false;
  pageY_ = 0;
  pageBaseline_.reset();
}

void Paper::LeavePageMode() {
  pageMode_ = false;
  ClearLine();
  page_ = Bitmap();
  pageHeight_ = 0;
}

void Paper::SetPageArea(int x, int y, int width, int height, std::size_t offset) {
  const int limit = static_cast<int>(std::min<std::int64_t>(kMaxPageHeight, kMaxPageDots / width_));
  areaX_ = std::clamp(x, 0, width_ - 1);
  // Bounded by the x just clamped: on 576-dot paper, x 500 and width 200 leave 76, and the
  // difference is noted below.
  areaW_ = std::clamp(width, 1, width_ - areaX_);
  areaY_ = std::clamp(y, 0, limit - 1);
  areaH_ = std::clamp(height, 1, limit - areaY_);
  if (width != areaW_ || height != areaH_ || x != areaX_ || y != areaY_)
    session_.Note(offset, "ESC W", "print area cut to the paper");
  if (pageMode_) {
    // Rows past the new area go; new ones are added blank when drawn on.
    pageHeight_ = std::min(areaY_ + areaH_, RollLimit());
    if (page_.height() > pageHeight_) page_.Resize(pageHeight_);
  }
}

void Paper::SetPageDirection(int direction) {
  // Takes binary and ASCII digits alike: 1 and '1' (49) both give 1.
  direction_ = direction & 3;
}

void Paper::PrintPage(std::size_t offset) {
  if (!pageMode_) return;
  if (lineItems_) Feed(0);
  Reserve(y_ + pageHeight_, offset);
  // Past the page's budget what the page-mode page holds is still printed
  // once: it is the page so far.
  if (session_.MayDraw(offset, "FF") || pageUnprinted_) roll_.Draw(page_, 0, y_);
  pageUnprinted_ = false;
  // Moves by the full page height even if nothing was drawn. The buffer is kept, so the same page
  // can be printed again.
  y_ = MovedDown(pageHeight_);
}

void Paper::ClearPage() {
  ClearLine();
  page_ = Bitmap();
  pageUnprinted_ = false;
  pageY_ = 0;
  pageBaseline_.reset();
}

void Paper::EndPage(std::size_t offset) {
  if (lineItems_) Feed(0);
  // An untouched roll makes no page, so a second cut in a row adds none. y_ is passed because the
  // roll may have spare rows below it.
  if (y_ > 0) session_.EmitPage(roll_, y_, offset);
  roll_ = Bitmap(width_, 0);
  y_ = 0;
  limitNoted_ = false;
}

}  // namespace quintara::render::escpos
