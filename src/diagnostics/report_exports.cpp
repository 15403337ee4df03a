// The ten diagnostic report queries, and the four diagnostic commands that
// read nothing back. The commands are TSPL-dialect text despite the ZPL names.
// Unknown handles are answered before the value pointer is looked at, as by
// the other queries of label printers.
#include <iterator>
#include <string_view>

#include "base/text_format.h"
#include "core/c_boundary.h"
#include "core/transfer.h"
#include "diagnostics/report_exchange.h"

using namespace quintara;

namespace {

// ~WQ query codes by index.
constexpr const char* kWriteQueryCodes[] = {"ES", "HA", "JT", "MA", "MI",
                                            "OD", "PH", "PP", "SN", "UI"};

}  // namespace

extern "C" QUINTARA_API int ZPL_GetPrinterIpAddress(PrinterHandle handle, char* value) {
  return WithPort(handle, {value},
                  [&](Lease& port) { return DiagnosticReport(port, "REPLASTUSEDIP", value); });
}
extern "C" QUINTARA_API int ZPL_GetPrinterOdometer(PrinterHandle handle, char* value) {
  return WithPort(handle, {value},
                  [&](Lease& port) { return DiagnosticReport(port, "REPMILAGE", value); });
}
extern "C" QUINTARA_API int ZPL_GetLabelLength(PrinterHandle handle, char* value) {
  return WithPort(handle, {value},
                  [&](Lease& port) { return DiagnosticReport(port, "REPPAPERHEIGHT", value); });
}
extern "C" QUINTARA_API int ZPL_GetLabelWidth(PrinterHandle handle, char* value) {
  return WithPort(handle, {value},
                  [&](Lease& port) { return DiagnosticReport(port, "REPPAPERWIDTH", value); });
}
extern "C" QUINTARA_API int ZPL_GetPrinterSeriesNumber(PrinterHandle handle, char* value) {
  return WithPort(handle, {value},
                  [&](Lease& port) { return DiagnosticReport(port, "REPSERIAL", value); });
}
extern "C" QUINTARA_API int ZPL_GetPrinterMacAddress(PrinterHandle handle, char* value) {
  return WithPort(handle, {value},
                  [&](Lease& port) { return DiagnosticReport(port, "REPBTADDR", value); });
}
extern "C" QUINTARA_API int ZPL_GetPrinterName(PrinterHandle handle, char* value) {
  return WithPort(handle, {value},
                  [&](Lease& port) { return DiagnosticReport(port, "REPNETNAME", value); });
}
extern "C" QUINTARA_API int ZPL_GetPrinterFirmwareVersion(PrinterHandle handle, char* value) {
  return WithPort(handle, {value},
                  [&](Lease& port) { return DiagnosticReport(port, "REPVER", value); });
}
extern "C" QUINTARA_API int ZPL_GetPrinterDpi(PrinterHandle handle, char* value) {
  return WithPort(handle, {value},
                  [&](Lease& port) { return DiagnosticReport(port, "REPDPI", value); });
}
extern "C" QUINTARA_API int ZPL_GetPrinterModel(PrinterHandle handle, char* value) {
  return WithPort(handle, {value},
                  [&](Lease& port) { return DiagnosticReport(port, "REPDFH", value); });
}

extern "C" QUINTARA_API int ZPL_PrintConfigurationLabel(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, "~WC\r\n"); });
}

extern "C" QUINTARA_API int ZPL_LearnLabel(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, "GAPDETECT\r\n"); });
}

// Long names are sent whole, never cut or dropped.
extern "C" QUINTARA_API int ZPL_PrintDirectoryLabel(PrinterHandle handle, const char* device,
                                                    const char* name, const char* extension) {
  return WithPort(handle, {device, name, extension}, [&](Lease& port) {
    return Send(port, FormatString("^WD%s:%s.%s\r\n", device, name, extension));
  });
}

extern "C" QUINTARA_API int ZPL_SetWriteQuery(PrinterHandle handle, int query) {
  return WithPort(handle, {}, [&](Lease& port) -> int {
    // Compared as unsigned, so every negative index is out of range too.
    if (static_cast<unsigned>(query) >= std::size(kWriteQueryCodes)) return QUINTARA_ERROR_ARGUMENT;
    char command[16];
    int length = FormatText(command, sizeof command, "~WQ%s\r\n", kWriteQueryCodes[query]);
    return WriteBytes(port, command, length);
  });
}
