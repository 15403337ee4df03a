// A TSPL label being composed: its size and reference point, the image
// buffer that CLS clears and PRINT prints, and the drawing commands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/bitmap.h"
#include "core/label_page.h"
#include "core/session.h"
#include "tspl/tspl_files.h"

namespace quintara::render::tspl {

using Args = std::vector<std::string_view>;

// A quoted content argument as it reads, \["] standing for a double quote.
std::string Content(std::string_view arg);

class Label {
 public:
  explicit Label(Session& session);

  void Size(int width, int height, std::size_t offset);
  void Clear(std::size_t offset);  // CLS
  // PRINT m,n: n copies of each of m sets, each a page of the buffer as it
  // is (the sets differ only in counters, which are not drawn).
  void Print(std::size_t offset, std::int64_t copies);
  // End of the job; `cutShort` when it ended inside a command: a drawn
  // label is then printed as far as it goes.
  void Finish(std::size_t offset, bool cutShort);

  int referenceX = 0, referenceY = 0, shiftY = 0;
  Files files;  // downloaded in the job so far
  // The image buffer; its mirror flag and code page (empty: UTF-8 when
  // valid, else PC850) are DIRECTION's and CODEPAGE's.
  LabelPage& page() { return page_; }

  // Before a drawing command: false when the page's budget is spent (the
  // label still prints what it has).
  bool MayDraw(std::size_t offset, std::string_view command);

  // Each takes the command's arguments after its name; false when they do
  // not make a command (the caller notes it).
  bool Bar(const Args& a);
  bool Box(const Args& a);
  bool Circle(const Args& a);
  bool Ellipse(const Args& a);
  bool Diagonal(const Args& a);
  bool Area(const Args& a, Ink ink);  // REVERSE, ERASE
  bool Text(const Args& a, std::size_t offset);
  bool Block(const Args& a, std::size_t offset);
  // BITMAP head (x, y, bytes per row, rows, mode) and its raster.
  void Raster(int x, int y, int bytesPerRow, int rows, int mode, const std::uint8_t* data);
  bool Barcode(const Args& a, std::size_t offset);
  bool QrCode(const Args& a, std::size_t offset);
  bool Pdf417(const Args& a, std::size_t offset);
  bool DataMatrix(const Args& a, std::size_t offset);
  bool Aztec(const Args& a, std::size_t offset);
  bool MaxiCode(const Args& a, std::size_t offset);
  bool DataBar(const Args& a, std::size_t offset);

 private:
  int X(std::string_view v) const;
  int Y(std::string_view v) const;

  Session& session_;
  LabelPage page_;
};

}  // namespace quintara::render::tspl
