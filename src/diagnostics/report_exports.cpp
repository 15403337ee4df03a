// The ten diagnostic report queries, and the four diagnostic commands that
// read nothing back. The commands are TSPL-dialect text despite the ZPL names.
#include <iterator>
#include <string_view>

#include "core/c_boundary.h"
#include "core/registry.h"
#include "core/text_format.h"
#include "core/transfer.h"
#include "diagnostics/report_exchange.h"

using namespace quintara;

namespace {

// Unknown handles are answered before the value pointer is looked at, as
// by the other queries of label printers.
int Report(PrinterHandle handle, std::string_view keyword, char* value) {
  return Guarded([&] {
    if (RegistryPort(handle) == nullptr) return static_cast<int>(QUINTARA_ERROR_HANDLE);
    if (value == nullptr) return static_cast<int>(QUINTARA_ERROR_ARGUMENT);
    return DiagnosticReport(handle, keyword, value);
  });
}

int SendText(PrinterHandle handle, std::string_view text) {
  return Guarded([&] { return WriteBytes(handle, AsPiece(text)); });
}

// ~WQ query codes by index.
constexpr const char* kWriteQueryCodes[] = {"ES", "HA", "JT", "MA", "MI",
                                            "OD", "PH", "PP", "SN", "UI"};

}  // namespace

extern "C" QUINTARA_API int ZPL_GetPrinterIpAddress(PrinterHandle handle, char* value) {
  return Report(handle, "REPLASTUSEDIP", value);
}
extern "C" QUINTARA_API int ZPL_GetPrinterOdometer(PrinterHandle handle, char* value) {
  return Report(handle, "REPMILAGE", value);
}
extern "C" QUINTARA_API int ZPL_GetLabelLength(PrinterHandle handle, char* value) {
  return Report(handle, "REPPAPERHEIGHT", value);
}
extern "C" QUINTARA_API int ZPL_GetLabelWidth(PrinterHandle handle, char* value) {
  return Report(handle, "REPPAPERWIDTH", value);
}
extern "C" QUINTARA_API int ZPL_GetPrinterSeriesNumber(PrinterHandle handle, char* value) {
  return Report(handle, "REPSERIAL", value);
}
extern "C" QUINTARA_API int ZPL_GetPrinterMacAddress(PrinterHandle handle, char* value) {
  return Report(handle, "REPBTADDR", value);
}
extern "C" QUINTARA_API int ZPL_GetPrinterName(PrinterHandle handle, char* value) {
  return Report(handle, "REPNETNAME", value);
}
extern "C" QUINTARA_API int ZPL_GetPrinterFirmwareVersion(PrinterHandle handle, char* value) {
  return Report(handle, "REPVER", value);
}
extern "C" QUINTARA_API int ZPL_GetPrinterDpi(PrinterHandle handle, char* value) {
  return Report(handle, "REPDPI", value);
}
extern "C" QUINTARA_API int ZPL_GetPrinterModel(PrinterHandle handle, char* value) {
  return Report(handle, "REPDFH", value);
}

extern "C" QUINTARA_API int ZPL_PrintConfigurationLabel(PrinterHandle handle) {
  return SendText(handle, "~WC\r\n");
}

extern "C" QUINTARA_API int ZPL_LearnLabel(PrinterHandle handle) {
  return SendText(handle, "GAPDETECT\r\n");
}

// Long names are sent whole, never cut or dropped.
extern "C" QUINTARA_API int ZPL_PrintDirectoryLabel(PrinterHandle handle, const char* device,
                                                    const char* name, const char* extension) {
  return Guarded([&] {
    if (RegistryPort(handle) == nullptr) return static_cast<int>(QUINTARA_ERROR_HANDLE);
    if (device == nullptr || name == nullptr || extension == nullptr)
      return static_cast<int>(QUINTARA_ERROR_ARGUMENT);
    return WriteBytes(handle, AsPiece(FormatString("^WD%s:%s.%s\r\n", device, name, extension)));
  });
}

extern "C" QUINTARA_API int ZPL_SetWriteQuery(PrinterHandle handle, int query) {
  return Guarded([&] {
    if (RegistryPort(handle) == nullptr) return static_cast<int>(QUINTARA_ERROR_HANDLE);
    // Compared as unsigned, so every negative index is out of range too.
    if (static_cast<unsigned>(query) >= std::size(kWriteQueryCodes))
      return static_cast<int>(QUINTARA_ERROR_ARGUMENT);
    char command[16];
    int length = FormatText(command, sizeof command, "~WQ%s\r\n", kWriteQueryCodes[query]);
    return WriteBytes(handle, command, length);
  });
}
