// TSPL page set-up, drawing, printing and printer settings: one command each
// (TSPL_Setup sends the page and its sensor as two).
#include "core/c_boundary.h"
#include "tspl/tspl_commands.h"
#include "tspl/tspl_send.h"

using namespace quintara;
using namespace quintara::tspl;

// Formats both lines before sending either. Width 60, height 40, speed 4 and density 8 with sensor
// type 1, distance 3 and offset 0 give "SIZE 60 mm,40 mm", "SPEED 4", "DENSITY 8" and "GAP 3 mm,0
// mm", each ended by CR LF.
extern "C" QUINTARA_API int TSPL_Setup(PrinterHandle handle, int speed, int density, int width,
                                       int height, int sensorType, int sensorDistance,
                                       int sensorOffset) {
  return Guarded([&] {
    if (int checked = CheckCall(handle); checked != QUINTARA_OK) return checked;
    // kPage has neither bounds nor a text argument, so its tests cannot fail and *page is used
    // below unchecked; a bound added to that row would need a check here.
    const auto page = Format<kPage>(width, height, speed, density);
    // Sensor type 0 is a black mark, 1 a gap; any other sends no sensor line.
    LineOf<kGap> sensor;
    // Black mark and gap can share one variable because both rows have a 100-byte buffer and so
    // the same line type; giving them different sizes would stop this from compiling.
    if (sensorType == 0) sensor = Format<kBlackMark>(sensorDistance, sensorOffset);
    if (sensorType == 1) sensor = Format<kGap>(sensorDistance, sensorOffset);
    if (!sensor) return SendPieces(handle, {LinePiece(*page)});
    return SendPieces(handle, {LinePiece(*page), LinePiece(*sensor)});
  });
}

extern "C" QUINTARA_API int TSPL_ClearBuffer(PrinterHandle handle) {
  return Guarded([&] { return SendLine(handle, kClearBuffer); });
}

extern "C" QUINTARA_API int TSPL_FormFeed(PrinterHandle handle) {
  return Guarded([&] { return SendLine(handle, kFormFeed); });
}

extern "C" QUINTARA_API int TSPL_Home(PrinterHandle handle) {
  return Guarded([&] { return SendLine(handle, kHome); });
}

extern "C" QUINTARA_API int TSPL_Learn(PrinterHandle handle) {
  return Guarded([&] { return SendLine(handle, kLearn); });
}

extern "C" QUINTARA_API int TSPL_SelfTest(PrinterHandle handle) {
  return Guarded([&] { return SendLine(handle, kSelfTest); });
}

// The row's buffer is only a first try: four values of 100000 make a 33-byte line, which goes into
// a grown string instead of the 30-byte buffer.
extern "C" QUINTARA_API int TSPL_Bar(PrinterHandle handle, int x, int y, int width, int height) {
  return Guarded([&] { return SendLine(handle, Format<kBar>(x, y, width, height)); });
}

extern "C" QUINTARA_API int TSPL_Box(PrinterHandle handle, int x, int y, int xEnd, int yEnd,
                                     int thickness, int radius) {
  return Guarded(
      [&] { return SendLine(handle, Format<kBox>(x, y, xEnd, yEnd, thickness, radius)); });
}

extern "C" QUINTARA_API int TSPL_Diagonal(PrinterHandle handle, int x1, int y1, int x2, int y2,
                                          int thickness) {
  return Guarded([&] { return SendLine(handle, Format<kDiagonal>(x1, y1, x2, y2, thickness)); });
}

extern "C" QUINTARA_API int TSPL_Reverse(PrinterHandle handle, int x, int y, int width,
                                         int height) {
  return Guarded([&] { return SendLine(handle, Format<kReverse>(x, y, width, height)); });
}

extern "C" QUINTARA_API int TSPL_Direction(PrinterHandle handle, int direction, int mirror) {
  return Guarded([&] { return SendLine(handle, Format<kDirection>(direction, mirror)); });
}

extern "C" QUINTARA_API int TSPL_Print(PrinterHandle handle, int sets, int copies) {
  return Guarded([&] { return SendLine(handle, Format<kPrint>(sets, copies)); });
}

// The row allows 1 to 9999, so 0 or 10000 leaves no line and the call gives -1.
extern "C" QUINTARA_API int TSPL_Feed(PrinterHandle handle, int dots) {
  return Guarded([&] { return SendLine(handle, Format<kFeed>(dots)); });
}

extern "C" QUINTARA_API int TSPL_Offset(PrinterHandle handle, int distance) {
  return Guarded([&] { return SendLine(handle, Format<kOffset>(distance)); });
}

// The row allows 1 to 65535; 0 is refused, so this call cannot send "SET CUTTER 0".
extern "C" QUINTARA_API int TSPL_SetCutter(PrinterHandle handle, int labels) {
  return Guarded([&] { return SendLine(handle, Format<kSetCutter>(labels)); });
}

// A NULL name fails the row's test before the formatting would read it.
extern "C" QUINTARA_API int TSPL_SetCodePage(PrinterHandle handle, const char* name) {
  return Guarded([&] { return SendLine(handle, Format<kCodePage>(name)); });
}

// OnOff turns the flag into the word sent, so 2 or -1 also gives "SET RIBBON ON".
extern "C" QUINTARA_API int TSPL_SetRibbon(PrinterHandle handle, int on) {
  return Guarded([&] { return SendLine(handle, Format<kRibbon>(OnOff(on))); });
}

extern "C" QUINTARA_API int TSPL_SetTear(PrinterHandle handle, int on) {
  return Guarded([&] { return SendLine(handle, Format<kTear>(OnOff(on))); });
}

extern "C" QUINTARA_API int TSPL_GapDetect(PrinterHandle handle, int paperLength, int gapLength) {
  return Guarded([&] {
    // Without both lengths the printer measures them itself.
    if (paperLength == 0 || gapLength == 0) return SendLine(handle, kGapDetectAuto);
    // The row has no bounds: 40 and 3 send "GAPDETECT 40,3", and negative lengths are formatted as
    // given.
    return SendLine(handle, Format<kGapDetect>(paperLength, gapLength));
  });
}
