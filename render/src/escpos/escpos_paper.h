// The receipt as it leaves the printer: standard mode prints line by line
// down a roll as wide as the paper, page mode composes an area in a buffer
// and prints it at once. Both take lines (characters and bit images side by
// side, bottoms aligned) and blocks (barcodes, symbols, raster images, each
// on its own, justified).
#pragma once

#include <cstddef>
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
  void AddToLine(Bitmap item, int advance, std::size_t offset);
  bool LineEmpty() const { return items_.empty(); }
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
  struct Item {
    Bitmap bitmap;
    int x;
  };
  int AreaWidth() const;
  int JustifiedLeft(int width) const;
  // Makes room on the roll for rows up to `bottom`; false past the limit.
  bool Reserve(int bottom, std::size_t offset);
  // Places a line's items (bottoms at `baseline`) on the roll or the page.
  void PlaceItems(int top, int tallest);
  // Prints the line's items and moves on by `advance` dots.
  void EndLine(int tallest, int advance);
  void PlaceOnPage(const Bitmap& item, int x, int y);
  int LogicalPageWidth() const;

  Session& session_;
  int width_;
  Bitmap roll_;
  int y_ = 0;
  bool limitNoted_ = false;

  std::vector<Item> items_;
  int lineX_ = 0;
  std::optional<int> lineJustification_;

  bool pageMode_ = false;
  int areaX_ = 0, areaY_ = 0, areaW_ = 0, areaH_ = 0;
  int direction_ = 0;
  Bitmap page_;
  int pageY_ = 0;
  std::optional<int> pageBaseline_;
};

}  // namespace quintara::render::escpos
