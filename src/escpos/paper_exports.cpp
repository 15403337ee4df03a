// ESC/POS paper motion, page mode, cash drawer, speed and black-mark exports:
// each sends one fixed command in one write.
#include "core/c_boundary.h"
#include "core/transfer.h"
#include "escpos/escpos_commands.h"

using namespace quintara;
using namespace quintara::escpos;

extern "C" QUINTARA_API int CutPaper(PrinterHandle handle, int mode) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, Cut(mode)); });
}

extern "C" QUINTARA_API int CutPaperWithDistance(PrinterHandle handle, int distance) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, FeedAndCut(distance)); });
}

extern "C" QUINTARA_API int OpenCashDrawer(PrinterHandle handle, int pin, int onTime, int offTime) {
  return WithPort(handle, {},
                  [&](Lease& port) { return Send(port, DrawerPulse(pin, onTime, offTime)); });
}

extern "C" QUINTARA_API int SelectStandardMode(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, StandardMode()); });
}

// The same function under a second exported name.
extern "C" QUINTARA_API int PrintAndReturnStandardMode(PrinterHandle handle)
    __attribute__((alias("SelectStandardMode")));

extern "C" QUINTARA_API int SelectPageMode(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, PageMode()); });
}

extern "C" QUINTARA_API int SetPrintAreaInPageMode(PrinterHandle handle, int x, int y, int width,
                                                   int height) {
  return WithPort(handle, {},
                  [&](Lease& port) { return Send(port, PageArea(x, y, width, height)); });
}

extern "C" QUINTARA_API int CancelPrintDataInPageMode(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, CancelPageData()); });
}

extern "C" QUINTARA_API int SelectPrintDirectionInPageMode(PrinterHandle handle, int direction) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, PageDirection(direction)); });
}

extern "C" QUINTARA_API int SetAbsoluteVerticalPrintPositionInPageMode(PrinterHandle handle,
                                                                       int position) {
  return WithPort(handle, {},
                  [&](Lease& port) { return Send(port, PageVerticalPosition(position)); });
}

extern "C" QUINTARA_API int PrintDataInPageMode(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, PrintPage()); });
}

extern "C" QUINTARA_API int PositionNextLabel(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, NextLabel()); });
}

extern "C" QUINTARA_API int SetHorizontalAndVerticalMotionUnits(PrinterHandle handle, int x,
                                                                int y) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, MotionUnits(x, y)); });
}

extern "C" QUINTARA_API int SetPrintSpeed(PrinterHandle handle, int level) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, PrintSpeed(level)); });
}

extern "C" QUINTARA_API int EnableBlackMark(PrinterHandle handle, int on) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, BlackMarkSwitch(on)); });
}

extern "C" QUINTARA_API int SetBlackMarkDistance(PrinterHandle handle, int distance) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, BlackMarkDistance(distance)); });
}

extern "C" QUINTARA_API int SetBlackMarkHeight(PrinterHandle handle, int height) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, BlackMarkHeight(height)); });
}

extern "C" QUINTARA_API int GoHomeWithBlackMark(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, BlackMarkHome()); });
}

extern "C" QUINTARA_API int SetBlackMarkAdjust(PrinterHandle handle, int target, int direction,
                                               int value) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, BlackMarkAdjust(target, direction, value));
  });
}
