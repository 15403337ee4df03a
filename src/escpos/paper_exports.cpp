// ESC/POS paper motion, page mode, cash drawer, speed and black-mark exports:
// each sends one fixed command in one write.
#include "escpos/escpos_send.h"

using namespace quintara;
using namespace quintara::escpos;

extern "C" QUINTARA_API int CutPaper(PrinterHandle handle, int mode) {
  return SendCommand(handle, Cut(mode));
}

// The mode byte is fixed at 0x42 and the distance has one byte, so the usable range is 0-255; 300
// (0x012C) would go out as 44.
extern "C" QUINTARA_API int CutPaperWithDistance(PrinterHandle handle, int distance) {
  return SendCommand(handle, FeedAndCut(distance));
}

// Pin and both times are cut to one byte each, in the order pin, on, off.
extern "C" QUINTARA_API int OpenCashDrawer(PrinterHandle handle, int pin, int onTime,
                                           int offTime) {
  return SendCommand(handle, DrawerPulse(pin, onTime, offTime));
}

// The alias below names this function by its symbol, so it must keep C linkage and stay defined in
// this source file.
extern "C" QUINTARA_API int SelectStandardMode(PrinterHandle handle) {
  return SendCommand(handle, StandardMode());
}

// The same function under a second exported name.
extern "C" QUINTARA_API int PrintAndReturnStandardMode(PrinterHandle handle)
    __attribute__((alias("SelectStandardMode")));

extern "C" QUINTARA_API int SelectPageMode(PrinterHandle handle) {
  return SendCommand(handle, PageMode());
}

// Four 16-bit values, low byte first: a width of 576 (0x0240) goes out as 40 02.
extern "C" QUINTARA_API int SetPrintAreaInPageMode(PrinterHandle handle, int x, int y, int width,
                                                   int height) {
  return SendCommand(handle, PageArea(x, y, width, height));
}

extern "C" QUINTARA_API int CancelPrintDataInPageMode(PrinterHandle handle) {
  return SendCommand(handle, CancelPageData());
}

extern "C" QUINTARA_API int SelectPrintDirectionInPageMode(PrinterHandle handle, int direction) {
  return SendCommand(handle, PageDirection(direction));
}

extern "C" QUINTARA_API int SetAbsoluteVerticalPrintPositionInPageMode(PrinterHandle handle,
                                                                       int position) {
  return SendCommand(handle, PageVerticalPosition(position));
}

// Sends ESC FF. PositionNextLabel sends a bare FF and GoHomeWithBlackMark sends GS FF, so the
// prefix byte alone tells the three commands apart.
extern "C" QUINTARA_API int PrintDataInPageMode(PrinterHandle handle) {
  return SendCommand(handle, PrintPage());
}

extern "C" QUINTARA_API int PositionNextLabel(PrinterHandle handle) {
  return SendCommand(handle, NextLabel());
}

extern "C" QUINTARA_API int SetHorizontalAndVerticalMotionUnits(PrinterHandle handle, int x,
                                                                int y) {
  return SendCommand(handle, MotionUnits(x, y));
}

// The length field of 2 counts the 0x32 byte and the level.
extern "C" QUINTARA_API int SetPrintSpeed(PrinterHandle handle, int level) {
  return SendCommand(handle, PrintSpeed(level));
}

// Tests for non-zero instead of sending the low byte: 0 selects 0x66, and every other value, 256
// included, selects 0x44.
extern "C" QUINTARA_API int EnableBlackMark(PrinterHandle handle, int on) {
  return SendCommand(handle, BlackMarkSwitch(on));
}

// Shares its frame with SetBlackMarkHeight; only the command byte differs, 0x81 here and 0x82
// there. A distance of 300 ends the frame with 2C 01.
extern "C" QUINTARA_API int SetBlackMarkDistance(PrinterHandle handle, int distance) {
  return SendCommand(handle, BlackMarkDistance(distance));
}

extern "C" QUINTARA_API int SetBlackMarkHeight(PrinterHandle handle, int height) {
  return SendCommand(handle, BlackMarkHeight(height));
}

extern "C" QUINTARA_API int GoHomeWithBlackMark(PrinterHandle handle) {
  return SendCommand(handle, BlackMarkHome());
}

// The length field of 4 covers target and direction, one byte each, and the two bytes of the
// value.
extern "C" QUINTARA_API int SetBlackMarkAdjust(PrinterHandle handle, int target, int direction,
                                               int value) {
  return SendCommand(handle, BlackMarkAdjust(target, direction, value));
}
