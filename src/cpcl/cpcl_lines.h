// CPCL command lines as pure functions of their arguments: no I/O, so every
// line can be checked without a port. A builder that checks a range gives no
// line for an argument outside it. Lines carrying caller text are as long as
// that text makes them: nothing is ever cut.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quintara::cpcl {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kAbortLine = "ABORT\r\n";
inline constexpr std::string_view kPrintLine = "PRINT\r\n";
inline constexpr std::string_view kFormLine = "FORM\r\n";
// Closes a QR block after its data.
inline constexpr std::string_view kQrEnd = "\r\nENDQR\r\n";

inline constexpr int kMaxMagnification = 16;
inline constexpr int kMaxContrast = 3;

// "! offset 200 200 height quantity": the label header at 200 x 200 dpi.
std::string LabelLine(int offset, int height, int quantity);
// LEFT, CENTER or RIGHT for 0-2.
std::optional<std::string> AlignLine(int alignment);

// The head of a text command, up to and including the space before the text:
// "T90 4 0 30 40 " for rotation 1 (0-3), font "4", size 0, x 30, y 40.
std::optional<std::string> TextHead(int rotation, const char* font, int size, int x, int y);
// The barcode line up to the space before its data: "BARCODE 128 1 1 50 10 20 "
// (VBARCODE when vertical is 1); vertical 0-1, type 0-29. The data and
// kLineEnd complete it.
std::optional<std::string> BarCodeHead(int vertical, int type, int width, int ratio, int height,
                                       int x, int y);
// "BARCODE-TEXT font size offset" when on is 1, else "BARCODE-TEXT OFF".
std::string BarCodeTextLine(int on, int font, int size, int offset);
// The head of a QR block, up to the comma before the data:
// "B QR 10 20 M 2 U 6 \r\nMA," (VB QR when vertical is 1); level 0-3.
std::optional<std::string> QrHead(int vertical, int x, int y, int model, int unit, int level);
// The whole PDF417 block: command line, data line, ENDPDF.
std::string Pdf417Block(int vertical, int x, int y, int moduleWidth, int moduleHeight, int columns,
                        int security, std::string_view data);

// BOX, LINE and INVERSE-LINE: "keyword x0 y0 x1 y1 width".
std::string BoxLine(int x0, int y0, int x1, int y1, int width);
std::string LineLine(int x0, int y0, int x1, int y1, int width);
std::string InverseLineLine(int x0, int y0, int x1, int y1, int width);

// "SETMAG w h", each 0-16.
std::optional<std::string> MagnificationLine(int width, int height);
// "CONTRAST n", 0-3.
std::optional<std::string> ContrastLine(int level);
// The one-number settings, unchecked.
std::string SpeedLine(int speed);
std::string SpacingLine(int spacing);
std::string LeftMarginLine(int margin);
std::string BoldLine(int bold);
std::string PreFeedLine(int dots);
std::string PostFeedLine(int dots);
// "UNDERLINE ON" for any value but 0, "UNDERLINE OFF" for 0.
std::string UnderlineLine(int on);

// The header of a graphics command, without line end, ending in a space:
// "COMPRESSED-GRAPHICS 2 3 5 7 " (VCOMPRESSED-GRAPHICS when vertical is 1).
// The raw rows follow it, then kLineEnd.
std::string GraphicsHeader(int vertical, int bytesPerRow, int rows, int x, int y);

}  // namespace quintara::cpcl
