// CPCL label structure, drawing and setting commands: one line each.
#include "core/c_boundary.h"
#include "cpcl/cpcl_lines.h"
#include "cpcl/cpcl_send.h"

using namespace quintara;
using namespace quintara::cpcl;

// Starts a label, so it comes before the commands that fill it. The numbers are not checked; a
// failure comes from the handle check or the write.
extern "C" QUINTARA_API int CPCL_AddLabel(PrinterHandle handle, int offset, int height,
                                          int quantity) {
  return Guarded([&] { return SendLine(handle, LabelLine(offset, height, quantity)); });
}

// AlignLine returns an optional, which selects the SendLine overload that answers -1 for a missing
// line. The handle is checked first, so an unknown handle with alignment 7 still reports the
// handle.
extern "C" QUINTARA_API int CPCL_SetAlign(PrinterHandle handle, int alignment) {
  return Guarded([&] { return SendLine(handle, AlignLine(alignment)); });
}

// Coordinates and width go out unchecked, in the order given.
extern "C" QUINTARA_API int CPCL_AddBox(PrinterHandle handle, int x0, int y0, int x1, int y1,
                                        int width) {
  return Guarded([&] { return SendLine(handle, BoxLine(x0, y0, x1, y1, width)); });
}

extern "C" QUINTARA_API int CPCL_AddLine(PrinterHandle handle, int x0, int y0, int x1, int y1,
                                         int width) {
  return Guarded([&] { return SendLine(handle, LineLine(x0, y0, x1, y1, width)); });
}

extern "C" QUINTARA_API int CPCL_AddInverseLine(PrinterHandle handle, int x0, int y0, int x1,
                                                int y1, int width) {
  return Guarded([&] { return SendLine(handle, InverseLineLine(x0, y0, x1, y1, width)); });
}

// Sends SETMAG, a magnification rather than a font choice; a side outside 0-16 is -1.
extern "C" QUINTARA_API int CPCL_SetFontSize(PrinterHandle handle, int width, int height) {
  return Guarded([&] { return SendLine(handle, MagnificationLine(width, height)); });
}

// Levels 0-3 become CONTRAST; 4 is -1 and sends nothing.
extern "C" QUINTARA_API int CPCL_SetDensity(PrinterHandle handle, int level) {
  return Guarded([&] { return SendLine(handle, ContrastLine(level)); });
}

// Unlike the density, the speed has no range check here.
extern "C" QUINTARA_API int CPCL_SetSpeed(PrinterHandle handle, int speed) {
  return Guarded([&] { return SendLine(handle, SpeedLine(speed)); });
}

extern "C" QUINTARA_API int CPCL_SetTextSpacing(PrinterHandle handle, int spacing) {
  return Guarded([&] { return SendLine(handle, SpacingLine(spacing)); });
}

extern "C" QUINTARA_API int CPCL_SetLeftMargin(PrinterHandle handle, int margin) {
  return Guarded([&] { return SendLine(handle, LeftMarginLine(margin)); });
}

// The value is sent as a number, so 2 is not reduced to 1.
extern "C" QUINTARA_API int CPCL_SetTextBold(PrinterHandle handle, int bold) {
  return Guarded([&] { return SendLine(handle, BoldLine(bold)); });
}

// Any nonzero value, negative ones included, switches underlining on.
extern "C" QUINTARA_API int CPCL_SetTextUnderline(PrinterHandle handle, int on) {
  return Guarded([&] { return SendLine(handle, UnderlineLine(on)); });
}

extern "C" QUINTARA_API int CPCL_PreFeed(PrinterHandle handle, int dots) {
  return Guarded([&] { return SendLine(handle, PreFeedLine(dots)); });
}

extern "C" QUINTARA_API int CPCL_PostFeed(PrinterHandle handle, int dots) {
  return Guarded([&] { return SendLine(handle, PostFeedLine(dots)); });
}

// A fixed line needs no builder and goes to the string_view overload of SendLine.
extern "C" QUINTARA_API int CPCL_Abort(PrinterHandle handle) {
  return Guarded([&] { return SendLine(handle, kAbortLine); });
}

// PRINT closes the label begun with CPCL_AddLabel, so whatever belongs on it must be sent before.
extern "C" QUINTARA_API int CPCL_Print(PrinterHandle handle) {
  return Guarded([&] { return SendLine(handle, kPrintLine); });
}

// Sends FORM, which is part of the label and so belongs before CPCL_Print.
extern "C" QUINTARA_API int CPCL_NextLabelPos(PrinterHandle handle) {
  return Guarded([&] { return SendLine(handle, kFormLine); });
}
