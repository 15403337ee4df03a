// A 1-bit page sent in each printer language with the SDK's exports: GS v 0
// bands and a cut for receipts, ^GF for ZPL, BITMAP for TSPL, compressed
// graphics (CG) for CPCL, with the media size, darkness and speed of the job.
// Each returns the SDK's result: 0, or the first failed call's code.
#pragma once

#include "languages.h"

namespace printer_app {

int EscPosStartJob(PrinterHandle handle, const PageSettings& settings);
int EscPosSendPage(PrinterHandle handle, const BilevelPage& page, const PageSettings& settings);
int ZplSendPage(PrinterHandle handle, const BilevelPage& page, const PageSettings& settings);
int TsplSendPage(PrinterHandle handle, const BilevelPage& page, const PageSettings& settings);
int CpclSendPage(PrinterHandle handle, const BilevelPage& page, const PageSettings& settings);
int NoJobStart(PrinterHandle handle, const PageSettings& settings);

// ESC/POS print density levels: GS ( K fn 49 takes -6 .. +6, level 6 is the
// printer's standard and sends nothing.
inline constexpr int kEscPosDensityLevels = 13;
inline constexpr int kEscPosStandardDensity = 6;

}  // namespace printer_app
