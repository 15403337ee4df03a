// The page a label language composes before it prints it, shared by the
// TSPL, CPCL and ZPL interpreters: the canvas (made on the first draw, in
// the label's size or the media's), whether anything was drawn or refused,
// printing it (mirrored or upside down as set), the end of a job that
// stops before its print command, fields turned by quarter turns about an
// anchor, the page's drawing budget, and the text of fields in the job's
// code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/bitmap.h"
#include "core/session.h"

namespace quintara::render {

class LabelPage {
 public:
  // `defaultCodePage` decodes text while the job sets none; `utf8Selection`
  // is the command that selects UTF-8, named in the note about UTF-8 text
  // read in another code page.
  LabelPage(Session& session, std::string_view defaultCodePage, std::string_view utf8Selection);

  // ---- Size ----
  // The size of the canvas made next, in dots; 0 or less takes the media's.
  // A canvas already made keeps its size.
  void SetSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // Settles the size of the next canvas now, noting at `offset` when it is
  // cut to the page limits, and starts a blank, undrawn page (it is made
  // when first drawn on or printed).
  void Clear(std::size_t offset);
  // Drops the canvas and any settled size: the next one is made afresh in
  // the size then set. The page is undrawn.
  void Drop();

  // ---- Drawing ----
  // The canvas, made (in the size set) when there is none yet; a cut size
  // is noted at `offset`.
  Bitmap& Canvas(std::size_t offset);
  bool hasCanvas() const { return !canvas_.empty(); }
  // The canvas, with the page marked drawn.
  Bitmap& DrawOn(std::size_t offset) {
    drawn_ = true;
    return Canvas(offset);
  }
  // Something was drawn on the page, or refused by its budget: either way a
  // label that ends here has something to print.
  bool drawn() const { return drawn_; }
  void MarkDrawn() { drawn_ = true; }
  // Before a drawing command: false when the page's budget is spent or no
  // more pages are kept (Session::MayDraw); the page then counts as drawn.
  bool MayDraw(std::size_t offset, std::string_view command);

  // Quarter turns clockwise of a rotation of 0, 90, 180 or 270 degrees
  // (any other: none).
  static int Turns(int degrees) {
    return degrees == 90 ? 1 : degrees == 180 ? 2 : degrees == 270 ? 3 : 0;
  }
  // Puts a drawn field turned clockwise by `quarterTurns` so that its dot
  // (anchorX, anchorY) lands on (x, y), and marks the page drawn.
  void Place(std::size_t offset, const Bitmap& field, int quarterTurns, int anchorX, int anchorY,
             int x, int y, Put put = Put::kOr);
  // The same for a field of width x height dots painted by `paint` (see
  // DrawSeen) only where it lands on the page.
  template <class Paint>
  void PlaceSeen(std::size_t offset, std::int64_t width, std::int64_t height, int quarterTurns,
                 std::int64_t anchorX, std::int64_t anchorY, std::int64_t x, std::int64_t y,
                 Put put, Paint&& paint) {
    std::int64_t left, top;
    TurnedOrigin(width, height, quarterTurns, anchorX, anchorY, x, y, left, top);
    DrawSeen(DrawOn(offset), width, height, quarterTurns, left, top, put, paint);
  }

  // ---- Printing ----
  // How the page is printed: mirrored left to right, turned a half turn
  // (before mirroring).
  bool mirror = false, upsideDown = false;
  // The page as it stands becomes a page of the render (made blank when
  // nothing was drawn); beyond the kept pages it is only counted. The
  // canvas stays; the page is undrawn.
  void Print(std::size_t offset);
  // The same, once for each of `copies` copies (1 when fewer are asked
  // for), at most kMaxCopies; the command that asked for more is noted
  // with the count it asked for.
  void PrintCopies(std::size_t offset, std::int64_t copies, std::string_view command);
  static constexpr int kMaxCopies = 100;

  // What the end of a job notes about a label still open.
  struct EndNotes {
    std::string_view cutShort;   // the job ended inside a command
    std::string_view unprinted;  // the job ended before the print command
  };
  // At the end of the job, when a label is `open`: noted (as "end of job");
  // when the job was `cutShort`, `print()` prints it as far as it goes.
  template <class PrintIt>
  void Finish(std::size_t offset, bool open, bool cutShort, const EndNotes& notes,
              PrintIt&& print) {
    if (!open) return;
    session_.Note(offset, "end of job", std::string(cutShort ? notes.cutShort : notes.unprinted));
    if (cutShort) print();
  }

  // ---- Text ----
  // The code page text is read in; empty: the language's default.
  std::string codePage;
  // The text of the command at `offset` in that code page. Text that only
  // makes sense as UTF-8 while UTF-8 is not selected is drawn as the
  // printer would print it, and noted (once a job).
  std::u32string Decode(std::string_view bytes, std::size_t offset);

 private:
  Session& session_;
  std::string fallback_, utf8Selection_;
  bool utf8Noted_ = false;
  int width_, height_;
  Bitmap canvas_;
  std::optional<std::pair<int, int>> settled_;  // the size Clear gave the canvas to come
  bool drawn_ = false;
};

}  // namespace quintara::render
