// Network, Bluetooth, WiFi, reprint and power settings of label printers:
// TSPL-dialect texts, sent without reading a reply. The Bluetooth PIN and the
// WiFi key go to the printer and nowhere else: nothing here prints, logs or
// keeps them.
#include "base/text_convert.h"
#include "base/text_format.h"
#include "core/c_boundary.h"
#include "core/transfer.h"
#include "diagnostics/command_text.h"

using namespace quintara;

namespace {

constexpr int kMaxSleepTime = 10;
constexpr int kMaxPowerOffTime = 63;

// "<setting> <value>\r\n" for a value in 0..max (compared unsigned, so every
// negative value is out of range too).
int SendRangedSetting(Lease& port, const char* setting, int value, int max) {
  if (static_cast<unsigned>(value) > static_cast<unsigned>(max)) return QUINTARA_ERROR_ARGUMENT;
  return Send(port, FormatString("%s %d\r\n", setting, value));
}

// `keyword` "\"<text in the narrow code page>\"\r\n".
int SendBluetoothSetting(Lease& port, std::string_view keyword, const char16_t* text) {
  const std::string converted = WideToAnsi(std::u16string_view(text));
  return Send(port, JoinText({keyword, " \"", converted, "\"\r\n"}));
}

}  // namespace

extern "C" QUINTARA_API int ZPL_SetReprintAfterError(PrinterHandle handle, const char* setting) {
  return WithPort(handle, {setting}, [&](Lease& port) {
    return Send(port, JoinText({"SET REPRINT ", setting, "\r\n"}));
  });
}

extern "C" QUINTARA_API int ZPL_SetPrintNetSetting(PrinterHandle handle, const char* address,
                                                   const char* mask, const char* gateway) {
  return WithPort(handle, {address, mask, gateway}, [&](Lease& port) {
    return Send(port, JoinText({"NET IP \"", address, "\",\"", mask, "\",\"", gateway, "\"\r\n"}));
  });
}

extern "C" QUINTARA_API int ZPL_OpenNetDhcp(PrinterHandle handle) {
  return WithPort(handle, {}, [&](Lease& port) { return Send(port, "NET DHCP\r\n"); });
}

extern "C" QUINTARA_API int ZPL_SetPrinterBluetoothSSID(PrinterHandle handle,
                                                        const char16_t* name) {
  return WithPort(handle, {name},
                  [&](Lease& port) { return SendBluetoothSetting(port, "BT NAME", name); });
}

extern "C" QUINTARA_API int ZPL_SetPrinterBluetoothPIN(PrinterHandle handle, const char16_t* pin) {
  return WithPort(handle, {pin},
                  [&](Lease& port) { return SendBluetoothSetting(port, "BT PIN", pin); });
}

extern "C" QUINTARA_API int ZPL_SetPrinterSleepTime(PrinterHandle handle, int minutes) {
  return WithPort(handle, {}, [&](Lease& port) {
    return SendRangedSetting(port, "SET SLEEP", minutes, kMaxSleepTime);
  });
}

extern "C" QUINTARA_API int ZPL_SetPrinterShutdownTime(PrinterHandle handle, int minutes) {
  return WithPort(handle, {}, [&](Lease& port) {
    return SendRangedSetting(port, "SET POWEROFF", minutes, kMaxPowerOffTime);
  });
}

// Four commands, each its own write; the first that fails ends the call and
// its result is returned, so the printer is never reset after a lost setting.
extern "C" QUINTARA_API int ZPL_WifiConfig(PrinterHandle handle, int dhcp, const char* address,
                                           const char* mask, const char* gateway,
                                           const char* network, const char* key) {
  return WithPort(handle, {address, mask, gateway, network, key}, [&](Lease& port) {
    const std::string_view useDhcp = dhcp > 0 ? "WIFI SETDHCP 1\r\n" : "WIFI SETDHCP 0\r\n";
    const std::string addresses =
        JoinText({"WIFI SETDHIP \"", address, "\",\"", mask, "\",\"", gateway, "\"\r\n"});
    const std::string connection =
        JoinText({"WIFI CONNECTION \"", network, "\",\"", key, "\"\r\n"});
    return Send(port, useDhcp, addresses, connection, "WIFI RESET\r\n");
  });
}

// Not supported by these printers: always -3, nothing sent, whatever the
// arguments (the handle is not looked at).
extern "C" QUINTARA_API int ZPL_SetPrintDefaultGateway(PrinterHandle, const char*) {
  return QUINTARA_ERROR_UNSUPPORTED;
}
