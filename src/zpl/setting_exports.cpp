// ZPL printer settings and actions: one command each, written at once. Also
// the host status query and the serialized field.
#include <chrono>
#include <thread>

#include "core/c_boundary.h"
#include "core/registry.h"
#include "core/text_convert.h"
#include "zpl/zpl_field.h"

using namespace quintara;
using namespace quintara::zpl;

namespace {

// The pause between the request and the only read. The calling thread sleeps through it, so
// raising it slows every status query by as much.
constexpr auto kHostStatusWait = std::chrono::milliseconds(200);
// The reply is three short lines; one read of this many bytes takes it.
constexpr int kHostStatusCapacity = 200;

// A setting: the command `build` formats, in one write. The formatting
// runs inside Guarded too, so nothing thrown escapes.
template <class Build>
int Setting(PrinterHandle handle, Build build) {
  // `build` runs before SendCommand is entered, so if it throws, nothing has been sent. The
  // builders hold references to the export's parameters, which is sound because they are called
  // before the export returns and are not kept.
  return Guarded([&] { return SendCommand(handle, build()); });
}

}  // namespace

extern "C" QUINTARA_API int ZPL_SetChangeFontEncoding(PrinterHandle handle, int characterSet) {
  return Setting(handle, [&] { return FormatString("^CI%d\r\n", characterSet); });
}

extern "C" QUINTARA_API int ZPL_SetChangeCaret(PrinterHandle handle, int caret) {
  return Setting(handle, [&] { return FormatString("^CC%c\r\n", CharArg(caret)); });
}

extern "C" QUINTARA_API int ZPL_SetChangeDelimiter(PrinterHandle handle, int delimiter) {
  return Setting(handle, [&] { return FormatString("^CD%c\r\n", CharArg(delimiter)); });
}

extern "C" QUINTARA_API int ZPL_SetChangeDefaultFont(PrinterHandle handle, int font, int height,
                                                     int width) {
  // Both the parameters and the command give the height first, unlike ZPL_Text, whose parameters
  // start with the width.
  return Setting(handle,
                 [&] { return FormatString("^CF%c,%d,%d\r\n", CharArg(font), height, width); });
}

extern "C" QUINTARA_API int ZPL_SetChangeTilde(PrinterHandle handle, int tilde) {
  return Setting(handle, [&] { return FormatString("^CT%c\r\n", CharArg(tilde)); });
}

extern "C" QUINTARA_API int ZPL_SetMediaSensorCalibration(PrinterHandle handle) {
  // Fixed text goes through a builder as well, so that it shares the guarded path of the formatted
  // settings.
  return Setting(handle, [] { return std::string("~JC\r\n"); });
}

extern "C" QUINTARA_API int ZPL_SetDiagnosticsMode(PrinterHandle handle, int enable) {
  // Any nonzero value turns the mode on: 1 and 2 both send "~JD", and only 0 sends "~JE".
  return Setting(handle, [&] { return std::string(enable != 0 ? "~JD\r\n" : "~JE\r\n"); });
}

extern "C" QUINTARA_API int ZPL_SetPowerOnReset(PrinterHandle handle) {
  return Setting(handle, [] { return std::string("~JR\r\n"); });
}

extern "C" QUINTARA_API int ZPL_SetLabelHome(PrinterHandle handle, int x, int y) {
  return Setting(handle, [&] { return FormatString("^LH%d,%d\r\n", x, y); });
}

extern "C" QUINTARA_API int ZPL_SetLabelLength(PrinterHandle handle, int length) {
  return Setting(handle, [&] { return FormatString("^LL%d\r\n", length); });
}

extern "C" QUINTARA_API int ZPL_SetLabelReversePrint(PrinterHandle handle, int reverse) {
  // The argument is the character to send, not a truth value as in ZPL_SetDiagnosticsMode.
  return Setting(handle, [&] { return FormatString("^LR%c\r\n", CharArg(reverse)); });
}

extern "C" QUINTARA_API int ZPL_SetLabelShift(PrinterHandle handle, int shift) {
  return Setting(handle, [&] { return FormatString("^LS%d\r\n", shift); });
}

extern "C" QUINTARA_API int ZPL_SetLabelTop(PrinterHandle handle, int top) {
  return Setting(handle, [&] { return FormatString("^LT%d\r\n", top); });
}

extern "C" QUINTARA_API int ZPL_SetPrintMode(PrinterHandle handle, int mode, int prepeel) {
  return Setting(handle,
                 [&] { return FormatString("^MM%c,%c\r\n", CharArg(mode), CharArg(prepeel)); });
}

extern "C" QUINTARA_API int ZPL_SetMediaTracking(PrinterHandle handle, int media, int offset) {
  // The offset is always written, even when it is 0: media M gives "^MNM,0".
  return Setting(handle, [&] { return FormatString("^MN%c,%d\r\n", CharArg(media), offset); });
}

extern "C" QUINTARA_API int ZPL_SetMediaType(PrinterHandle handle, int type) {
  return Setting(handle, [&] { return FormatString("^MT%c\r\n", CharArg(type)); });
}

extern "C" QUINTARA_API int ZPL_SlewToHomePosition(PrinterHandle handle, int form) {
  // Only exactly 1 selects the tilde form; 0, 2 and other values send the caret form.
  return Setting(handle, [&] { return std::string(form == 1 ? "~PH\r\n" : "^PH\r\n"); });
}

extern "C" QUINTARA_API int ZPL_SetPrintingMirrorImage(PrinterHandle handle, int mirror) {
  return Setting(handle, [&] { return FormatString("^PM%c\r\n", CharArg(mirror)); });
}

// Only 180 degrees turns the label over; every other angle prints normally.
extern "C" QUINTARA_API int ZPL_SetPrintOrientation(PrinterHandle handle, int orientation) {
  // The comparison is exact, with no reduction of the angle: 180 gives 'I', while -180 and 540
  // give 'N'.
  return Setting(handle, [&] { return FormatString("^PO%c\r\n", orientation == 180 ? 'I' : 'N'); });
}

extern "C" QUINTARA_API int ZPL_SetPrintQuantity(PrinterHandle handle, int quantity, int pauseCount,
                                                 int replicates, int override) {
  return Setting(handle, [&] {
    // Only the last value is a character. Quantity 10, pause 5, 2 replicates and override Y give
    // "^PQ10,5,2,Y".
    return FormatString("^PQ%d,%d,%d,%c\r\n", quantity, pauseCount, replicates, CharArg(override));
  });
}

extern "C" QUINTARA_API int ZPL_SetPrintRate(PrinterHandle handle, int printSpeed, int slewSpeed,
                                             int backfeedSpeed) {
  return Setting(handle, [&] {
    return FormatString("^PR%d,%d,%d\r\n", printSpeed, slewSpeed, backfeedSpeed);
  });
}

extern "C" QUINTARA_API int ZPL_SetPrintWidth(PrinterHandle handle, int width) {
  return Setting(handle, [&] { return FormatString("^PW%d\r\n", width); });
}

extern "C" QUINTARA_API int ZPL_SetSerialCommunications(PrinterHandle handle, int baudRate,
                                                        int wordLength, int parity, int stopBits,
                                                        int protocol) {
  return Setting(handle, [&] {
    // Numbers and characters alternate, so each argument must stay beside its own conversion:
    // 9600, 8, N, 1 and X give "^SC9600,8,N,1,X".
    return FormatString("^SC%d,%d,%c,%d,%c\r\n", baudRate, wordLength, CharArg(parity), stopBits,
                        CharArg(protocol));
  });
}

extern "C" QUINTARA_API int ZPL_SetPrintDarkness(PrinterHandle handle, int darkness) {
  // The two digits are a minimum and not a limit: 5 becomes "05", 15 stays "15" and 100 would go
  // out as "100".
  return Setting(handle, [&] { return FormatString("~SD%02d\r\n", darkness); });
}

// At least three characters, zero-filled after a minus sign: -5 is "-05".
extern "C" QUINTARA_API int ZPL_SetTearOffAdjustPosition(PrinterHandle handle, int position) {
  // 7 becomes "007" and 120 stays "120", while -120 takes four characters, since the width counts
  // the minus sign and never cuts digits.
  return Setting(handle, [&] { return FormatString("~TA%03d\r\n", position); });
}

extern "C" QUINTARA_API int ZPL_HostStatusReturn(PrinterHandle handle, void* buffer) {
  return Guarded([&] {
    // Only a null `buffer` can be detected. Its size cannot, so the caller must supply at least
    // kHostStatusCapacity bytes, 200, because the read is allowed to fill that many.
    if (int checked = CheckCall(handle, {buffer}); checked != QUINTARA_OK) return checked;
    int result = SendCommand(handle, "~HS\r\n");
    // A failed request returns at once, without the wait or the read, and leaves the buffer
    // untouched.
    if (result != QUINTARA_OK) return result;
    std::this_thread::sleep_for(kHostStatusWait);
    // The handle may have been closed meanwhile.
    PrinterPort* port = RegistryPort(handle);
    // The cast keeps every return in this lambda an int; a bare enumerator would give it a second
    // return type and fail to compile.
    if (port == nullptr) return static_cast<int>(QUINTARA_ERROR_HANDLE);
    // The read's own result is passed on unchanged, not turned into QUINTARA_OK. No terminating
    // zero is added here, so the caller must not treat the buffer as a C string on that account.
    return port->ReadReply(static_cast<std::uint8_t*>(buffer), kHostStatusCapacity);
  });
}

// The data goes before ^SF; mask and increment are sent whole, however long.
extern "C" QUINTARA_API int ZPL_SetSerializationField(PrinterHandle handle, int x, int y,
                                                      const char16_t* mask,
                                                      const char16_t* increment,
                                                      const char16_t* data) {
  return Guarded([&] {
    // All three texts are tested before the Field sends the origin, so a null among them leaves
    // nothing half sent.
    if (int checked = CheckCall(handle, {mask, increment, data}); checked != QUINTARA_OK)
      return checked;
    Field field(handle, x, y);
    field.Data(data);
    // Stops after a failed origin or data write and returns that result, so no ^SF follows data
    // that did not go out.
    if (field.result() != QUINTARA_OK) return field.result();
    // Finish gets no data this time, because the data went out above; it only closes the field.
    // Mask "DDD" and increment "1" give "^SFDDD,1".
    return field
        .Command(
            FormatString("^SF%s,%s\r\n", WideToAnsi(mask).c_str(), WideToAnsi(increment).c_str()))
        .Finish();
  });
}
