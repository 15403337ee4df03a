// The PAPPL drivers, one per printer language: what each printer reports
// (media, resolution, darkness, speed), and the callbacks that print a
// job's raster pages or pass a raw document through to the printer.
#pragma once

#include <pappl/pappl.h>

namespace printer_app {

// Sets the four drivers on the system; printers created from then on (at
// start, from the saved state, or by a client) are registered for status.
void SetPrinterDrivers(pappl_system_t* system);

// The most a raster page may be: its width is cut to the printer's head,
// and a page longer than this many rows (2 m at 203 dpi) is refused before
// anything is allocated for it.
inline constexpr int kMaxPageRows = 16384;
inline constexpr int kMaxLabelDots = 832;       // a 4.1 inch head
inline constexpr unsigned kMaxLineDots = 4096;  // a document's line, before it is cut to the head

}  // namespace printer_app
