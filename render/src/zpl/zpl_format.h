// A ZPL label format being read: the settings that last between fields
// (label home, shift, top, default font, orientation and module width,
// reverse printing), the field being composed between its origin and its
// end, and the label's page (its size, canvas, printing and code page).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/bitmap.h"
#include "core/label_page.h"
#include "core/session.h"

namespace quintara::render::zpl {

using Args = std::vector<std::string_view>;

enum class FieldKind {
  kNone,
  kText,
  kBarcode,
  kBox,
  kCircle,
  kEllipse,
  kDiagonal,
  kSymbol,
  kGraphic
};

struct Field {
  std::size_t offset = 0;  // where the field's first command starts
  int x = 0, y = 0;
  bool baseline = false;  // ^FT: the origin is the text's baseline (a barcode's bottom)
  bool reverse = false;   // ^FR
  FieldKind kind = FieldKind::kNone;
  // Text: the font (from ^A, or the ^CF default), orientation and size.
  std::string font;      // "0", "A".."Z", or a font file name (drawn scalable)
  char orientation = 0;  // 0: the ^FW default
  int height = 0, width = 0;
  // ^FB and ^TB blocks; the indent is that of every line but the first.
  int blockWidth = 0, blockLines = 1, blockSpacing = 0, blockHeight = 0, blockIndent = 0;
  char blockJustify = 'L';
  bool block = false;
  // The symbol command and its arguments (^BC..., ^GB..., ^GS...).
  std::string command;
  std::vector<std::string> args;
  // ^FD data, hex escapes already decoded.
  std::string data;
  bool hasData = false;
  std::shared_ptr<const Bitmap> graphic;  // ^GF, ^XG, ^IM (a stored one is shared, not copied)
  int magnifyX = 1, magnifyY = 1;
  int number = -1;  // ^FN: the field a recalling format fills

  // The field holds something to draw: data, a graphic or a shape. Only
  // such a field is ended by the next field's origin; one that so far holds
  // settings alone (^A, ^FR, a barcode command before its ^FO) keeps them
  // for the origin that follows.
  bool HasContent() const {
    return hasData || number >= 0 ||
           (kind != FieldKind::kNone && kind != FieldKind::kText && kind != FieldKind::kBarcode);
  }
};

class Format {
 public:
  explicit Format(Session& session);

  // Settings that last from format to format.
  int homeX = 0, homeY = 0, shift = 0, top = 0;
  bool reversePrint = false;
  std::string defaultFont = "A";
  int defaultHeight = 9, defaultWidth = 5;
  char defaultOrientation = 'N';
  int moduleWidth = 2, barHeight = 10;
  double ratio = 3.0;
  std::map<char, std::string> fontAliases;                        // ^CW
  std::map<std::string, std::shared_ptr<const Bitmap>> graphics;  // ~DG, stored images
  // ^PW and ^LL size it, ^PO turns it upside down, ^PM mirrors it, ^CI
  // sets its code page (PC850 while none is).
  LabelPage page;

  void Start(std::size_t offset);  // ^XA
  // ^XZ: the label is printed (unless not `print`: a stored format prints
  // nothing), once for each copy.
  void End(std::size_t offset, bool print = true);
  // ^PQ: the format's copies, each a page (1 for each format until set).
  std::int64_t copies = 1;
  // End of the job; `cutShort` when it ended inside a command: an open
  // format is then drawn as far as it goes.
  void Finish(std::size_t offset, bool cutShort);
  bool inFormat() const { return inFormat_; }

  Field field;
  // ^FS, or the next ^FO / ^FT or ^XZ when the field has no ^FS (an image
  // field often has none): draws the field and starts a new one.
  void FinishField();
  // The same for a field begun and not yet ended.
  void FinishOpenField() {
    if (field.kind != FieldKind::kNone || field.hasData || field.number >= 0) FinishField();
  }

  // A format that recalls a stored one keeps the data of its ^FN fields
  // (`keepFilled`) for the stored format's fields of the same number, which
  // take it while that format is read again (`filling`).
  bool keepFilled = false, filling = false;
  std::map<int, std::string> filled;

 private:
  // The field's origin on the label: ^LH adds, ^LS shifts left, ^LT moves
  // down.
  int OriginX() const { return homeX + field.x - shift; }
  int OriginY() const { return homeY + field.y + top; }
  render::Put FieldPut() const;   // reversed fields flip what is under them
  std::string FieldName() const;  // for notes: "^GB", "^FD", ...
  // Puts the drawn field turned by `turns`: its turned top-left at the
  // origin (^FO), or, by baseline (^FT), its dot (anchorX, anchorY).
  void Put(const Bitmap& drawn, int turns, int anchorX, int anchorY, bool byBaseline);
  // The same for a field of width x height dots painted (see DrawSeen)
  // only where it lands on the label.
  template <class Paint>
  void PutSeen(std::int64_t width, std::int64_t height, int turns, std::int64_t anchorX,
               std::int64_t anchorY, bool byBaseline, Paint&& paint) {
    if (byBaseline)
      return page.PlaceSeen(field.offset, width, height, turns, anchorX, anchorY, OriginX(),
                            OriginY(), FieldPut(), paint);
    DrawSeen(page.DrawOn(field.offset), width, height, turns, OriginX(), OriginY(), FieldPut(),
             paint);
  }
  void DrawText();
  void DrawBarcodeField();
  void DrawShape();
  void DrawGraphic();
  int Turns(char orientation) const;

  Session& session_;
  bool inFormat_ = false;
};

// A symbol's one-letter flag (upper case) and number parameters, the
// fallback where the command leaves one out.
char FlagArg(const std::vector<std::string>& args, std::size_t i, char fallback);
int IntArg(const std::vector<std::string>& args, std::size_t i, int fallback);

// ^GF and ~DG data: ASCII hex (with the ZPL run-length letters, ',' '!' and
// ':'), :B64: and :Z64: forms, or raw binary, into rows of `bytesPerRow`.
// At most `maxRows` rows are kept; `note` says what was wrong, if anything.
Bitmap DecodeGraphic(char format, std::string_view data, int bytesPerRow, long totalBytes,
                     int maxRows, std::string& note);

}  // namespace quintara::render::zpl
