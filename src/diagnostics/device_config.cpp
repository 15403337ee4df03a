// Network, Bluetooth, WiFi, reprint and power settings of label printers:
// TSPL-dialect texts, sent without reading a reply. The Bluetooth PIN and the
// WiFi key go to the printer and nowhere else: nothing here prints, logs or
// keeps them.
#include "core/c_boundary.h"
#include "core/registry.h"
#include "core/text_convert.h"
#include "core/text_format.h"
#include "core/transfer.h"
#include "diagnostics/command_text.h"

using namespace quintara;

namespace {

constexpr int kMaxSleepTime = 10;
constexpr int kMaxPowerOffTime = 63;

bool Usable(PrinterHandle handle) { return RegistryPort(handle) != nullptr; }

bool AllGiven(std::initializer_list<const void*> pointers) {
  for (const void* p : pointers)
    if (p == nullptr) return false;
  return true;
}

int SendText(PrinterHandle handle, std::string_view text) {
  return WriteBytes(handle, AsPiece(text));
}

// "<setting> <value>\r\n" for a value in 0..max (compared unsigned, so every
// negative value is out of range too).
int SendRangedSetting(PrinterHandle handle, const char* setting, int value, int max) {
  return Guarded([&] {
    if (!Usable(handle)) return static_cast<int>(QUINTARA_ERROR_HANDLE);
    if (static_cast<unsigned>(value) > static_cast<unsigned>(max))
      return static_cast<int>(QUINTARA_ERROR_ARGUMENT);
    return SendText(handle, FormatString("%s %d\r\n", setting, value));
  });
}

// `keyword` "\"<text in the narrow code page>\"\r\n".
int SendBluetoothSetting(PrinterHandle handle, std::string_view keyword, const char16_t* text) {
  return Guarded([&] {
    if (!Usable(handle)) return static_cast<int>(QUINTARA_ERROR_HANDLE);
    if (text == nullptr) return static_cast<int>(QUINTARA_ERROR_ARGUMENT);
    const std::string converted = WideToAnsi(std::u16string_view(text));
    return SendText(handle, JoinText({keyword, " \"", converted, "\"\r\n"}));
  });
}

}  // namespace

extern "C" QUINTARA_API int ZPL_SetReprintAfterError(PrinterHandle handle, const char* setting) {
  return Guarded([&] {
    if (!Usable(handle)) return static_cast<int>(QUINTARA_ERROR_HANDLE);
    if (setting == nullptr) return static_cast<int>(QUINTARA_ERROR_ARGUMENT);
    return SendText(handle, JoinText({"SET REPRINT ", setting, "\r\n"}));
  });
}

extern "C" QUINTARA_API int ZPL_SetPrintNetSetting(PrinterHandle handle, const char* address,
                                                   const char* mask, const char* gateway) {
  return Guarded([&] {
    if (!Usable(handle)) return static_cast<int>(QUINTARA_ERROR_HANDLE);
    if (!AllGiven({address, mask, gateway})) return static_cast<int>(QUINTARA_ERROR_ARGUMENT);
    return SendText(handle,
                    JoinText({"NET IP \"", address, "\",\"", mask, "\",\"", gateway, "\"\r\n"}));
  });
}

extern "C" QUINTARA_API int ZPL_OpenNetDhcp(PrinterHandle handle) {
  return Guarded([&] { return SendText(handle, "NET DHCP\r\n"); });
}

extern "C" QUINTARA_API int ZPL_SetPrinterBluetoothSSID(PrinterHandle handle, const char16_t* name) {
  return SendBluetoothSetting(handle, "BT NAME", name);
}

extern "C" QUINTARA_API int ZPL_SetPrinterBluetoothPIN(PrinterHandle handle, const char16_t* pin) {
  return SendBluetoothSetting(handle, "BT PIN", pin);
}

extern "C" QUINTARA_API int ZPL_SetPrinterSleepTime(PrinterHandle handle, int minutes) {
  return SendRangedSetting(handle, "SET SLEEP", minutes, kMaxSleepTime);
}

extern "C" QUINTARA_API int ZPL_SetPrinterShutdownTime(PrinterHandle handle, int minutes) {
  return SendRangedSetting(handle, "SET POWEROFF", minutes, kMaxPowerOffTime);
}

// Four commands, each its own write; the first that fails ends the call and
// its result is returned, so the printer is never reset after a lost setting.
extern "C" QUINTARA_API int ZPL_WifiConfig(PrinterHandle handle, int dhcp, const char* address,
                                           const char* mask, const char* gateway,
                                           const char* network, const char* key) {
  return Guarded([&] {
    if (!Usable(handle)) return static_cast<int>(QUINTARA_ERROR_HANDLE);
    if (!AllGiven({address, mask, gateway, network, key}))
      return static_cast<int>(QUINTARA_ERROR_ARGUMENT);
    const std::string_view useDhcp = dhcp > 0 ? "WIFI SETDHCP 1\r\n" : "WIFI SETDHCP 0\r\n";
    const std::string addresses =
        JoinText({"WIFI SETDHIP \"", address, "\",\"", mask, "\",\"", gateway, "\"\r\n"});
    const std::string connection =
        JoinText({"WIFI CONNECTION \"", network, "\",\"", key, "\"\r\n"});
    return SendPieces(handle, {AsPiece(useDhcp), AsPiece(addresses), AsPiece(connection),
                               AsPiece("WIFI RESET\r\n")});
  });
}

// Not supported by these printers: always -3, nothing sent, whatever the
// arguments (the handle is not looked at).
extern "C" QUINTARA_API int ZPL_SetPrintDefaultGateway(PrinterHandle, const char*) {
  return QUINTARA_ERROR_UNSUPPORTED;
}
