// The printer's status read with the SDK's queries for its language, and
// what it means as IPP printer-state-reasons: ESC/POS DLE EOT 1, 2 and 4;
// the TSPL and CPCL label status byte; the ZPL host status (~HS).
#pragma once

#include <string>

#include "languages.h"

namespace printer_app {

StatusReading EscPosStatus(PrinterHandle handle);
StatusReading TsplStatus(PrinterHandle handle);
StatusReading CpclStatus(PrinterHandle handle);
StatusReading ZplStatus(PrinterHandle handle);

// Opens `port` (an SDK port string) on a handle of its own, queries it as
// `language` says and closes it again. A port that does not open, and a
// printer that does not answer, read as "offline". A parallel port is
// write-only: it has no status to read and always reads as ready.
StatusReading ReadPrinterStatus(const LanguageInfo& language, const std::string& port);

// Whether the port string names a parallel port (LPTn, LPT/path).
bool IsWriteOnlyPort(const std::string& port);

}  // namespace printer_app
