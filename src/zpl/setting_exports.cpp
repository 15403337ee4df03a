// ZPL printer settings and actions: one command each, written at once. Also
// the host status query and the serialized field.
#include <chrono>

#include "base/text_convert.h"
#include "core/c_boundary.h"
#include "core/exchange.h"
#include "zpl/zpl_field.h"

using namespace quintara;
using namespace quintara::zpl;

namespace {

// Handed to Exchange as the wait of the ~HS query, the one command in this file that reads an
// answer. A larger value delays each status call, and a smaller one leaves the printer less time
// to reply.
constexpr auto kHostStatusWait = std::chrono::milliseconds(200);
// The reply is three short lines; one read of this many bytes takes it.
constexpr int kHostStatusCapacity = 200;

}  // namespace

// The empty braces are WithPort's pointer list: this export takes no pointer from the caller. An
// export that does take pointers, such as ZPL_SetSerializationField, names them there.
extern "C" QUINTARA_API int ZPL_SetChangeFontEncoding(PrinterHandle handle, int characterSet) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^CI%d\r\n", characterSet)));
  });
}

// The new character is the low byte of the int: '+' (43) sends "^CC+" CR LF. A zero byte ends the
// piece early, so 0 sends just "^CC", without the line end. Nothing is remembered here: the other
// exports keep writing their literal ^ and ~.
extern "C" QUINTARA_API int ZPL_SetChangeCaret(PrinterHandle handle, int caret) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^CC%c\r\n", CharArg(caret))));
  });
}

extern "C" QUINTARA_API int ZPL_SetChangeDelimiter(PrinterHandle handle, int delimiter) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^CD%c\r\n", CharArg(delimiter))));
  });
}

// The font is a character code, not an index into kZplFontTable: 'A' (65) with 30 and 20 sends
// "^CFA,30,20", while 1 would send the byte 1 in place of a letter.
extern "C" QUINTARA_API int ZPL_SetChangeDefaultFont(PrinterHandle handle, int font, int height,
                                                     int width) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^CF%c,%d,%d\r\n", CharArg(font), height, width)));
  });
}

extern "C" QUINTARA_API int ZPL_SetChangeTilde(PrinterHandle handle, int tilde) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^CT%c\r\n", CharArg(tilde))));
  });
}

extern "C" QUINTARA_API int ZPL_SetMediaSensorCalibration(PrinterHandle handle) {
  return WithPort(handle, {},
                  [&](Lease& port) { return Send(port, CommandPiece(std::string("~JC\r\n"))); });
}

// Zero sends ~JE and every other value, negative ones included, sends ~JD.
extern "C" QUINTARA_API int ZPL_SetDiagnosticsMode(PrinterHandle handle, int enable) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(std::string(enable != 0 ? "~JD\r\n" : "~JE\r\n")));
  });
}

extern "C" QUINTARA_API int ZPL_SetPowerOnReset(PrinterHandle handle) {
  return WithPort(handle, {},
                  [&](Lease& port) { return Send(port, CommandPiece(std::string("~JR\r\n"))); });
}

extern "C" QUINTARA_API int ZPL_SetLabelHome(PrinterHandle handle, int x, int y) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^LH%d,%d\r\n", x, y)));
  });
}

extern "C" QUINTARA_API int ZPL_SetLabelLength(PrinterHandle handle, int length) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^LL%d\r\n", length)));
  });
}

// A character code and not a flag: 'Y' (89) sends "^LRY", while 1 would send the byte 1.
extern "C" QUINTARA_API int ZPL_SetLabelReversePrint(PrinterHandle handle, int reverse) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^LR%c\r\n", CharArg(reverse))));
  });
}

extern "C" QUINTARA_API int ZPL_SetLabelShift(PrinterHandle handle, int shift) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^LS%d\r\n", shift)));
  });
}

extern "C" QUINTARA_API int ZPL_SetLabelTop(PrinterHandle handle, int top) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^LT%d\r\n", top)));
  });
}

// Both arguments are character codes: 'T' and 'N' send "^MMT,N". A zero mode cuts the piece after
// "^MM", so the comma, the second character and the line end are lost with it.
extern "C" QUINTARA_API int ZPL_SetPrintMode(PrinterHandle handle, int mode, int prepeel) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^MM%c,%c\r\n", CharArg(mode), CharArg(prepeel))));
  });
}

// The two arguments are written differently: the media is one character and the offset a signed
// decimal, so 'M' and -10 send "^MNM,-10".
extern "C" QUINTARA_API int ZPL_SetMediaTracking(PrinterHandle handle, int media, int offset) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^MN%c,%d\r\n", CharArg(media), offset)));
  });
}

extern "C" QUINTARA_API int ZPL_SetMediaType(PrinterHandle handle, int type) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^MT%c\r\n", CharArg(type))));
  });
}

// Only exactly 1 picks the tilde form; 0, 2 and every other value send the caret form.
extern "C" QUINTARA_API int ZPL_SlewToHomePosition(PrinterHandle handle, int form) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(std::string(form == 1 ? "~PH\r\n" : "^PH\r\n")));
  });
}

extern "C" QUINTARA_API int ZPL_SetPrintingMirrorImage(PrinterHandle handle, int mirror) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^PM%c\r\n", CharArg(mirror))));
  });
}

// Only 180 degrees turns the label over; every other angle prints normally.
extern "C" QUINTARA_API int ZPL_SetPrintOrientation(PrinterHandle handle, int orientation) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^PO%c\r\n", orientation == 180 ? 'I' : 'N')));
  });
}

// The first three are decimals and the last is a character code: 10, 0, 1 and 'N' send
// "^PQ10,0,1,N". The counts are written as given, with no range check here.
extern "C" QUINTARA_API int ZPL_SetPrintQuantity(PrinterHandle handle, int quantity, int pauseCount,
                                                 int replicates, int override) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^PQ%d,%d,%d,%c\r\n", quantity, pauseCount,
                                                replicates, CharArg(override))));
  });
}

extern "C" QUINTARA_API int ZPL_SetPrintRate(PrinterHandle handle, int printSpeed, int slewSpeed,
                                             int backfeedSpeed) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(
        port, CommandPiece(FormatString("^PR%d,%d,%d\r\n", printSpeed, slewSpeed, backfeedSpeed)));
  });
}

extern "C" QUINTARA_API int ZPL_SetPrintWidth(PrinterHandle handle, int width) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^PW%d\r\n", width)));
  });
}

// Parity and protocol are character codes, the rest plain numbers: 9600, 8, 'N', 1, 'X' send
// "^SC9600,8,N,1,X". Stop bits must therefore come as 1 and not '1', which would be written as 49.
extern "C" QUINTARA_API int ZPL_SetSerialCommunications(PrinterHandle handle, int baudRate,
                                                        int wordLength, int parity, int stopBits,
                                                        int protocol) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("^SC%d,%d,%c,%d,%c\r\n", baudRate, wordLength,
                                                CharArg(parity), stopBits, CharArg(protocol))));
  });
}

// Two digits at least: 5 is sent as "05" and 15 as "15". The width is a minimum, so 100 goes out
// as three digits and nothing is cut off.
extern "C" QUINTARA_API int ZPL_SetPrintDarkness(PrinterHandle handle, int darkness) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("~SD%02d\r\n", darkness)));
  });
}

// At least three characters, zero-filled after a minus sign: -5 is "-05".
extern "C" QUINTARA_API int ZPL_SetTearOffAdjustPosition(PrinterHandle handle, int position) {
  return WithPort(handle, {}, [&](Lease& port) {
    return Send(port, CommandPiece(FormatString("~TA%03d\r\n", position)));
  });
}

// No buffer size is passed in, so the caller must provide at least kHostStatusCapacity (200)
// bytes. A successful read yields the number of bytes read, which is how the caller learns where
// the reply ends.
extern "C" QUINTARA_API int ZPL_HostStatusReturn(PrinterHandle handle, void* buffer) {
  return WithPort(handle, {buffer}, [&](Lease& port) {
    const ExchangeSteps steps{.wait = kHostStatusWait};
    return Exchange(port, AsPiece("~HS\r\n"), steps, [&](ReplyReader& reader) -> int {
      const std::optional<int> count =
          reader.Read(static_cast<std::uint8_t*>(buffer), kHostStatusCapacity);
      // Closed on another thread during the wait: the handle has no port.
      return count ? *count : QUINTARA_ERROR_HANDLE;
    });
  });
}

// The data goes before ^SF; mask and increment are sent whole, however long.
extern "C" QUINTARA_API int ZPL_SetSerializationField(PrinterHandle handle, int x, int y,
                                                      const char16_t* mask,
                                                      const char16_t* increment,
                                                      const char16_t* data) {
  return WithPort(handle, {mask, increment, data}, [&](Lease& port) {
    // Making the field already writes ^FO, so a failure found from here on leaves the origin sent.
    Field field(port, x, y);
    field.Data(data);
    // Command would skip its write after a failure anyway, but its argument is evaluated first:
    // leaving here saves converting mask and increment for nothing. The separator is not written
    // either.
    if (field.result() != QUINTARA_OK) return field.result();
    // The converted strings are temporaries that live until the whole statement ends, so the c_str
    // pointers stay valid while FormatString reads them. Splitting this up means keeping the
    // strings in named variables.
    return field
        .Command(
            FormatString("^SF%s,%s\r\n", WideToAnsi(mask).c_str(), WideToAnsi(increment).c_str()))
        .Finish();
  });
}
