// CPCL label structure, drawing and setting commands: one line each.
#include "core/c_boundary.h"
#include "core/transfer.h"
#include "cpcl/cpcl_lines.h"

using namespace quintara;
using namespace quintara::cpcl;

extern "C" QUINTARA_API int CPCL_AddLabel(PrinterHandle handle, int offset, int height,
                                          int quantity) {
  return WithPort(handle, {},
                  [&](Lease& port) { return Send(port, LabelLine(offset, height, quantity)); });
}

extern "C" QUINTARA_API int CPCL_SetAlign(PrinterHandle handle, int alignment) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, AlignLine(alignment)); });
}

extern "C" QUINTARA_API int CPCL_AddBox(PrinterHandle handle, int x0, int y0, int x1, int y1,
                                        int width) {
  return WithPort(handle, {},
                  [&](Lease& port) { return Send(port, BoxLine(x0, y0, x1, y1, width)); });
}

extern "C" QUINTARA_API int CPCL_AddLine(PrinterHandle handle, int x0, int y0, int x1, int y1,
                                         int width) {
  return WithPort(handle, {},
                  [&](Lease& port) { return Send(port, LineLine(x0, y0, x1, y1, width)); });
}

extern "C" QUINTARA_API int CPCL_AddInverseLine(PrinterHandle handle, int x0, int y0, int x1,
                                                int y1, int width) {
  return WithPort(handle, {},
                  [&](Lease& port) { return Send(port, InverseLineLine(x0, y0, x1, y1, width)); });
}

extern "C" QUINTARA_API int CPCL_SetFontSize(PrinterHandle handle, int width, int height) {
  return WithPort(handle, {},
                  [&](Lease& port) { return Send(port, MagnificationLine(width, height)); });
}

extern "C" QUINTARA_API int CPCL_SetDensity(PrinterHandle handle, int level) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, ContrastLine(level)); });
}

extern "C" QUINTARA_API int CPCL_SetSpeed(PrinterHandle handle, int speed) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, SpeedLine(speed)); });
}

extern "C" QUINTARA_API int CPCL_SetTextSpacing(PrinterHandle handle, int spacing) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, SpacingLine(spacing)); });
}

extern "C" QUINTARA_API int CPCL_SetLeftMargin(PrinterHandle handle, int margin) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, LeftMarginLine(margin)); });
}

extern "C" QUINTARA_API int CPCL_SetTextBold(PrinterHandle handle, int bold) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, BoldLine(bold)); });
}

extern "C" QUINTARA_API int CPCL_SetTextUnderline(PrinterHandle handle, int on) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, UnderlineLine(on)); });
}

extern "C" QUINTARA_API int CPCL_PreFeed(PrinterHandle handle, int dots) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, PreFeedLine(dots)); });
}

extern "C" QUINTARA_API int CPCL_PostFeed(PrinterHandle handle, int dots) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, PostFeedLine(dots)); });
}

extern "C" QUINTARA_API int CPCL_Abort(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, kAbortLine); });
}

extern "C" QUINTARA_API int CPCL_Print(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, kPrintLine); });
}

extern "C" QUINTARA_API int CPCL_NextLabelPos(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, kFormLine); });
}
