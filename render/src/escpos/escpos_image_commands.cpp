// The image commands: column and raster bit images, downloaded and NV
// images, and the graphics functions (GS ( L and GS 8 L).
#include <map>

#include "escpos/escpos_command_table.h"

namespace quintara::render::escpos {
namespace {

using namespace keys;

std::string ColumnImage(Context& c, const Piece& command) {
  // The column count is the word at bytes 3 and 4, after the mode at byte 2, so the image data
  // starts at byte 5.
  const int columns = command.Word(3);
  c.printer.ColumnImage(command.B(2), columns, command.bytes.subspan(5), command.offset);
  return Num("bit image mode", command.B(2)) + ", " + Num("columns", columns);
}

std::string DefineDownloaded(Context& c, const Piece& command) {
  // The two size bytes count groups of eight dots across and down. The new picture replaces the
  // one stored before, and nothing is printed until GS / asks for it.
  c.printer.downloaded =
      Printer::ColumnPicture(command.B(2), command.B(3), command.bytes.subspan(4));
  return "define downloaded bit image";
}

std::string PrintDownloaded(Context& c, const Piece& command) {
  Printer& p = c.printer;
  // Printing before any definition leaves a note and draws nothing, but the command is still
  // listed.
  if (p.downloaded.empty())
    c.session.Note(command.offset, CodeName(kGs, '/'),
                   "no downloaded bit image defined in this job");
  else
    p.PrintPicture(p.downloaded, command.B(2), command.offset);
  return "print downloaded bit image";
}

// GS v 0 m xL xH yL yH: cut short, the rows that arrived are drawn.
std::string Raster(Context& c, const Piece& command) {
  const int mode = command.B(3), bytesPerRow = command.Word(4), rows = command.Word(6);
  if (command.frame == Piece::Frame::kCut) {
    // Only complete rows are used: with 48 bytes per row and 500 bytes in all, 492 follow the
    // head, which makes 10 rows and drops the last 12 bytes. The test for a width above 0 also
    // prevents a division by zero.
    const int whole =
        bytesPerRow > 0 ? static_cast<int>((command.bytes.size() - 8) / bytesPerRow) : 0;
    if (whole > 0)
      c.printer.Raster(mode, bytesPerRow, whole, command.From(8, std::size_t(whole) * bytesPerRow),
                       command.offset);
    return {};
  }
  // An image without width or height is listed but not passed to the printer.
  if (bytesPerRow > 0 && rows > 0)
    c.printer.Raster(mode, bytesPerRow, rows, command.bytes.subspan(8), command.offset);
  return "raster " + std::to_string(bytesPerRow * 8) + " x " + std::to_string(rows) +
         Num(", mode", mode);
}

// The graphics functions after m fn (GS ( L pL pH m fn ..., GS 8 L p1-p4 m fn ...).
void Graphics(Context& c, Bytes args, std::size_t offset, const std::string& name) {
  Printer& p = c.printer;
  Session& session = c.session;
  // Without both m and fn there is no function to choose, so the command ends here without a note.
  if (args.size() < 2) return;
  const int fn = args[1];
  // `head` is the index in args where the image fields begin, 2 for function 112. `ok` reports
  // success separately, so that the caller can note a failure before it stores anything.
  auto raster = [&](std::size_t head, bool& ok) {
    // a bx by c xL xH yL yH data, after m fn (kc1 kc2 in the stored forms).
    ok = false;
    if (args.size() < head + 8) return Bitmap();
    const int width = args[head + 4] | (args[head + 5] << 8);
    const int height = args[head + 6] | (args[head + 7] << 8);
    // Rows are padded to whole bytes: a width of 100 dots takes 13 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) + 7) / 8;
    const Bytes data = args.subspan(head + 8);
    // The size is checked against the data before the bitmap is made, so DrawRows does not read
    // past the end of the command.
    if (width == 0 || height == 0 || data.size() < stride * static_cast<std::size_t>(height))
      return Bitmap();
    Bitmap image(width, height);
    image.DrawRows(data.data(), stride, width, height, 0, 0, Put::kReplace);
    ok = true;
    // The scale is applied when the image is stored, so printing it later needs no factors. Any
    // value other than 2 counts as 1.
    return Scale(image, args[head + 1] == 2 ? 2 : 1, args[head + 2] == 2 ? 2 : 1);
  };
  bool ok = false;
  switch (fn) {
    case 112: {
      Bitmap image = raster(2, ok);
      if (!ok) return session.Note(offset, name, "graphics data shorter than its size");
      // This only fills the buffer, replacing what it held; the image reaches the paper through
      // function 2 or 50.
      p.graphicsBuffer = std::move(image);
      return;
    }
    case 50:
    case 2:
      // The buffer is not emptied by printing, so asking again prints the same image again.
      if (p.graphicsBuffer.empty())
        return session.Note(offset, name, "no graphics stored in this job");
      if (session.MayDraw(offset, name)) p.paper.Block(p.graphicsBuffer, offset);
      return;
    case 67:
    case 83: {
      if (args.size() < 5) return;
      Bitmap image = raster(4, ok);
      if (!ok) return session.Note(offset, name, "graphics data shorter than its size");
      // Stored under its two key bytes; a later definition with the same pair replaces this one.
      p.nvGraphics[{args[3], args[4]}] = std::move(image);
      return;
    }
    case 69:
    case 85: {
      if (args.size() < 4) return;
      // The two key bytes must match those of an earlier definition in this job. Graphics that
      // exist only in a real printer's memory cannot be drawn, which the note below reports.
      auto found = p.nvGraphics.find({args[2], args[3]});
      if (found == p.nvGraphics.end())
        return session.Note(offset, name, "graphics not defined in this job");
      if (session.MayDraw(offset, name)) p.paper.Block(found->second, offset);
      return;
    }
    // Other functions draw nothing and leave no note.
    default: return;
  }
}

std::string ShortGraphics(Context& c, const Piece& command) {
  // Five bytes precede m: GS ( L and a two-byte length. The GS 8 L form has a four-byte length, so
  // its handler skips seven.
  const Bytes args = command.bytes.subspan(5);
  Graphics(c, args, command.offset, "GS ( L");
  return args.size() >= 2 ? Num("graphics function", args[1]) : "";
}

std::string LongGraphics(Context& c, const Piece& command) {
  Graphics(c, command.bytes.subspan(7), command.offset, "GS 8 L");
  return "graphics";
}

std::string PrintNvImage(Context& c, const Piece& command) {
  const int n = command.B(2), mode = command.B(3);
  // Looked up by the number that FS q gave the image, counting from 1, so image 0 is never found.
  auto found = c.printer.nvImages.find(n);
  if (found == c.printer.nvImages.end())
    c.session.Note(command.offset, CodeName(kFs, 'p'),
                   "NV image " + std::to_string(n) + " not defined in this job");
  else
    c.printer.PrintPicture(found->second, mode, command.offset);
  return Num("print NV image", n) + Num(", mode", mode);
}

std::string DefineNvImages(Context& c, const Piece& command) {
  const int count = command.B(2);
  std::size_t at = 3;
  // The images are gathered in a map of their own and put in place only after the loop. A count of
  // 0 therefore leaves no images stored.
  std::map<int, Bitmap> images;
  for (int i = 1; i <= count; ++i) {
    const int xBytes = command.Word(at), yBytes = command.Word(at + 2);
    // Each image has xBytes * 8 columns of yBytes bytes. A size of 2 by 3 is 16 columns of 3
    // bytes, 48 in all, and with its 4 size bytes the next image begins 52 bytes further on.
    const std::size_t size = std::size_t(xBytes) * std::size_t(yBytes) * 8;
    images[i] = Printer::ColumnPicture(xBytes, yBytes, command.From(at + 4, size));
    at += 4 + size;
  }
  // A definition replaces every stored image.
  c.printer.nvImages = std::move(images);
  return Num("define NV images", count);
}

// clang-format off
const CommandRow kRows[] = {
    {E('*'), nullptr, Kind::kDraws, ColumnImage},
    {G('*'), nullptr, Kind::kSetting, DefineDownloaded},
    {G('/'), nullptr, Kind::kDraws, PrintDownloaded},
    {G('v', '0'), "GS v 0", Kind::kDraws, Raster, "", nullptr, true},
    {G('(', 'L'), "GS ( L", Kind::kDraws, ShortGraphics},
    {G('8', 'L'), "GS 8 L", Kind::kDraws, LongGraphics},
    {F('p'), nullptr, Kind::kDraws, PrintNvImage},
    {F('q'), nullptr, Kind::kSetting, DefineNvImages},
};
// clang-format on

}  // namespace

std::span<const CommandRow> ImageCommands() {
  return kRows;
}

}  // namespace quintara::render::escpos
