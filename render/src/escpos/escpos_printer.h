// The state of an ESC/POS printer while a job is read: character settings,
// barcode and symbol settings, stored images and user-defined characters,
// and the paper. The command handlers (escpos_*_commands.cpp) call into it;
// text, images and symbols are drawn by the parts in escpos_text.cpp,
// escpos_images.cpp and escpos_symbols.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/bitmap.h"
#include "core/session.h"
#include "core/symbols.h"
#include "escpos/escpos_lexer.h"
#include "escpos/escpos_paper.h"

namespace quintara::render::escpos {

// A symbol stored in the printer and printed from there, as often as the
// job asks: encoded once for each thing stored.
class StoredSymbol {
 public:
  std::string Encode(const SymbolSpec& wanted, Modules& modules);

 private:
  bool encoded_ = false;
  SymbolSpec spec_;
  Modules modules_;
  std::string error_;
};

struct Printer {
  Printer(Session& session, int width);
  void Initialize();  // ESC @: every setting back to its default

  Session& session;
  Paper paper;

  // ---- Characters ----
  int font = 0;                         // 0 font A, 1 font B
  int widthTimes = 1, heightTimes = 1;  // GS ! and ESC ! magnification
  bool bold = false;
  int underline = 0;            // 0 none, 1 or 2 dots
  bool reverse = false;         // GS B: white on black
  bool upsideDown = false;      // ESC {
  bool turned = false;          // ESC V: each character turned 90 degrees clockwise
  int rightSpacing = 0;         // ESC SP, motion units
  int codeTable = 0;            // ESC t
  double unitX = 1, unitY = 1;  // dots in a horizontal and a vertical motion unit (GS P)
  std::vector<int> tabs;        // tab stops in characters of the current cell (ESC D)
  bool userCharacters = false;  // ESC % / US ESC %
  // User-defined characters per font and code: column-major patterns.
  std::map<std::pair<int, int>, Bitmap> userGlyphs;

  int CellWidth() const;  // of the current font, unmagnified
  int CellHeight() const;
  // Prints text bytes in the current settings.
  void Text(Bytes text, std::size_t offset);
  void Tab(std::size_t offset);
  // `data` holds a whole definition (UserCharactersLength, escpos_lexer.h).
  void DefineUserCharacters(Bytes data, std::size_t offset);

  // ---- Bit images ----
  // Column bit image (ESC *): m 0, 1, 32 or 33.
  void ColumnImage(int mode, int columns, Bytes data, std::size_t offset);
  // Raster image (GS v 0) with its scaling mode.
  void Raster(int mode, int bytesPerRow, int rows, Bytes data, std::size_t offset);
  // A picture stored in columns of whole bytes (FS q, GS *), xBytes * 8 wide.
  static Bitmap ColumnPicture(int xBytes, int yBytes, Bytes data);
  void PrintPicture(const Bitmap& picture, int mode, std::size_t offset);
  std::map<int, Bitmap> nvImages;                    // FS q, numbered from 1
  Bitmap downloaded;                                 // GS *
  Bitmap graphicsBuffer;                             // GS ( L fn 112
  std::map<std::pair<int, int>, Bitmap> nvGraphics;  // GS ( L fn 67, by key

  // ---- Barcodes and 2D symbols ----
  int barWidth = 3, barHeight = 162, hriPosition = 0, hriFont = 0;
  void Barcode(int type, Bytes data, std::size_t offset);
  int qrModel = 2, qrModule = 3, qrLevel = 0;  // level 0-3: L M Q H
  std::string qrData;
  bool qrStored = false;
  int pdfColumns = 0, pdfRows = 0, pdfModule = 3, pdfRowHeight = 3, pdfLevel = -1, pdfOptions = 0;
  std::string pdfData;
  bool pdfStored = false;
  void PrintQr(std::size_t offset);
  void PrintPdf417(std::size_t offset);
  StoredSymbol storedQr, storedPdf417;
};

}  // namespace quintara::render::escpos
