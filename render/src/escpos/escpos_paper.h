// The receipt as it leaves the printer: standard mode prints line by line
// down a roll as wide as the paper, page mode composes an area in a buffer
// and prints it at once. Both take lines (characters and bit images side by
// side, bottoms aligned) and blocks (barcodes, symbols, raster images, each
// on its own, justified). A line being composed is one strip as wide as
// what of it can be seen, whatever is put on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/bitmap.h"
#include "core/session.h"

namespace quintara::render::escpos {

class Paper {
 public:
  Paper(Session& session, int width);

  // ---- The current line ----
  // Puts a drawn item at the line's position and moves on by `advance`
  // dots; an item that does not fit what is left of the line first prints
  // the line (the printer wraps).
  void AddToLine(const Bitmap& item, int advance, std::size_t offset);
  // An item of width x height dots that takes its place on the line with
  // nothing of it drawn: what could not be seen anyway.
  void AddSpaceToLine(int width, int height, int advance);
  bool LineEmpty() const { return !lineItems_; }
  // Nothing put on the current line can be seen: the roll has reached its
  // longest.
  bool LineOutOfSight() const { return !pageMode_ && y_ >= RollLimit(); }
  // Dots left on the current line.
  int LineRoom() const;
  void SetLinePosition(int x);  // from the left edge of the print area
  int linePosition() const { return lineX_; }

  // Prints the line and feeds max(line spacing, the tallest item) dots; an
  // empty line feeds the line spacing.
  void PrintLine();
  // Feeds `dots` after printing what the line holds (bottom-aligned, no
  // spacing of its own).
  void Feed(int dots);
  // A block of its own: the line is printed first, then `block` at the
  // justified position, and the paper moves past it.
  void Block(const Bitmap& block, std::size_t offset);
  // Raster rows straight from the job (no copy), justified like a block.
  void RasterBlock(const std::uint8_t* rows, std::size_t stride, int width, int height,
                   std::size_t offset);

  // ---- Settings that shape lines ----
  int justification = 0;  // 0 left, 1 centre, 2 right
  int leftMargin = 0;     // dots
  int areaWidth = 0;      // dots; 0 means up to the paper's edge
  int lineSpacing = 30;   // dots fed by a line

  // ---- Page mode ----
  void EnterPageMode();
  // Back to standard mode; page data is dropped unless printed first.
  void LeavePageMode();
  bool inPageMode() const { return pageMode_; }
  void SetPageArea(int x, int y, int width, int height, std::size_t offset);
  void SetPageDirection(int direction);
  // GS $: the vertical position (the bottom of the next line) in the area.
  void SetPageVertical(int y) { pageBaseline_ = y; }
  void PrintPage(std::size_t offset);  // ESC FF / FF
  void ClearPage();                    // CAN

  // ---- The roll ----
  // A cut, a label feed or the end of the job: what is printed becomes a page.
  void EndPage(std::size_t offset);
  bool Printed() const { return y_ > 0; }
  int width() const { return width_; }

 private:
  int AreaWidth() const;
  int RollLimit() const;
  // Where the roll is after moving on by `dots`, no further than its longest.
  int MovedDown(int dots) const;
  int JustifiedLeft(int width) const;
  // Makes room on the roll for rows up to `bottom`; false past the limit.
  bool Reserve(int bottom, std::size_t offset);
  // Places the line (its top at `top`) on the roll or the page.
  void PlaceItems(int top, int tallest);
  // Makes the line's strip at least as tall as an item of `height` rows
  // (the items so far stay on its bottom) and wide enough for what reaches
  // `right`, as far as it can be seen. Only drawn items make it grow.
  void GrowLine(int right, int height);
  void ClearLine();
  // Prints the line's items and moves on by `advance` dots.
  void EndLine(int tallest, int advance);
  void PlaceOnPage(const Bitmap& item, std::int64_t x, std::int64_t y);
  int LogicalPageWidth() const;

  Session& session_;
  int width_;
  Bitmap roll_;
  int y_ = 0;
  bool limitNoted_ = false;

  // The line: its drawn items side by side with their bottoms on the
  // strip's, the height of its tallest item (drawn or not) and the right
  // end of the widest.
  Bitmap line_;
  bool lineItems_ = false;
  int lineTallest_ = 0, lineWidth_ = 0;
  int lineX_ = 0;
  std::optional<int> lineJustification_;

  bool pageMode_ = false;
  int areaX_ = 0, areaY_ = 0, areaW_ = 0, areaH_ = 0;
  int direction_ = 0;
  Bitmap page_;                 // the page-mode buffer: empty until drawn on
  int pageHeight_ = 0;          // its rows
  bool pageUnprinted_ = false;  // drawn on since it was last printed
  int pageY_ = 0;
  std::optional<int> pageBaseline_;
};

}  // namespace quintara::render::escpos
