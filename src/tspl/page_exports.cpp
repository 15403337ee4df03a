// TSPL page set-up, drawing, printing and printer settings: one command each
// (TSPL_Setup sends the page and its sensor as two).
#include "core/c_boundary.h"
#include "core/transfer.h"
#include "tspl/tspl_commands.h"

using namespace quintara;
using namespace quintara::tspl;

// The page line takes width and height before speed and density, the reverse of the parameter
// order. Speed 4, density 8, width 60, height 40, sensor type 1, distance 2 and offset 0 send
// "SIZE 60 mm,40 mm", "SPEED 4", "DENSITY 8", then "GAP 2 mm,0 mm".
extern "C" QUINTARA_API int TSPL_Setup(PrinterHandle handle, int speed, int density, int width,
                                       int height, int sensorType, int sensorDistance,
                                       int sensorOffset) {
  return WithPort(handle, {}, [&](Lease& port) {
    const auto page = Format<kPage>(width, height, speed, density);
    // Sensor type 0 is a black mark, 1 a gap; any other sends no sensor line.
    LineOf<kGap> sensor;
    if (sensorType == 0) sensor = Format<kBlackMark>(sensorDistance, sensorOffset);
    if (sensorType == 1) sensor = Format<kGap>(sensorDistance, sensorOffset);
    // Send refuses an empty line and sends nothing, so an unset sensor must not be passed along or
    // the page would be lost with it.
    if (!sensor) return Send(port, page);
    return Send(port, page, sensor);
  });
}

// CLS empties the printer's image buffer, so anything drawn but not yet printed is gone. Call it
// before drawing a label, not after.
extern "C" QUINTARA_API int TSPL_ClearBuffer(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, kClearBuffer); });
}

extern "C" QUINTARA_API int TSPL_FormFeed(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, kFormFeed); });
}

extern "C" QUINTARA_API int TSPL_Home(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, kHome); });
}

// Sends AUTODETECT, a different command from the GAPDETECT of TSPL_GapDetect.
extern "C" QUINTARA_API int TSPL_Learn(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, kLearn); });
}

extern "C" QUINTARA_API int TSPL_SelfTest(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, kSelfTest); });
}

extern "C" QUINTARA_API int TSPL_Bar(PrinterHandle handle, int x, int y, int width, int height) {
  return WithPort(handle, {},
                  [&](Lease& port) { return Send(port, Format<kBar>(x, y, width, height)); });
}

// Takes two opposite corners, not a size as TSPL_Bar does: a box 200 dots wide starting at x 10
// needs xEnd 210.
extern "C" QUINTARA_API int TSPL_Box(PrinterHandle handle, int x, int y, int xEnd, int yEnd,
                                     int thickness, int radius) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, Format<kBox>(x, y, xEnd, yEnd, thickness, radius));
  });
}

extern "C" QUINTARA_API int TSPL_Diagonal(PrinterHandle handle, int x1, int y1, int x2, int y2,
                                          int thickness) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, Format<kDiagonal>(x1, y1, x2, y2, thickness));
  });
}

// Inverts what the image buffer already holds in the area, so it has to follow the text or drawing
// it is meant to affect.
extern "C" QUINTARA_API int TSPL_Reverse(PrinterHandle handle, int x, int y, int width,
                                         int height) {
  return WithPort(handle, {},
                  [&](Lease& port) { return Send(port, Format<kReverse>(x, y, width, height)); });
}

// The table row names no range test, so both numbers reach the printer as given.
extern "C" QUINTARA_API int TSPL_Direction(PrinterHandle handle, int direction, int mirror) {
  return WithPort(handle, {},
                  [&](Lease& port) { return Send(port, Format<kDirection>(direction, mirror)); });
}

// The label total is the product of the two: 3 sets of 2 copies print 6 labels.
extern "C" QUINTARA_API int TSPL_Print(PrinterHandle handle, int sets, int copies) {
  return WithPort(handle, {},
                  [&](Lease& port) { return Send(port, Format<kPrint>(sets, copies)); });
}

// The table row admits 1 to 9999 dots. A value outside, such as 0 or 10000, yields no line, so
// nothing is sent and the call returns -1.
extern "C" QUINTARA_API int TSPL_Feed(PrinterHandle handle, int dots) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, Format<kFeed>(dots)); });
}

// The distance is in millimetres, unlike the dots of TSPL_Feed, and has no range test.
extern "C" QUINTARA_API int TSPL_Offset(PrinterHandle handle, int distance) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, Format<kOffset>(distance)); });
}

// Accepts 1 to 65535 labels between cuts; 0 fails the row's test and is refused with nothing sent.
extern "C" QUINTARA_API int TSPL_SetCutter(PrinterHandle handle, int labels) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, Format<kSetCutter>(labels)); });
}

// The name is inserted byte for byte and not compared with any list, so "UTF-8" sends "CODEPAGE
// UTF-8" and a misspelt name goes out too.
extern "C" QUINTARA_API int TSPL_SetCodePage(PrinterHandle handle, const char* name) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, Format<kCodePage>(name)); });
}

extern "C" QUINTARA_API int TSPL_SetRibbon(PrinterHandle handle, int on) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, Format<kRibbon>(OnOff(on))); });
}

extern "C" QUINTARA_API int TSPL_SetTear(PrinterHandle handle, int on) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, Format<kTear>(OnOff(on))); });
}

// A single zero discards the other length as well: 400 and 0 send a bare "GAPDETECT", while 400
// and 24 send "GAPDETECT 400,24".
extern "C" QUINTARA_API int TSPL_GapDetect(PrinterHandle handle, int paperLength, int gapLength) {
  return WithPort(handle, {}, [&](Lease& port) {
    // Without both lengths the printer measures them itself.
    if (paperLength == 0 || gapLength == 0) return Send(port, kGapDetectAuto);
    return Send(port, Format<kGapDetect>(paperLength, gapLength));
  });
}
