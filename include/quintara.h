/*
 * quintara.h - printer SDK for receipt printers (ESC/POS) and label printers
 * (CPCL, TSPL, ZPL) over USB, TCP, serial, parallel and a loopback port.
 *
 * Conventions, once for the whole header:
 * - Every function returns an int result code (QUINTARA_OK, a negative
 *   QUINTARA_ERROR_*, or for a failed USB write the positive system error
 *   code) unless its comment says otherwise. GetResultText() describes one.
 * - The printer handle comes first and is checked before anything is sent:
 *   a NULL, unknown or released handle, or one without a port (none opened,
 *   or closed with ClosePort), gives QUINTARA_ERROR_HANDLE (-2).
 * - A NULL pointer where a text, buffer or output pointer is required gives
 *   QUINTARA_ERROR_ARGUMENT (-1) and sends nothing; so does a number outside
 *   a range that its comment names as checked.
 * - Every number is an int. A one-byte command argument is the low 8 bits of
 *   its int, sent unchecked (300 goes out as 2C); a two-byte argument goes
 *   low byte first as the 16-bit two's complement of the value (-1 as FF FF,
 *   70000 as 70 11: bits above 15 are dropped). Only the ranges a comment
 *   names are checked; what a printer makes of other values is its own.
 * - Narrow texts (`const char*`) are sent byte for byte, whole at any length
 *   unless a limit is named. UTF-16 texts (`const char16_t*`) are converted
 *   to the narrow code page of SetAnsiCodePage. File paths: UTF-16 ones are
 *   opened as UTF-8, narrow ones as the bytes they are. A file to read (an
 *   image, a firmware or font file) must be a regular file: a FIFO, a
 *   device or a directory is refused at once, unread and never waited on,
 *   with the code the function gives for a file it cannot use.
 * - A command sent in several writes stops at its first failed write and
 *   returns that write's result; the writes before it have gone out. What a
 *   failed write returns on each port kind is under WriteData.
 * - Running out of memory gives QUINTARA_ERROR_NO_MEMORY (-4); the image
 *   functions give QUINTARA_ERROR_IMAGE (-5) instead.
 * - Each call runs on the caller's thread and returns when its writes are
 *   done and, for a query, when the reply has come or its wait has ended.
 *   Callbacks run on the caller's thread inside the call. Nothing is kept
 *   or buffered between calls but the handle and its port.
 * - Nothing the library returns needs freeing: returned texts are constant
 *   and live as long as the library.
 * - Different handles may be used from different threads; one handle is
 *   used by one thread at a time, with one exception: ClosePort or
 *   ReleasePrinter may end a handle from any thread while a call on it is
 *   still running (to end a stuck job, or a ReadDataLoop). That call then
 *   stops soon: its waits on the port end, a write gives -9 and hands no
 *   further byte to the port, a read gives what ReadData names for a closed
 *   port, a query its code for no reply. The port's descriptor stays taken
 *   until the call has returned, so no byte of it can reach a port opened
 *   meanwhile.
 */
#ifndef QUINTARA_H
#define QUINTARA_H

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

#if defined(QUINTARA_BUILDING)
#define QUINTARA_API __attribute__((visibility("default")))
#else
#define QUINTARA_API
#endif

/* Version of this library package (GetSdkVer gives the protocol-level SDK
 * version text that printers and tools expect, which is another thing). */
#define QUINTARA_VERSION_MAJOR 0
#define QUINTARA_VERSION_MINOR 2
#define QUINTARA_VERSION_PATCH 0

/* Opaque printer handle. */
typedef struct PrinterContext* PrinterHandle;

/* Progress of a download: fraction sent (0 < v <= 1), then 0.0 on success
 * or the negative result code as a float on failure. */
typedef void (*DownloadProgress)(float value);

/* Receives each line the library prints: stream 1 for a line that goes to
 * standard output by default, 2 for standard error. `line` is the whole line
 * as it would be printed, its line end included, valid during the call. */
typedef void (*QuintaraDiagnosticHandler)(int stream, const char* line, void* context);

/* Result codes. A failed USB write returns the system's positive error
 * number instead (GetResultText gives its description). */
enum QuintaraResult {
  QUINTARA_OK = 0,
  /* A NULL pointer, a number outside its checked range, a port string with
   * an unknown prefix or a missing field; nothing was sent. */
  QUINTARA_ERROR_ARGUMENT = -1,
  /* The handle is NULL, unknown or released, or has no port (none opened,
   * or closed with ClosePort); nothing was sent. */
  QUINTARA_ERROR_HANDLE = -2,
  /* Not supported by this kind of port (a loopback read or close, every
   * Bluetooth operation), or not by these printers. */
  QUINTARA_ERROR_UNSUPPORTED = -3,
  /* Memory for a port, a converted text or a command buffer ran out. */
  QUINTARA_ERROR_NO_MEMORY = -4,
  /* An image file is missing, is no regular file, cannot be decoded, is
   * over 65535 pixels on a side or 256 MiB decoded, or memory for its
   * raster ran out. */
  QUINTARA_ERROR_IMAGE = -5,
  /* A device or socket failed to open, connect (5 s limit) or be set up;
   * also a network address that is not dotted IPv4. */
  QUINTARA_ERROR_DEVICE = -8,
  /* A write failed, stalled past its 3000 ms wait, or went to a port whose
   * open had failed; also a download block after the first. */
  QUINTARA_ERROR_WRITE = -9,
  /* The printer gave no usable reply within the query's wait; or a file
   * to send is missing, no regular file, empty or unreadable. */
  QUINTARA_ERROR_NO_REPLY = -11,
  /* No USB printer is present, or none matches the port string. */
  QUINTARA_ERROR_NO_USB_PRINTER = -17,
  /* A firmware acknowledgement (the printer's echo) is missing or wrong. */
  QUINTARA_ERROR_ACKNOWLEDGE = -18,
  /* The caller's buffer is smaller than the listing; the size it needs
   * has been stored. */
  QUINTARA_ERROR_BUFFER_SMALL = -19,
  /* The list of serial ports cannot be read. */
  QUINTARA_ERROR_PORT_LIST = -21
};

/* ---- Handles and identity ---------------------------------------------- */

/* Creates a printer handle, with no port yet (open one with OpenPort). The
 * model name (UTF-16) is only kept: nothing reads it, and a name of 50 code
 * units or more is kept empty. NULL for a NULL model or when memory runs
 * out. Release the handle with ReleasePrinter. */
QUINTARA_API PrinterHandle InitPrinter(const char16_t* model);
/* As InitPrinter with a UTF-8 model name (a broken byte sequence becomes
 * U+FFFD), storing the new handle in *out. 0; -1 for a NULL out or model
 * (*out untouched) or when no handle could be made (*out set to NULL); -4
 * when memory for the converted name runs out. */
QUINTARA_API int PrinterCreator(PrinterHandle* out, const char* model);
/* Closes the handle's port as ClosePort does, then frees the handle, which is
 * invalid afterwards whatever the result. Returns the close result: 0; -2
 * when no port is attached (no port string was ever opened on it, or
 * ClosePort already closed it); -3 for a loopback port ("VP"). A NULL or
 * unknown handle also gives -2, and nothing is freed. Of two calls ending one
 * handle at once (ClosePort or ReleasePrinter, on two threads), one closes
 * the port and the other gives -2. */
QUINTARA_API int ReleasePrinter(PrinterHandle handle);
/* Closes the attached port and detaches it: 0, after which calls that need a
 * port give -2 until one is opened again. When the last open failed there is
 * nothing to close: 0, and the failed port stays attached (writes to it
 * fail). -2 for a NULL or unknown handle, or one with no port attached
 * (never opened, or already closed); -3 for a loopback port, which stays
 * attached and keeps working until ReleasePrinter. A USB port first waits up
 * to 3000 ms for the printer to take what the driver still holds. Safe from
 * any thread, also while another thread's call on the handle is running:
 * that call stops soon and fails (see the conventions above). Of two
 * ClosePort calls on one handle at once, one gives 0 and the other -2. */
QUINTARA_API int ClosePort(PrinterHandle handle);
/* Returns the constant SDK version text "Quintara.Windows.SDK_2.1.0.1", the
 * one printers and their tools expect (the package version is
 * QUINTARA_VERSION_*). The same pointer on every call. */
QUINTARA_API const char* GetSdkVer(void);
/* Returns the constant notice text: "MFT:" then the 55 bytes of a two-line
 * notice as two uppercase hex digits each, joined by single spaces (168
 * characters). */
QUINTARA_API const char* GetCopyRight(void);
/* Returns a constant English sentence for a result code: for a positive code
 * the system's description of that error number, for an unknown code
 * "Unknown result code.". Never NULL. */
QUINTARA_API const char* GetResultText(int code);
/* Chooses, for the whole process, the code page into which UTF-16 texts are
 * converted before they are sent (CPCL and ZPL texts, Bluetooth settings,
 * font names, the network address), by iconv name ("CP1252", "GB18030",
 * "UTF-8"); a character it lacks is sent as '?'. NULL or "" goes back to the
 * locale's character set (plain ASCII taken as UTF-8). 0, or -1 for a name
 * iconv does not know (the choice stays). File paths are not affected.
 * Thread-safe.
 * The printer reads label texts in the character set its job selects (ZPL
 * ^CI, TSPL CODEPAGE, CPCL ENCODING or COUNTRY), else in its default code
 * page; it knows nothing of this choice. Left at the locale's, which is UTF-8
 * on most Linux systems, an accented letter goes out as two UTF-8 bytes and a
 * printer in its default page prints them as two wrong characters (the
 * preview shows them so, and its notes point such a job out). Choose the
 * printer's page here, or UTF-8 here and in the job (^CI28, CODEPAGE UTF-8,
 * ENCODING UTF-8). */
QUINTARA_API int SetAnsiCodePage(const char* name);

/* Routes the library's printed lines to handler(stream, line, context): the
 * GetPrinterState status line, diagnostic reports, discovery answers and
 * FirmwareUpgrade's "open fail". NULL restores printing on stdout / stderr,
 * and a handler that does nothing silences them. The handler runs on the
 * thread of the call that prints. Thread-safe: the handler's calls never
 * overlap, so it need not be thread-safe itself, and once this returns the
 * previous handler is not called again (its context may be freed). The
 * handler may call into the library, this function included. */
QUINTARA_API void SetDiagnosticHandler(QuintaraDiagnosticHandler handler, void* context);

/* ---- Ports and raw transfer --------------------------------------------- */

/* Attaches a port to the handle and opens it in asynchronous mode (reads and
 * writes with bounded waits). A port already attached is closed and dropped
 * first. The port string's prefix, in any letter case, picks the kind:
 *   "NET,a.b.c.d[,port]"    TCP to a dotted IPv4 address (no host names),
 *                           port 9100 unless given (its low 16 bits are
 *                           used); further fields are ignored. The connect
 *                           gives up after 5 s.
 *   "USB,name"              a printer of ListPrinters: an empty name picks
 *                           the first; else the first whose device path
 *                           ("/dev/usb/lp0") equals name, else the first
 *                           whose port name ("USB001", exact case) does,
 *                           else the first whose description does; else,
 *                           for a name with '#', the first whose key
 *                           "VID_xxxx&PID_xxxx#SERIAL" holds the text after
 *                           the '#' (17 units at most, any case).
 *   "COMn,baud"             the n-th port of ListComPorts, or with
 *   "COM/dev/ttyUSB0,baud"  a path that device: raw 8N1 at the baud rate
 *                           (any from 1 up), locked against other users;
 *                           RTS/CTS flow control as the driver has it, no
 *                           XON/XOFF on output (0x11 and 0x13 pass as
 *                           data); further fields are ignored.
 *   "LPTn", "LPT/path"      /dev/lp(n-1), or that path; write-only. Either
 *                           must be a character device: a regular file, a
 *                           FIFO or a directory gives -8 and is left as it
 *                           was. Any other text after LPT ("LPT1,x") names
 *                           no device.
 *   "VP"                    the loopback port (see Verifycmd).
 *   "BT,..."                Bluetooth: recognised, not supported.
 * A NET port or COM baud field is read as strtol reads a decimal number:
 * white space (space, \t, \n, \v, \f, \r), then an optional + or -, then
 * digits; the number ends at the first character that is no digit, and the
 * rest of the field is ignored (" +9100", "9100x" and "09100" are all 9100;
 * "9600abc" is 9600). The value must lie in -2147483648 to 2147483647.
 * 0 when open; -2 handle; -1 NULL or no known prefix (the handle's port is
 * left as it was), fewer than two fields for NET or COM, a NET port or COM
 * baud field with no digit where the number begins (empty, "abc", "+",
 * "- 5") or whose value is out of that range, a baud rate below 1;
 * -3 Bluetooth; -4 no memory; -8 a NET address not in dotted IPv4, a connect
 * refused, unreachable or not done within 5 s, a device that is missing,
 * busy, locked or refuses its settings (also COMn beyond the listing, and
 * an LPT path that is no character device); -17 no USB printer, or none
 * matches. A port whose open failed stays attached, and writes to it fail
 * (see WriteData). */
QUINTARA_API int OpenPort(PrinterHandle handle, const char16_t* port);
/* As OpenPort in synchronous (blocking) mode. A network connect still gives
 * up after 5 s; after it, writes wait as long as the printer takes (a serial
 * write: 10 ms a byte + 50 ms), and reads wait as ReadData says. "VP" gives
 * -3 here, yet the loopback port is attached and writes to it are kept. */
QUINTARA_API int OpenPortSync(PrinterHandle handle, const char16_t* port);
/* As OpenPort with a UTF-8 port string (a broken byte sequence becomes
 * U+FFFD). */
QUINTARA_API int PortOpen(PrinterHandle handle, const char* port);
/* Sends length bytes (0 makes one empty write) to the attached port in
 * pieces of at most 256 bytes, stopping at the first piece that fails. 0
 * when every byte went out; -2 handle; -1 NULL data or a negative length,
 * nothing sent. A failed piece gives, by port kind:
 *   NET  -9: a send failed, or (asynchronous) the socket took nothing for
 *        3000 ms;
 *   USB  the positive errno: ENODEV or EIO unplugged, EBADF not open,
 *        ETIMEDOUT (asynchronous) a piece not taken within 3000 ms;
 *   COM  -9: a piece not done within 10 ms a byte + 50 ms (asynchronous: at
 *        most 3000 ms);
 *   LPT  -9: not done within 3000 ms (asynchronous; the port then closes
 *        itself, and later writes give -9 until it is opened again);
 *   BT   -3.
 * A port whose open failed gives -9 (USB: EBADF). A write that ClosePort or
 * ReleasePrinter on another thread cut short gives -9 on every kind, and no
 * piece after it goes out. The loopback port keeps the last piece it took
 * for Verifycmd and gives 0. */
QUINTARA_API int WriteData(PrinterHandle handle, const void* data, int length);
/* Reads what the printer has sent, at most capacity bytes, into buffer, and
 * returns the byte count; a reply may take several reads. -2 handle; -1 NULL
 * buffer or a negative capacity. By port kind:
 *   NET  asynchronous: waits about 3.5 s for data, -1 when none came;
 *        synchronous: waits without limit. 0 when the printer closed the
 *        connection; -1 on a connection error, when the open had failed, or
 *        when ClosePort on another thread closed the port (which ends the
 *        wait at once).
 *   USB  0 when nothing came within 3000 ms (synchronous: waits until data
 *        comes, the printer is unplugged (0) or the port is closed); -8 when
 *        the port is not open.
 *   COM  ends 50 ms after the last byte came, and at the latest after 10 ms
 *        a byte of capacity + 50 ms (asynchronous: 3000 ms at most); 0 when
 *        nothing came; -8 when the port is not open.
 *   LPT, VP (loopback) and BT: -3. */
QUINTARA_API int ReadData(PrinterHandle handle, void* buffer, int capacity);
/* As ReadData, except on a USB port, where it waits without a time limit in
 * both modes: until data comes, the printer is unplugged (0) or another
 * thread calls ClosePort on the handle (0; ClosePort returns once this call
 * has). On every other kind it is exactly ReadData (a NET read ended by
 * ClosePort gives -1). */
QUINTARA_API int ReadDataLoop(PrinterHandle handle, void* buffer, int capacity);
/* 1 when the loopback capture holds exactly these length bytes, else 0 (NULL
 * data: 0). The capture is one for the whole process: the last piece any
 * loopback port took (WriteData hands it at most 256 bytes at a time, so after
 * a longer write only the last piece), empty before the first; ClosePort and
 * ReleasePrinter leave it. The handle is not used. */
QUINTARA_API int Verifycmd(PrinterHandle handle, const void* data, int length);

/* ---- ESC/POS text and characters ---------------------------------------- */

/* Receipt printer (ESC/POS) commands. Each one goes out in one write unless
 * its comment says otherwise, and the function returns that write's result:
 * 0; -2 for an unusable handle, nothing sent; or the port's failure (see
 * WriteData). Numbers are sent as their low byte (two-byte ones low byte
 * first), unchecked: the ranges below say what the printer takes, and only
 * FeedLine refuses a value outside its range. The library keeps no printer
 * state: a setting lasts in the printer until it is changed or reset
 * (PrinterInitialize, and every PrintBarCode). Positions and spacings are in
 * the printer's motion units (SetHorizontalAndVerticalMotionUnits). */

/* ESC @ (1B 40): resets the printer's settings (justification, character
 * size, fonts, modes) to its defaults and clears its print buffer. */
QUINTARA_API int PrinterInitialize(PrinterHandle handle);
/* LF (0A): prints the line buffer and feeds one line. */
QUINTARA_API int PrintAndFeedLine(PrinterHandle handle);
/* ESC d n (1B 64 n): prints the line buffer and feeds `lines` lines, 0-255;
 * outside that range (negative too) -1, nothing sent. */
QUINTARA_API int FeedLine(PrinterHandle handle, int lines);
/* ESC a n 00 (1B 61 n 00, four bytes): justification of the lines that
 * follow: 0 left, 1 centre, 2 right. */
QUINTARA_API int SetAlign(PrinterHandle handle, int alignment);
/* ESC E n (1B 45 n): emphasised (bold) text, 1 on, 0 off. */
QUINTARA_API int SetTextBold(PrinterHandle handle, int on);
/* ESC M n (1B 4D n): character font, 0 font A, 1 font B (the printer's
 * fonts). */
QUINTARA_API int SetTextFont(PrinterHandle handle, int font);
/* ESC 3 n (1B 33 n): line spacing, 0-255 motion units. */
QUINTARA_API int SetTextLineSpace(PrinterHandle handle, int spacing);
/* ESC SP n (1B 20 n): space added on the right of each character, 0-255
 * motion units. */
QUINTARA_API int SetCharacterPitch(PrinterHandle handle, int spacing);
/* ESC t n (1B 74 n): the character code table in which the printer reads
 * text bytes, by the printer's table number (256 goes out as 0). */
QUINTARA_API int SetCodePage(PrinterHandle handle, int table);
/* ESC R n (1B 52 n): international character set, by the printer's number. */
QUINTARA_API int SetInternationalCharacter(PrinterHandle handle, int set);
/* ESC $ nL nH (1B 24 nL nH): the next character prints `position` motion
 * units from the start of the line, 0-65535 (300 goes as 2C 01). */
QUINTARA_API int SetAbsolutePrintPosition(PrinterHandle handle, int position);
/* ESC \ nL nH (1B 5C nL nH): moves the print position by `offset` motion
 * units, negative to the left, -32768 to 32767 (-1 goes as FF FF). */
QUINTARA_API int SetRelativeHorizontal(PrinterHandle handle, int offset);
/* 1F 1B 1F 67: the printer prints its self-test page. */
QUINTARA_API int PrintSelfTest(PrinterHandle handle);
/* ESC ? n (1B 3F n): deletes the user-defined character of code n. */
QUINTARA_API int DeleteUserDefinedCharacter(PrinterHandle handle, int code);
/* 1F 1B 25 n: the user-defined character set on (1) or off (0). */
QUINTARA_API int EnableUserDefinedCharacter(PrinterHandle handle, int on);
/* Defines user-defined characters: 1F 1B 26 in one write, then the caller's
 * length bytes as they are in a second (y c1 c2, then per character its
 * width x and its x * y column bytes, as ESC & takes them). -1 for NULL data
 * or a negative length, nothing sent; a failed first write stops the call. */
QUINTARA_API int DefineUserDefinedCharacters(PrinterHandle handle, const void* data, int length);
/* Sends the text's bytes as they are, whole, in the printer's code table; no
 * line feed is added (the printer prints them at the next LF). An empty text
 * makes one empty write. NULL text: -1, nothing sent. */
QUINTARA_API int PrintTextS(PrinterHandle handle, const char* text);
/* Sends a text with a justification and a character size, in separate writes:
 * ESC a alignment 00 (0 left, 1 centre, 2 right), GS ! size (1D 21 size: the
 * upper four bits width - 1, the lower four height - 1, so 0x11 is double
 * width and height, 0 normal), the text bytes; then ESC a 0 00 when alignment
 * is not 0 and GS ! 0 when size is above 0, so later text is left-justified
 * at normal size (a negative size is not undone). No line feed is added.
 * Stops at the first failed write. NULL text: -1, nothing sent. */
QUINTARA_API int PrintText(PrinterHandle handle, const char* text, int alignment, int size);
/* As PrintText, for a UTF-8 text that the library encodes into the printer's
 * character code tables (SetPrinterCodeTables; the common numbering until
 * then): each character goes out in the table the printer is in when that
 * table holds it, else in a declared table that does, selected by ESC t n
 * (1B 74 n) just before it, choosing the table that also holds the most of
 * the characters after it, so mixed text switches as little as it can. A
 * character in no single-byte table goes out in the double-byte charset of
 * a "kanji=" entry between FS & (1C 26) and FS . (1C 2E), else as '?'. The
 * handle remembers the printer's table: SetCodePage sets it, PrinterInitialize
 * and PrintBarCode (which send ESC @) put it back to 0. Characters below
 * U+0080 go out as they are. Invalid UTF-8 or NULL: -1, nothing sent. */
QUINTARA_API int PrintTextUtf8(PrinterHandle handle, const char* utf8, int alignment, int size);
/* Declares the character code tables the handle's printer has, for
 * PrintTextUtf8: "n=charset,..." with n the ESC t number (0-255) and the
 * charset's iconv name, any case (e.g. "0=CP437,16=CP1252,17=CP866"), at most
 * 64 tables; one entry "kanji=charset" (GB18030, SHIFT_JIS, BIG5, EUC-KR) adds
 * the printer's double-byte mode. Until called: 0 CP437, 2 CP850, 3 CP860,
 * 4 CP863, 5 CP865, 13 CP857, 14 CP737, 15 ISO-8859-7, 16 CP1252, 17 CP866,
 * 18 CP852, 19 CP858, 45 CP1250, 46 CP1251, 47 CP1253, 48 CP1254, 49 CP1255,
 * 50 CP1256, 51 CP1257, 52 CP1258. Sends nothing. -1, the previous set kept,
 * for NULL, a malformed list, a number given twice or a charset iconv does not
 * know (or, for a table, that is not single-byte over ASCII); -2 for an
 * unknown handle (a port is not needed). */
QUINTARA_API int SetPrinterCodeTables(PrinterHandle handle, const char* tables);

/* ---- ESC/POS barcodes and 2D symbols ------------------------------------ */

/* Prints a one-dimensional barcode, sent in one write: ESC @, ESC a alignment,
 * GS H hriPosition, GS w width, GS h height, GS k type n and the data (n its
 * length), LF LF, ESC @, 00; then ESC a 0 00 in a second write when alignment
 * is not 0. The two ESC @ reset every earlier setting (justification,
 * character size, fonts, bold): set them again after a barcode.
 * type: 65 UPC-A, 66 UPC-E, 67 EAN13, 68 EAN8, 69 CODE39, 70 ITF, 71 CODABAR,
 * 72 CODE93, 73 CODE128 (another value is sent as it is and makes no valid
 * barcode); width: module width, dots; height: bar height, dots; alignment:
 * 0 left, 1 centre, 2 right; hriPosition: the human-readable text 0 none,
 * 1 above, 2 below, 3 both. Each is sent as its low byte. Data of at most 255
 * bytes; longer, or NULL: -1, nothing sent. The data goes out as given:
 * CODE128 data must begin with its code set, "{A", "{B" or "{C" ("{BSKU-42"),
 * or printers of the common command set print no barcode (the preview shows
 * none, with a note). */
QUINTARA_API int PrintBarCode(PrinterHandle handle, int type, const char* data, int width,
                              int height, int alignment, int hriPosition);
/* Prints a PDF417 (type 48) or QR code (type 49) symbol, each command in its
 * own write, stopping at the first that fails: ESC a alignment 00, the symbol
 * commands, then ESC a 0 00 when alignment is not 0. PDF417 (GS ( k pL pH 30
 * ...): module width moduleSize (dots), row height rowHeight (times the module
 * width), error correction, the data, print. errorCorrection up to 40 (0 and
 * negatives too) is a ratio, 1-40 = 10-400 %; above 40 a level, 48-56 = 0-8. QR
 * uses the short GS ( k form these printers take, without the pL pH of the
 * ESC/POS form: 1D 28 6B 30 67 moduleSize (module size, dots), 30 69
 * errorCorrection (the printer's level code), 30 80 nL nH and the data, 30 81
 * print; rowHeight is not used. Numbers go as their low byte. -1, nothing
 * sent, for NULL data or data over 65532 bytes (PDF417) or 65535 (QR); -1
 * also for another type, after ESC a alignment 00 has gone out (no reset
 * follows); -4 when memory for the data command runs out, nothing sent. */
QUINTARA_API int PrintSymbol(PrinterHandle handle, int type, const char* data, int errorCorrection,
                             int moduleSize, int rowHeight, int alignment);
/* Prints a QR code in the GS ( k pL pH form every printer of the command
 * set reads (1D 28 6B pL pH 31 fn ...), each command in its own write,
 * stopping at the first that fails: ESC a alignment 00, model 2 (fn 65: 04 00
 * 31 41 32 00), module size (fn 67: 03 00 31 43 moduleSize), error level
 * (fn 69: 03 00 31 45 and 48-51 for errorLevel 0-3 = L, M, Q, H), the data
 * (fn 80: pL pH = length + 3, 31 50 30 and `length` bytes, NUL bytes
 * included), print (fn 81: 03 00 31 51 30); then ESC a 0 00 when alignment is
 * not 0. -1, nothing sent, for NULL data, a length outside 1-7089, moduleSize
 * outside 1-16, errorLevel outside 0-3 or alignment outside 0-2 (0 left,
 * 1 centre, 2 right). */
QUINTARA_API int PrintQRCode(PrinterHandle handle, const char* data, int length, int moduleSize,
                             int errorLevel, int alignment);
/* Prints a PDF417 symbol in the same form with cn 48 (30): ESC a alignment
 * 00, columns (fn 65, 0-30), rows (fn 66, 3-90), module width (fn 67, 2-8
 * dots), row height (fn 68, 2-8 times the module width), error level (fn 69:
 * 04 00 30 45 30 and 48-56 for errorLevel 0-8), the data (fn 80, `length`
 * bytes, NUL bytes included), print (fn 81); then ESC a 0 00 when alignment is
 * not 0. 0 columns or rows lets the printer choose. -1, nothing sent, for NULL
 * data, a length outside 1-65532 or a value outside its range. */
QUINTARA_API int PrintPDF417(PrinterHandle handle, const char* data, int length, int columns,
                             int rows, int moduleWidth, int rowHeight, int errorLevel,
                             int alignment);

/* ---- ESC/POS paper motion, page mode and peripherals -------------------- */

/* Each sends one fixed command in one write, as the text commands above do:
 * 0, -2 (nothing sent) or the port's failure. Nothing here is range-checked. */

/* GS V m (1D 56 m): cuts the paper; mode 0 (or 48) full cut, 1 (or 49)
 * partial, as the printer offers them. */
QUINTARA_API int CutPaper(PrinterHandle handle, int mode);
/* GS V 66 n (1D 56 42 n): feeds the paper to the cut position plus
 * `distance` motion units, 0-255 (300 goes as 2C), then cuts. */
QUINTARA_API int CutPaperWithDistance(PrinterHandle handle, int distance);
/* ESC p m t1 t2 (1B 70 pin onTime offTime): cash drawer pulse on connector
 * pin 2 (pin 0 or 48) or pin 5 (1 or 49), on for onTime x 2 ms and off for
 * offTime x 2 ms, each 0-255. */
QUINTARA_API int OpenCashDrawer(PrinterHandle handle, int pin, int onTime, int offTime);
/* ESC S (1B 53): standard mode. Data composed in page mode and not yet
 * printed is discarded by the printer: print it first (PrintDataInPageMode). */
QUINTARA_API int SelectStandardMode(PrinterHandle handle);
/* The same function as SelectStandardMode under a second name: sends ESC S
 * only, so it does not print the page-mode data either. */
QUINTARA_API int PrintAndReturnStandardMode(PrinterHandle handle);
/* ESC L (1B 4C): page mode: what follows is composed in the print area and
 * printed by PrintDataInPageMode. */
QUINTARA_API int SelectPageMode(PrinterHandle handle);
/* ESC W (1B 57 xL xH yL yH wL wH hL hH): the print area in page mode, origin
 * x, y and size width x height, motion units, each 0-65535. */
QUINTARA_API int SetPrintAreaInPageMode(PrinterHandle handle, int x, int y, int width, int height);
/* CAN (18): discards the page-mode data of the print area. */
QUINTARA_API int CancelPrintDataInPageMode(PrinterHandle handle);
/* ESC T n (1B 54 n): print direction and starting corner in page mode, 0-3:
 * 0 left to right, 1 bottom to top, 2 right to left, 3 top to bottom. */
QUINTARA_API int SelectPrintDirectionInPageMode(PrinterHandle handle, int direction);
/* GS $ nL nH (1D 24 nL nH): vertical print position in page mode, motion
 * units from the start of the print area, 0-65535. */
QUINTARA_API int SetAbsoluteVerticalPrintPositionInPageMode(PrinterHandle handle, int position);
/* ESC FF (1B 0C): prints the page-mode data and stays in page mode. */
QUINTARA_API int PrintDataInPageMode(PrinterHandle handle);
/* FF (0C): prints and feeds label or marked paper to the start of the next
 * label. */
QUINTARA_API int PositionNextLabel(PrinterHandle handle);
/* GS P x y (1D 50 x y): motion units of 1/x inch across and 1/y inch down,
 * each 0-255. */
QUINTARA_API int SetHorizontalAndVerticalMotionUnits(PrinterHandle handle, int x, int y);
/* GS ( K 02 00 32 n (1D 28 4B 02 00 32 n): print speed level n, in the
 * printer's range. */
QUINTARA_API int SetPrintSpeed(PrinterHandle handle, int level);
/* 1F 1B 1F 80 04 05 06 then 44 for any on but 0, 66 for 0: black-mark
 * detection (paper with printed marks) on or off. */
QUINTARA_API int EnableBlackMark(PrinterHandle handle, int on);
/* 1F 1B 1F 81 04 05 06 nL nH: the black-mark distance, in the printer's
 * units, 0-65535. */
QUINTARA_API int SetBlackMarkDistance(PrinterHandle handle, int distance);
/* 1F 1B 1F 82 04 05 06 nL nH: the black-mark height, in the printer's units,
 * 0-65535. */
QUINTARA_API int SetBlackMarkHeight(PrinterHandle handle, int height);
/* GS FF (1D 0C): feeds marked paper to the print start position. */
QUINTARA_API int GoHomeWithBlackMark(PrinterHandle handle);
/* GS ( F 04 00 a m nL nH (1D 28 46 04 00 ...): moves the print start
 * (target 1) or cut position (target 2) by `value` motion units, 0-65535,
 * forward (direction 48) or backward (49). */
QUINTARA_API int SetBlackMarkAdjust(PrinterHandle handle, int target, int direction, int value);

/* ---- ESC/POS status and firmware ---------------------------------------- */

/* Real-time status: DLE EOT n (10 04 n, n = the low byte of *state: 1
 * printer, 2 off-line cause, 3 error cause, 4 paper sensor) once to prime the
 * printer, one read to drain its answer, the request again, a 200 ms sleep,
 * then one read of up to 10 bytes. Each read waits as an asynchronous
 * ReadData does (3.5 s on NET, 3 s on USB) in either mode, so a silent
 * printer costs 200 ms plus two read waits. 0: *state = the first reply byte (0-255); a reply of
 * two bytes or more also prints its first five as "0x%2X,0x%2X,0x%2X,0x%2X,0x%2X" and a line end (0
 * for bytes not received) on stdout or through SetDiagnosticHandler. -2 for an unusable handle and
 * -1 for a NULL state, nothing sent; the second request's failed write result; -11 when no reply
 * came (also on loopback and LPT ports), *state untouched. */
QUINTARA_API int GetPrinterState(PrinterHandle handle, int* state);
/* Sends a receipt printer firmware file (narrow path) in three stages, each
 * under the header 1F 1B 1F 00 00 01 F0 s: file bytes 0-3 (s 00) and 4-7
 * (s 01), each of which the printer must echo back, then (s 02) the rest in
 * blocks of up to 256 bytes; the printer confirms the whole file by echoing
 * its last 4 bytes. Each echo is one port read of up to 4 bytes, waiting as
 * an asynchronous ReadData does, in either mode. progress (NULL for none)
 * gets bytes sent / file size after each stage and block, then 0.0 on success or the result code as
 * a float on failure. 0; -1 NULL path; -11 the file is missing (an "open fail: <reason>" line goes
 * to stderr or through SetDiagnosticHandler), no regular file, empty, under 13 bytes or unreadable;
 * -18 an echo missing or wrong, nothing more sent; -2 an unusable handle, nothing opened (reported
 * through progress too; a NULL path is not); else the failed write's result. */
QUINTARA_API int FirmwareUpgrade(PrinterHandle handle, const char* path, DownloadProgress progress);

/* ---- ESC/POS images ------------------------------------------------------ */

/* Prints an image file as GS v 0 raster bands of 24 rows (the last one
 * shorter): per band an 8-byte header 1D 76 30 m xL xH yL 00 in one write,
 * then its rows in another, (width + 7) / 8 bytes a row, the leftmost pixel
 * in the high bit, 1 = dark (alpha above 30 and red + green + blue at most
 * 382). mode (m, low byte): 0 normal, 1 double width, 2 double height, 3 both.
 * PNG, JPEG, GIF (its first frame) or BMP, told by the content; the UTF-16
 * path is opened as UTF-8. The whole file is converted before anything is
 * sent; an image without pixels sends nothing and gives 0. -2 for an
 * unusable handle and -1 for a NULL path, nothing sent; -5 when the file is
 * missing, no regular file or cannot be decoded, is over 65535 pixels on a
 * side or 256 MiB decoded (4 bytes a pixel), or memory for it runs out:
 * nothing sent; a failed write ends the image (bands before it have
 * printed) and is returned. */
QUINTARA_API int PrintImageW(PrinterHandle handle, const char16_t* path, int mode);
/* As PrintImageW with a narrow path, opened as the bytes it is. */
QUINTARA_API int PrintImage(PrinterHandle handle, const char* path, int mode);
/* Stores count image files in the printer's NV memory, numbered 1 to count in
 * list order (printers drop the images stored before): FS q count (1C 71 n),
 * then per image, in one write each, xL xH yL yH ((width + 7) / 8 and
 * (height + 7) / 8, low byte first) and its column raster: (width + 7) / 8 x 8
 * columns left to right, each (height + 7) / 8 bytes top to bottom, the top
 * pixel in the high bit, 1 = dark. Every file is converted before anything is
 * sent, and all rasters are held at once. count 0-255, else -1; 0 sends
 * FS q 00 alone. -2 for an unusable handle; -5 for a NULL list or entry and
 * for each image failure of PrintImageW, nothing sent; a failed write ends
 * the definition and is returned. */
QUINTARA_API int DefineNVImageCompatibleW(PrinterHandle handle, const char16_t* const* paths,
                                          int count);
/* As DefineNVImageCompatibleW with narrow paths, opened as the bytes they are. */
QUINTARA_API int DefineNVImageCompatible(PrinterHandle handle, const char* const* paths, int count);
/* FS p n m (1C 70 n m): prints stored NV image `number` (from 1, low byte)
 * with mode m (low byte): 0 normal, 1 double width, 2 double height, 3 both.
 * A number with no image stored is the printer's affair. */
QUINTARA_API int PrintNVImageCompatible(PrinterHandle handle, int number, int mode);

/* ---- Label printer status and identity ---------------------------------- */

/* Label printer status: the 14-byte request 1B 21 65 78 69 74 0D 0A 7E 21 45
 * 1B 21 3F (ESC ! exit CR LF ~!E ESC !?) once to prime the printer, one read
 * to drain its answer, the request again, a 200 ms sleep, then one read of up
 * to 10 bytes. Each read waits as an asynchronous ReadData does (3.5 s on
 * NET, 3 s on USB) in either mode, so a silent printer costs 200 ms plus two
 * read waits.
 * 0: *status = the second reply byte, or the only one of a one-byte reply
 * (0-255; its bits are the printer's). -2 for an unusable handle and -1 for a
 * NULL status, nothing sent; the second request's failed write result; -11
 * when no reply came (also on loopback and LPT ports), *status untouched. */
QUINTARA_API int CPCL_GetPrinterStatus(PrinterHandle handle, int* status);
/* The same function as CPCL_GetPrinterStatus under its ZPL name. */
QUINTARA_API int ZPL_GetPrinterStatus(PrinterHandle handle, int* status);
/* As CPCL_GetPrinterStatus, with a 100 ms sleep, storing the last byte
 * received (byte n of an n-byte reply) instead of the second. */
QUINTARA_API int TSPL_GetPrinterStatus(PrinterHandle handle, int* status);
/* Serial number: sends "DIGNOSTIC DIGREPORT REPSERIAL" CR LF and a zero byte
 * (32 bytes), sleeps 200 ms, then reads up to 60 bytes once (waiting as
 * an asynchronous ReadData does, in either mode). The value is what the
 * reply, up to its first zero byte, holds after its first colon, less its last byte (the line end:
 * of a CR LF the CR stays). buffer must hold 59 bytes: up to 58 and a terminating zero. 0 with the
 * value stored; -2 for an unusable handle and -1 for a NULL buffer, nothing sent; the request's
 * failed write result; -11 when no reply came, it holds no colon or ends at the colon: buffer
 * untouched. */
QUINTARA_API int TSPL_GetSN(PrinterHandle handle, char* buffer);
/* Ribbon state: sends OUT GETSETTING$("CONFIG","TSPL","RIBBON") CR LF (43
 * bytes), sleeps 200 ms, then reads up to 10 bytes once (waiting as an
 * asynchronous ReadData does, in either mode). 0 with *state = 0 when the
 * reply starts with the digit 0 (no ribbon in use), else 1; -2 for an unusable handle and -1 for a
 * NULL state, nothing sent; the request's failed write result; -11 when no reply came, *state
 * untouched. */
QUINTARA_API int TSPL_GetRibbonState(PrinterHandle handle, int* state);

/* ---- Local ports: USB printers and serial ports ------------------------- */

/* Lists the USB printers (usblp, /dev/usb/lpN) as 584-byte records: UTF-16 description
 * (product or 1284 model, 32 units) then port name ("USB001" for lp0, 260 units), zero-padded.
 * No printer: 0, nothing written. Else *needed = count * 584 and -19 when size is smaller
 * (buffer untouched), or 0 with the records; -1 NULL needed (or NULL buffer that must hold them).
 * OpenPort says how "USB,name" picks one of them. */
QUINTARA_API int ListPrinters(void* buffer, unsigned int size, int* needed);
/* Lists the real serial ports as 584-byte records: device path ("/dev/ttyUSB0", 32 units) then
 * COM name ("COM1", 260 units), zero-padded; COM numbers follow ttyS*, ttyUSB*, ttyACM*, others.
 * *needed = count * 584 always (0 for none); -19 when size is smaller (buffer untouched), else 0
 * with the records; -21 /sys/class/tty unreadable; -1 NULL needed (or NULL buffer that must hold
 * them). */
QUINTARA_API int ListComPorts(void* buffer, unsigned int size, int* needed);

/* ---- Network discovery and addressing ------------------------------------ */

/* A network printer's settings as the discovery datagrams carry them: 23
 * bytes, no padding, each field the bytes on the wire (IP 192.168.1.90 is
 * C0 A8 01 5A). fixed1 and fixed2 are 22 00 and 8C 17 in SetEscNetInfo's
 * datagram; in answers they hold whatever the printer sent. */
typedef struct NetDeviceRecord {
  unsigned char mac[6];
  unsigned char fixed1[2];
  unsigned char ip[4];
  unsigned char mask[4];
  unsigned char gateway[4];
  unsigned char fixed2[2];
  unsigned char dhcp;
} NetDeviceRecord;

/* Called by SearchEscNetDevice on the caller's thread, once per answer in the
 * order answers are read; `record` is valid only during the call. */
typedef void (*NetDeviceCallback)(const NetDeviceRecord* record, void* context);

/* Broadcasts "QD0001FIND" to 255.255.255.255:9000 from port 9600 of each
 * local IPv4 address (interfaces up, not loopback, with a broadcast address)
 * and collects answers on port 9600 (sent to that address or broadcast) for
 * timeoutSeconds to timeoutSeconds + 1 s; a negative time-out reads once
 * without waiting. Each datagram of at least 34 bytes beginning "QD0001FOUND"
 * calls callback(bytes 11-33, context) (callback may be NULL); shorter ones
 * are ignored. Every datagram received (at most 100 bytes of it) is printed
 * as "Response from server: TEXT\n", TEXT ending at its first zero byte, on
 * standard output or through SetDiagnosticHandler. 0 after the search; -1
 * when no socket could be bound to port 9600 and send (no usable address, the
 * interface list cannot be read, or the port is taken: one search at a time
 * per address). */
QUINTARA_API int SearchEscNetDevice(int timeoutSeconds, NetDeviceCallback callback, void* context);
/* Broadcasts "QD0001SAVE" + the record (mac 6 bytes, 22 00, ip, mask and
 * gateway 4 bytes each, 8C 17, the low byte of dhcp) to 255.255.255.255:9000
 * from port 9600 of each local IPv4 address; the printer with that MAC takes
 * the settings. No answer is awaited. 0 when sent (or there is no usable
 * address); -1 for a NULL pointer; -8 when a socket cannot be made or set up,
 * the interface list cannot be read, or the datagram could go out from none
 * of the addresses (port 9600 taken). */
QUINTARA_API int SetEscNetInfo(const unsigned char* mac, const unsigned char* ip,
                               const unsigned char* mask, const unsigned char* gateway, int dhcp);

/* ---- CPCL labels ---------------------------------------------------------- */

/* A label is CPCL_AddLabel, then content and setting lines, then CPCL_Print,
 * CPCL_NextLabelPos or CPCL_Abort. Each call sends its command at once as
 * ASCII lines ending in CR LF; the library keeps no label state and does not
 * check the order (the printer does). Positions and sizes are in dots;
 * numbers are sent in decimal as given, unchecked unless a range is named.
 * UTF-16 texts are sent in the narrow code page (SetAnsiCodePage), whole,
 * however long. Results: 0; -2 for the handle; -1 for a NULL pointer or an
 * argument outside its range (nothing sent); -4 when a converted text cannot
 * be allocated (nothing sent); else the code of the failed write (-9, or a
 * positive USB error), after which no further piece is written. */

/* "! offset 200 200 height quantity": starts a label at 200 x 200 dpi.
 * offset: horizontal offset of the whole label; height: label height; both in
 * dots. quantity: number of copies. */
QUINTARA_API int CPCL_AddLabel(PrinterHandle handle, int offset, int height, int quantity);
/* "LEFT", "CENTER" or "RIGHT" for alignment 0, 1 or 2: justification of the
 * fields that follow; -1 for any other value. */
QUINTARA_API int CPCL_SetAlign(PrinterHandle handle, int alignment);
/* Text at x, y: "T font size x y " (T90, T180, T270 for rotation 1, 2, 3: 90,
 * 180, 270 degrees; -1 for a rotation outside 0-3), then the text, then CR LF,
 * in three writes. font: the printer's font name or number, narrow text sent
 * as it is; size: the font's size number. NULL font or text: -1. */
QUINTARA_API int CPCL_AddText(PrinterHandle handle, int rotation, const char* font, int size, int x,
                              int y, const char16_t* text);
/* Barcode of data at x, y: "BARCODE type width ratio height x y data" in one
 * write ("VBARCODE", rotated 90 degrees, for vertical 1; -1 for vertical
 * outside 0-1). width: narrow bar, dots; ratio: the printer's wide-to-narrow
 * ratio number; height: dots. type 0-29, else -1: 0 UPCA, 1 UPCA2, 2 UPCA5,
 * 3 UPCE, 4 UPCE2, 5 UPCE5, 6 EAN13, 7 EAN132, 8 EAN135, 9 EAN8, 10 EAN82,
 * 11 EAN85, 12 39, 13 39C, 14 F39, 15 F39C, 16 93, 17 I2OF5, 18 I2OF5C,
 * 19 I2OF5G, 20 128, 21 UCCEAN128, 22 CODABAR, 23 CODABAR16, 24 MSI, 25 MSI10,
 * 26 MSI1010, 27 MSI1110, 28 POSTNET, 29 FIM. NULL data: -1. */
QUINTARA_API int CPCL_AddBarCode(PrinterHandle handle, int vertical, int type, int width, int ratio,
                                 int height, int x, int y, const char16_t* data);
/* Human-readable text under the barcodes that follow: on = 1 sends
 * "BARCODE-TEXT font size offset" (offset: dots between bars and text); any
 * other value sends "BARCODE-TEXT OFF". */
QUINTARA_API int CPCL_AddBarCodeText(PrinterHandle handle, int on, int font, int size, int offset);
/* QR code at x, y: "B QR x y M model U unit " CR LF and the error-correction
 * letter with automatic data mode ("HA," "QA," "MA," "LA," for level 0-3,
 * else -1), then the text, then CR LF "ENDQR" CR LF, in three writes ("VB QR"
 * for vertical 1). model: QR model 1 or 2, unchecked; unit: module size,
 * dots. NULL text: -1. */
QUINTARA_API int CPCL_AddQRCode(PrinterHandle handle, int vertical, int x, int y, int model,
                                int unit, int level, const char16_t* text);
/* PDF417 symbol at x, y, as one write of three lines: "BARCODE PDF-417 x y XD
 * moduleWidth YD moduleHeight C columns S security", the text, "ENDPDF"
 * ("VBARCODE" for vertical 1). Module sizes in dots; columns and security
 * level are sent unchecked. NULL text: -1. */
QUINTARA_API int CPCL_AddPDF417(PrinterHandle handle, int vertical, int x, int y, int moduleWidth,
                                int moduleHeight, int columns, int security, const char16_t* text);
/* "BOX x0 y0 x1 y1 width": a rectangle from corner x0, y0 to corner x1, y1
 * with lines `width` dots thick. */
QUINTARA_API int CPCL_AddBox(PrinterHandle handle, int x0, int y0, int x1, int y1, int width);
/* "LINE x0 y0 x1 y1 width": a line from x0, y0 to x1, y1, `width` dots thick. */
QUINTARA_API int CPCL_AddLine(PrinterHandle handle, int x0, int y0, int x1, int y1, int width);
/* "INVERSE-LINE x0 y0 x1 y1 width": as CPCL_AddLine, but the dots it covers
 * are inverted (black prints white and white black). */
QUINTARA_API int CPCL_AddInverseLine(PrinterHandle handle, int x0, int y0, int x1, int y1,
                                     int width);
/* "SETMAG width height": magnification of the printer's fonts, each 0-16
 * (0 restores the font's own size); -1 outside 0-16. */
QUINTARA_API int CPCL_SetFontSize(PrinterHandle handle, int width, int height);
/* "CONTRAST level": print darkness, 0-3 (lightest to darkest); -1 outside. */
QUINTARA_API int CPCL_SetDensity(PrinterHandle handle, int level);
/* "SPEED speed": print speed as the printer numbers it, unchecked. */
QUINTARA_API int CPCL_SetSpeed(PrinterHandle handle, int speed);
/* "SETSP spacing": extra space between characters, dots, unchecked. */
QUINTARA_API int CPCL_SetTextSpacing(PrinterHandle handle, int spacing);
/* "LMARGIN margin": left margin of the label, dots, unchecked. */
QUINTARA_API int CPCL_SetLeftMargin(PrinterHandle handle, int margin);
/* "SETBOLD bold": boldness of the text that follows (0 is normal), unchecked. */
QUINTARA_API int CPCL_SetTextBold(PrinterHandle handle, int bold);
/* "UNDERLINE ON" for any value of on but 0, "UNDERLINE OFF" for 0. */
QUINTARA_API int CPCL_SetTextUnderline(PrinterHandle handle, int on);
/* "PREFEED dots": paper fed before the label prints, unchecked. */
QUINTARA_API int CPCL_PreFeed(PrinterHandle handle, int dots);
/* "POSTFEED dots": paper fed after the label prints, unchecked. */
QUINTARA_API int CPCL_PostFeed(PrinterHandle handle, int dots);
/* "ABORT": the printer discards the label being composed. */
QUINTARA_API int CPCL_Abort(PrinterHandle handle);
/* "PRINT": ends the label and prints it (quantity copies). */
QUINTARA_API int CPCL_Print(PrinterHandle handle);
/* "FORM": after printing, feed to the top of the next label. */
QUINTARA_API int CPCL_NextLabelPos(PrinterHandle handle);
/* Image file (PNG, JPEG, GIF or BMP; UTF-16 path) at x, y as 1-bit rows: a
 * pixel prints when its alpha is above 30 and red + green + blue is at most
 * 382. Sends "COMPRESSED-GRAPHICS bytesPerRow height x y " ("VCOMPRESSED-
 * GRAPHICS" for vertical 1), the (width + 7) / 8 x height raw bytes (leftmost
 * pixel in the high bit, 1 = dark), then CR LF, in three writes. -5 when the
 * file cannot be loaded or decoded, is over 65535 pixels on a side or 256 MiB
 * decoded, or its raster cannot be allocated: nothing sent. NULL path: -1. */
QUINTARA_API int CPCL_AddImage(PrinterHandle handle, int vertical, int x, int y,
                               const char16_t* path);
/* The same graphics command from rows the caller packed: the header from
 * vertical, bytesPerRow, rows, x and y, then bytesPerRow x rows bytes of data,
 * then CR LF, in three writes. -1 for bytesPerRow or rows below 1, a total
 * above INT_MAX bytes, or NULL data. */
QUINTARA_API int CPCL_AddImageData(PrinterHandle handle, int vertical, int bytesPerRow, int rows,
                                   int x, int y, const void* data);

/* ---- TSPL labels ---------------------------------------------------------- */

/* A label is TSPL_Setup, TSPL_ClearBuffer, drawing commands, then TSPL_Print.
 * Each call sends its command at once as ASCII text ending in CR LF; the
 * library keeps no label state and does not check positions against the page.
 * Positions and sizes are in dots unless "mm" is named; numbers are sent in
 * decimal as given (negative ones with their sign), unchecked unless a range
 * is named. Narrow texts are sent byte for byte, whole, however long: no
 * conversion, no escaping (a double quote in a text goes out as it is).
 * Rotation indexes 0-3 stand for 0, 90, 180, 270 degrees. Results: 0; -2 for
 * the handle; -1 for a NULL pointer or an argument outside its range (nothing
 * sent); else the code of the failed write (-9, or a positive USB error),
 * after which no further piece is written. */

/* "SIZE width mm,height mm" CR LF "SPEED speed" CR LF "DENSITY density" CR LF
 * in one write, then, for sensorType 0, "BLINE distance mm,offset mm" (black
 * mark) or, for sensorType 1, "GAP distance mm,offset mm" in a second write;
 * any other sensorType sends no sensor line. Label size, the gap or mark
 * height (distance) and its offset in mm; speed and density as the printer
 * numbers them. */
QUINTARA_API int TSPL_Setup(PrinterHandle handle, int speed, int density, int width, int height,
                            int sensorType, int sensorDistance, int sensorOffset);
/* "CLS": clears the printer's image buffer (start of each label). */
QUINTARA_API int TSPL_ClearBuffer(PrinterHandle handle);
/* "FORMFEED": feeds one label. */
QUINTARA_API int TSPL_FormFeed(PrinterHandle handle);
/* "HOME": feeds to the start of the next label (the sensor finds it). */
QUINTARA_API int TSPL_Home(PrinterHandle handle);
/* "AUTODETECT": the printer measures the label and gap lengths. */
QUINTARA_API int TSPL_Learn(PrinterHandle handle);
/* "SELFTEST": prints the printer's self-test page. */
QUINTARA_API int TSPL_SelfTest(PrinterHandle handle);
/* "BAR x,y,width,height": a filled rectangle from corner x, y. */
QUINTARA_API int TSPL_Bar(PrinterHandle handle, int x, int y, int width, int height);
/* "BOX x,y,xEnd,yEnd,thickness,radius": a rectangle outline from corner x, y
 * to corner xEnd, yEnd, lines `thickness` dots thick, corners rounded with
 * `radius` dots (0: square). */
QUINTARA_API int TSPL_Box(PrinterHandle handle, int x, int y, int xEnd, int yEnd, int thickness,
                          int radius);
/* "DIAGONAL x1, y1, x2, y2, thickness" (a blank after each comma): a line
 * from x1, y1 to x2, y2, `thickness` dots thick. */
QUINTARA_API int TSPL_Diagonal(PrinterHandle handle, int x1, int y1, int x2, int y2, int thickness);
/* "REVERSE x,y,width,height": inverts the dots of that area (black prints
 * white and white black). */
QUINTARA_API int TSPL_Reverse(PrinterHandle handle, int x, int y, int width, int height);
/* "DIRECTION direction,mirror": print direction (0 or 1) and mirror image (0
 * or 1) as the printer reads them, unchecked. */
QUINTARA_API int TSPL_Direction(PrinterHandle handle, int direction, int mirror);
/* "PRINT sets,copies": prints `sets` label sets, `copies` copies of each. */
QUINTARA_API int TSPL_Print(PrinterHandle handle, int sets, int copies);
/* "FEED dots": feeds the paper 1-9999 dots; -1 outside that range. */
QUINTARA_API int TSPL_Feed(PrinterHandle handle, int dots);
/* "OFFSET distance mm": extra feed after each label (peel-off, cutter), mm. */
QUINTARA_API int TSPL_Offset(PrinterHandle handle, int distance);
/* "SET CUTTER labels": cut after every `labels` labels, 1-65535; -1 outside. */
QUINTARA_API int TSPL_SetCutter(PrinterHandle handle, int labels);
/* "CODEPAGE name": the printer's character set for the texts that follow
 * (name as the printer knows it, e.g. "1252" or "UTF-8", unquoted). NULL: -1. */
QUINTARA_API int TSPL_SetCodePage(PrinterHandle handle, const char* name);
/* "SET RIBBON ON" for any value of on but 0 (thermal transfer), "SET RIBBON
 * OFF" for 0 (direct thermal). */
QUINTARA_API int TSPL_SetRibbon(PrinterHandle handle, int on);
/* "SET TEAR ON" for any value of on but 0 (stop at the tear bar), "SET TEAR
 * OFF" for 0. */
QUINTARA_API int TSPL_SetTear(PrinterHandle handle, int on);
/* "GAPDETECT paperLength,gapLength" (dots) when both are non-zero, else
 * "GAPDETECT": the printer calibrates its gap sensor (measuring the lengths
 * itself in the second form). */
QUINTARA_API int TSPL_GapDetect(PrinterHandle handle, int paperLength, int gapLength);
/* Text at x, y in three writes: "TEXT x,y,\"font\",rotation,xMultiplier,
 * yMultiplier,alignment,\"", the content, then "\"" CR LF. rotation: 90, 180,
 * 270 degrees or an index 0-3; any other value is 0. font: the printer's font
 * name ("1"-"8", "TSS24.BF2", ...); multipliers 1-10 as the printer takes
 * them; alignment 0 default, 1 left, 2 centre, 3 right; all unchecked.
 * NULL font or content: -1. */
QUINTARA_API int TSPL_Text(PrinterHandle handle, int x, int y, const char* font,
                           const char* content, int rotation, int xMultiplier, int yMultiplier,
                           int alignment);
/* Text wrapped within a width x height area at x, y, in three writes:
 * "BLOCK x,y,width,height,\"font\",degrees,xMultiplier,yMultiplier,0,alignment,\"",
 * the content, then "\"" CR LF (the 0 is the line spacing). rotation: index
 * 0-3, alignment 0-3 (as TSPL_Text); -1 outside either. NULL font or content: -1. */
QUINTARA_API int TSPL_Block(PrinterHandle handle, int x, int y, int width, int height,
                            const char* font, const char* content, int rotation, int xMultiplier,
                            int yMultiplier, int alignment);
/* Caller-packed raster at x, y in two writes: "BITMAP x,y,bytesPerRow,height,
 * mode," then bytesPerRow x height bytes of data, no line end. Rows top to
 * bottom, leftmost dot in the high bit, a 0 bit prints and a 1 bit stays
 * blank. mode: the printer's drawing mode (0 overwrite, 1 OR, 2 XOR),
 * unchecked. -1 for bytesPerRow or height below 1, a total above INT_MAX
 * bytes, or NULL data. */
QUINTARA_API int TSPL_BitMap(PrinterHandle handle, int x, int y, int bytesPerRow, int height,
                             int mode, const void* data);
/* Image file (PNG, JPEG, GIF or BMP; UTF-16 path) at x, y as a BITMAP in
 * three writes: the head with bytesPerRow = (width + 7) / 8 and the image's
 * height, the raster, then CR LF. A pixel prints (bit 0) when its alpha is
 * above 30 and red + green + blue is at most 382; every other pixel, and the
 * bits right of the image width, are 1. mode as TSPL_BitMap. An image without
 * pixels (a side of 0) sends its head with that 0 count, an empty raster
 * write and CR LF, and gives 0. -5 when the file cannot be loaded or
 * decoded, is over 65535 pixels on a side or 256 MiB decoded, or its raster
 * cannot be allocated: nothing sent. NULL path: -1. */
QUINTARA_API int TSPL_ImageW(PrinterHandle handle, int x, int y, int mode, const char16_t* path);
/* As TSPL_ImageW with a narrow path, which names the file by its bytes. */
QUINTARA_API int TSPL_Image(PrinterHandle handle, int x, int y, int mode, const char* path);
/* Linear barcode at x, y in one write: "BARCODE x,y,\"keyword\",height,
 * readable,degrees,narrow,wide,\"content\"". height in dots; readable: human-
 * readable text (0 none, 1-3 left, centre, right as the printer takes them);
 * narrow and wide bar widths in dots; these unchecked. rotation: index 0-3.
 * type 0-34: 0 128, 1 128M, 2 EAN128, 3 25, 4 25C, 5 39, 6 39C, 7 93, 8 EAN13,
 * 9 EAN13+2, 10 EAN13+5, 11 EAN8, 12 EAN8+2, 13 EAN8+5, 14 CODA, 15 POST,
 * 16 UPCA, 17 UPCA+2, 18 UPCA+5, 19 UPCE, 20 UPCE+2, 21 UPCE+5, 22 CPOST,
 * 23 MSI, 24 MSIC, 25 PLESSEY, 26 ITF14, 27 EAN14, 28 11, 29 TELEPEN,
 * 30 TELEPENN, 31 PLANET, 32 CODE49, 33 DPI, 34 DPL. -1 for a type or
 * rotation outside its range, content over 150 bytes, or NULL content. */
QUINTARA_API int TSPL_BarCode(PrinterHandle handle, int x, int y, int type, const char* content,
                              int height, int readable, int rotation, int narrow, int wide);
/* QR code at x, y in one write: "QRCODE x,y,level,cellWidth,mode,degrees,
 * model,Smask,\"content\"". level 0-3 (L, M, Q, H error correction); mode 0
 * automatic (A) or 1 manual (M); rotation index 0-3; model 0 or 1 (M1, M2);
 * mask 0-8; cellWidth 1-10 dots. -1 for any of these outside its range,
 * content over 7089 bytes, or NULL content. */
QUINTARA_API int TSPL_QrCode(PrinterHandle handle, int x, int y, int cellWidth, int level, int mode,
                             int rotation, int model, int mask, const char* content);
/* PDF417 symbol in one write: "PDF417 x,y,width,height,rotation,options,
 * \"content\"" within a width x height area. rotation in degrees (0, 90, 180,
 * 270), sent unchecked; options: the printer's option fields as one text,
 * inserted unquoted ("" leaves two adjacent commas). NULL options or
 * content: -1. */
QUINTARA_API int TSPL_PDF417(PrinterHandle handle, int x, int y, int width, int height,
                             int rotation, const char* options, const char* content);
/* Data Matrix symbol in a width x height area at x, y, in three writes:
 * "DMATRIX x,y,width,height,xM,rows,columns,\"" (M: moduleSize after the
 * letter x), the content, then "\"" CR LF. moduleSize in dots; rows and
 * columns of the symbol (0: the printer chooses); unchecked. NULL content: -1. */
QUINTARA_API int TSPL_Dmatrix(PrinterHandle handle, int x, int y, int width, int height,
                              const char* content, int moduleSize, int rows, int columns);

/* ---- ZPL labels ----------------------------------------------------------- */

/* A label format is ZPL_StartFormat, then fields and settings, then
 * ZPL_EndFormat. Each call sends its commands at once, each ending in CR LF;
 * the library keeps no format state and does not check the order (the
 * printer does). Positions and sizes are in dots; ints are sent in decimal as
 * given, unchecked unless a range is named. A "char" argument is an int whose
 * low byte is sent as that one byte, unmapped ('Y', 'N', 'A', ...); a zero
 * byte ends its command there. Orientation arguments are degrees: exactly 90,
 * 180 and 270 give R, I and B; every other value gives N. UTF-16 texts are
 * sent in the narrow code page (SetAnsiCodePage), whole, with no escaping.
 * A field is several writes: "^FO x,y", its commands, "^FD" and the data
 * (no line end), then "^FS". Results: 0; -2 for the handle; -1 for a NULL
 * pointer (nothing sent) or a range named below; -4 when a converted text
 * cannot be allocated (a field's pieces before its text have gone out); else
 * the code of the failed write (-9, or a positive USB error), after which no
 * further piece is written. */

/* "^XA": starts a label format. */
QUINTARA_API int ZPL_StartFormat(PrinterHandle handle);
/* "^XZ": ends the label format; the printer prints it. */
QUINTARA_API int ZPL_EndFormat(PrinterHandle handle);
/* "^FH indicator": the next field's data holds hexadecimal escapes introduced
 * by the char `indicator` (the printer's default is '_'). */
QUINTARA_API int ZPL_FieldHexadecimalIndicator(PrinterHandle handle, int indicator);
/* "^CW letter,name": makes the char `letter` a font name for the font file
 * `name` on the printer ("R:FONT.TTF"); letter first on the wire. NULL name:
 * -1; the name is sent whole, however long. */
QUINTARA_API int ZPL_SetUserFontName(PrinterHandle handle, const char16_t* name, int letter);
/* Text field at x, y: "^A font orientation,height,width" (height first on
 * the wire), then the data. font: index 0-15 into the names 0 A B C D E F G H
 * P Q R S T U V; outside that range -1 after the "^FO" piece went out.
 * width, height: character cell in dots. NULL data: -1, nothing sent. */
QUINTARA_API int ZPL_Text(PrinterHandle handle, int x, int y, int font, int orientation, int width,
                          int height, const char16_t* data);
/* As ZPL_Text with the font given as a char (typically '0', the scalable
 * font), unchecked. */
QUINTARA_API int ZPL_ScalableFontText(PrinterHandle handle, int x, int y, int font, int orientation,
                                      int width, int height, const char16_t* data);
/* As ZPL_Text, then "^TB orientation,blockWidth,blockHeight": the text wraps
 * inside a block of that size in dots. Font index 0-15 as ZPL_Text. */
QUINTARA_API int ZPL_Text_Block(PrinterHandle handle, int x, int y, int font, int orientation,
                                int width, int height, int blockWidth, int blockHeight,
                                const char16_t* data);

/* Barcode fields at x, y. Each writes "^FO", "^BY moduleWidth" (narrow bar
 * in dots; not for Aztec, QR and Data Matrix), its symbology command, the
 * data, "^FS". height: bar height in dots. The chars are the command's
 * flags as the printer reads them: printLine 'Y'/'N' prints the
 * interpretation line, lineAbove 'Y' puts it above the bars, checkDigit 'Y'
 * adds a check digit. The data is not checked; the printer encodes it. NULL
 * data: -1, nothing sent. */

/* Aztec: "^B0 o,magnification,extendedChannel,errorControl,menuSymbol,
 * symbolCount,0" (extendedChannel and menuSymbol are chars). */
QUINTARA_API int ZPL_AztecBarcode(PrinterHandle handle, int x, int y, int orientation,
                                  int magnification, int extendedChannel, int errorControl,
                                  int menuSymbol, int symbolCount, const char16_t* data);
/* Code 11: "^B1 o,checkDigit,height,printLine,lineAbove". */
QUINTARA_API int ZPL_BarCode11(PrinterHandle handle, int x, int y, int orientation, int moduleWidth,
                               int height, int printLine, int lineAbove, int checkDigit,
                               const char16_t* data);
/* 2 of 5, the type char first: '2' interleaved "^B2 o,height,printLine,
 * lineAbove,checkDigit"; 'I' industrial "^BI" and 'J' standard "^BJ"
 * "o,height,printLine,lineAbove" (checkDigit unused). Another type (lower
 * case too): -1 after "^FO" and "^BY" went out. */
QUINTARA_API int ZPL_BarCode25(PrinterHandle handle, int type, int x, int y, int orientation,
                               int moduleWidth, int height, int printLine, int lineAbove,
                               int checkDigit, const char16_t* data);
/* Code 39: "^B3 o,checkDigit,height,printLine,lineAbove". */
QUINTARA_API int ZPL_BarCode39(PrinterHandle handle, int x, int y, int orientation, int moduleWidth,
                               int height, int printLine, int lineAbove, int checkDigit,
                               const char16_t* data);
/* Code 49: "^B4 o,height,printLine,startingMode". */
QUINTARA_API int ZPL_BarCode49(PrinterHandle handle, int x, int y, int orientation, int moduleWidth,
                               int height, int printLine, int startingMode, const char16_t* data);
/* Planet Code: "^B5 o,height,printLine,lineAbove". */
QUINTARA_API int ZPL_PlanetCode(PrinterHandle handle, int x, int y, int orientation,
                                int moduleWidth, int height, int printLine, int lineAbove,
                                const char16_t* data);
/* PDF417: "^B7 o,rowHeight,securityLevel,columns,rows,truncate"; rowHeight in
 * dots, truncate a char. */
QUINTARA_API int ZPL_Pdf417(PrinterHandle handle, int x, int y, int orientation, int moduleWidth,
                            int rowHeight, int securityLevel, int columns, int rows, int truncate,
                            const char16_t* data);
/* EAN-8: "^B8 o,height,printLine,lineAbove". */
QUINTARA_API int ZPL_CodeEan8(PrinterHandle handle, int x, int y, int orientation, int moduleWidth,
                              int height, int printLine, int lineAbove, const char16_t* data);
/* UPC-E: "^B9 o,height,printLine,lineAbove". */
QUINTARA_API int ZPL_UpceCode(PrinterHandle handle, int x, int y, int orientation, int moduleWidth,
                              int height, int printLine, int lineAbove, const char16_t* data);
/* Code 93: "^BA o,height,printLine,lineAbove,checkDigit". */
QUINTARA_API int ZPL_BarCode93(PrinterHandle handle, int x, int y, int orientation, int moduleWidth,
                               int height, int printLine, int lineAbove, int checkDigit,
                               const char16_t* data);
/* Code 128: "^BC o,height,printLine,lineAbove,checkDigit,mode" (mode a char:
 * 'N' none, 'U' UCC case, 'A' automatic, 'D' UCC/EAN). */
QUINTARA_API int ZPL_BarCode128(PrinterHandle handle, int x, int y, int orientation,
                                int moduleWidth, int height, int printLine, int lineAbove,
                                int checkDigit, int mode, const char16_t* data);
/* EAN-13: "^BE o,height,printLine,lineAbove". */
QUINTARA_API int ZPL_CodeEan13(PrinterHandle handle, int x, int y, int orientation, int moduleWidth,
                               int height, int printLine, int lineAbove, const char16_t* data);
/* MicroPDF417: "^BF o,height,mode" (mode an int). */
QUINTARA_API int ZPL_MicroPdf417(PrinterHandle handle, int x, int y, int orientation,
                                 int moduleWidth, int height, int mode, const char16_t* data);
/* ANSI Codabar: "^BK o,N,height,printLine,lineAbove,startCharacter,
 * stopCharacter"; the check digit field is always N. */
QUINTARA_API int ZPL_AnsiCodebar(PrinterHandle handle, int x, int y, int orientation,
                                 int moduleWidth, int height, int printLine, int lineAbove,
                                 int startCharacter, int stopCharacter, const char16_t* data);
/* LOGMARS: "^BL o,height,lineAbove". */
QUINTARA_API int ZPL_LogMarsBarcode(PrinterHandle handle, int x, int y, int orientation,
                                    int moduleWidth, int height, int lineAbove,
                                    const char16_t* data);
/* MSI: "^BM o,checkDigitSelection,height,printLine,lineAbove,
 * checkDigitInLine". */
QUINTARA_API int ZPL_MsiBarcode(PrinterHandle handle, int x, int y, int orientation,
                                int moduleWidth, int height, int printLine, int lineAbove,
                                int checkDigitSelection, int checkDigitInLine,
                                const char16_t* data);
/* Plessey: "^BP o,checkDigit,height,printLine,lineAbove". */
QUINTARA_API int ZPL_PlesseyBarcode(PrinterHandle handle, int x, int y, int orientation,
                                    int moduleWidth, int height, int printLine, int lineAbove,
                                    int checkDigit, const char16_t* data);
/* QR code: "^BQ o,model,magnification,errorCorrection,mask" (the last two
 * chars), then the data "QA," and the text; `unused` has no effect. */
QUINTARA_API int ZPL_QRCode(PrinterHandle handle, int x, int y, int orientation, int model,
                            int magnification, int errorCorrection, int unused, int mask,
                            const char16_t* data);
/* UPC/EAN extensions: "^BS o,height,printLine,lineAbove". */
QUINTARA_API int ZPL_UpcExtensions(PrinterHandle handle, int x, int y, int orientation,
                                   int moduleWidth, int height, int printLine, int lineAbove,
                                   const char16_t* data);
/* UPC-A: "^BU o,height,printLine,lineAbove,checkDigit". */
QUINTARA_API int ZPL_UpcaBarcode(PrinterHandle handle, int x, int y, int orientation,
                                 int moduleWidth, int height, int printLine, int lineAbove,
                                 int checkDigit, const char16_t* data);
/* Data Matrix: "^BX o,moduleHeight,quality,columns,rows,format,~,aspectRatio";
 * moduleHeight in dots, the rest as the printer defines them; the escape
 * character field is always ~. */
QUINTARA_API int ZPL_DataMatrixBarcode(PrinterHandle handle, int x, int y, int orientation,
                                       int moduleHeight, int quality, int columns, int rows,
                                       int format, int aspectRatio, const char16_t* data);
/* Postal: "^BZ o,height,printLine,lineAbove,codeType" (codeType an int). */
QUINTARA_API int ZPL_PostalBarcode(PrinterHandle handle, int x, int y, int orientation,
                                   int moduleWidth, int height, int printLine, int lineAbove,
                                   int codeType, const char16_t* data);

/* Shapes at x, y: "^FO", the shape command, "^FS"; sizes and thicknesses in
 * dots, always black (B), unchecked. */

/* "^GB width,height,thickness,B,rounding": a box; rounding 0-8 as the
 * printer reads it. */
QUINTARA_API int ZPL_GraphicBox(PrinterHandle handle, int x, int y, int width, int height,
                                int thickness, int rounding);
/* "^GC diameter,thickness,B": a circle. */
QUINTARA_API int ZPL_GraphicCircle(PrinterHandle handle, int x, int y, int diameter, int thickness);
/* "^GD width,height,thickness,B,direction": a diagonal line; direction a
 * char, 'R' or '/' leaning right, 'L' or '\' leaning left (sent last). */
QUINTARA_API int ZPL_GraphicDiagonalLine(PrinterHandle handle, int x, int y, int direction,
                                         int width, int height, int thickness);
/* "^GE width,height,thickness,B": an ellipse. */
QUINTARA_API int ZPL_GraphicEllipse(PrinterHandle handle, int x, int y, int width, int height,
                                    int thickness);
/* "^GS o,height,width" CR LF "^FD symbol" in one write, then "^FS": the
 * printer's graphic symbol for the char `symbol` ('A' registered, 'B'
 * copyright, ...) in a cell of width x height dots (height first on the wire). */
QUINTARA_API int ZPL_GraphicSymbol(PrinterHandle handle, int x, int y, int orientation, int width,
                                   int height, int symbol);
/* Image file (PNG, JPEG, GIF, BMP; UTF-16 path) at x, y: "^FO", then
 * "^GFB,total,total,rowBytes," and the raw rows, top first, (width + 7) / 8
 * bytes each, leftmost pixel in the high bit, 1 for dark; then CR LF, no ^FS.
 * A pixel is dark when its alpha is above 30 and R + G + B is at most 382.
 * -5 when the file cannot be loaded or its raster allocated: "^FO" has
 * already gone out then. NULL path: -1, nothing sent. */
QUINTARA_API int ZPL_PrintImage(PrinterHandle handle, int x, int y, const char16_t* path);

/* Printer settings and actions: one command in one write, values unchecked. */

/* "^CI characterSet": the character set of the data that follows. */
QUINTARA_API int ZPL_SetChangeFontEncoding(PrinterHandle handle, int characterSet);
/* "^CC caret": the char that introduces format commands from now on. */
QUINTARA_API int ZPL_SetChangeCaret(PrinterHandle handle, int caret);
/* "^CD delimiter": the char that separates command parameters. */
QUINTARA_API int ZPL_SetChangeDelimiter(PrinterHandle handle, int delimiter);
/* "^CF font,height,width": the default font (a char) and its cell in dots. */
QUINTARA_API int ZPL_SetChangeDefaultFont(PrinterHandle handle, int font, int height, int width);
/* "^CT tilde": the char that introduces control commands from now on. */
QUINTARA_API int ZPL_SetChangeTilde(PrinterHandle handle, int tilde);
/* "~HS": asks for the host status, waits 200 ms, then reads once, at most
 * 200 bytes, into buffer (at least 200 bytes): three lines, each STX ... ETX
 * CR LF, as the printer sends them, not terminated. Returns the read's
 * result as ReadData gives it: the byte count, or when nothing came within
 * the read wait 0 on USB and COM ports and -1 on a network port (0 there
 * means the printer closed the connection); -3 on loopback and LPT ports; a
 * failed request's result; -1 for a NULL buffer; -2 when the handle was
 * closed during the wait. */
QUINTARA_API int ZPL_HostStatusReturn(PrinterHandle handle, void* buffer);
/* "~JC": calibrates the media sensor (the printer feeds labels). */
QUINTARA_API int ZPL_SetMediaSensorCalibration(PrinterHandle handle);
/* "~JD" when enable is not 0, "~JE" when it is: diagnostics mode on / off. */
QUINTARA_API int ZPL_SetDiagnosticsMode(PrinterHandle handle, int enable);
/* "~JR": resets the printer as at power-on. */
QUINTARA_API int ZPL_SetPowerOnReset(PrinterHandle handle);
/* "^LH x,y": the label home, the origin of all field positions, in dots. */
QUINTARA_API int ZPL_SetLabelHome(PrinterHandle handle, int x, int y);
/* "^LL length": the label length in dots. */
QUINTARA_API int ZPL_SetLabelLength(PrinterHandle handle, int length);
/* "^LR reverse": 'Y' prints the fields that follow white on black. */
QUINTARA_API int ZPL_SetLabelReversePrint(PrinterHandle handle, int reverse);
/* "^LS shift": moves every field left by `shift` dots (negative: right). */
QUINTARA_API int ZPL_SetLabelShift(PrinterHandle handle, int shift);
/* "^LT top": moves the whole label up or down by `top` dot rows. */
QUINTARA_API int ZPL_SetLabelTop(PrinterHandle handle, int top);
/* "^MM mode,prepeel": the print mode ('T' tear-off, 'P' peel-off, 'C'
 * cutter, ...) and pre-peel 'Y'/'N', both chars. */
QUINTARA_API int ZPL_SetPrintMode(PrinterHandle handle, int mode, int prepeel);
/* "^MN media,offset": media tracking (a char: 'N' continuous, 'W' gaps, 'M'
 * marks) and the mark offset in dots. */
QUINTARA_API int ZPL_SetMediaTracking(PrinterHandle handle, int media, int offset);
/* "^MT type": media type, 'T' thermal transfer or 'D' direct thermal. */
QUINTARA_API int ZPL_SetMediaType(PrinterHandle handle, int type);
/* Slew to the next label: "~PH" (at once) when form is exactly 1, "^PH" (in
 * format order) for every other value. */
QUINTARA_API int ZPL_SlewToHomePosition(PrinterHandle handle, int form);
/* "^PM mirror": 'Y' prints the label mirrored. */
QUINTARA_API int ZPL_SetPrintingMirrorImage(PrinterHandle handle, int mirror);
/* "^PO I" when orientation is exactly 180 (the label printed upside down),
 * "^PO N" for every other value. */
QUINTARA_API int ZPL_SetPrintOrientation(PrinterHandle handle, int orientation);
/* "^PQ quantity,pauseCount,replicates,override": labels to print, labels
 * between pauses, copies of each serial number, override ('Y': no pauses). */
QUINTARA_API int ZPL_SetPrintQuantity(PrinterHandle handle, int quantity, int pauseCount,
                                      int replicates, int override);
/* "^PR print,slew,backfeed": speeds in the printer's units (inches per second). */
QUINTARA_API int ZPL_SetPrintRate(PrinterHandle handle, int printSpeed, int slewSpeed,
                                  int backfeedSpeed);
/* "^PW width": the print width in dots. */
QUINTARA_API int ZPL_SetPrintWidth(PrinterHandle handle, int width);
/* "^SC baud,wordLength,parity,stopBits,protocol": the printer's serial port;
 * parity ('N', 'E', 'O') and protocol ('X' XON/XOFF, 'D' DTR, 'R' RTS) are
 * chars. */
QUINTARA_API int ZPL_SetSerialCommunications(PrinterHandle handle, int baudRate, int wordLength,
                                             int parity, int stopBits, int protocol);
/* "~SD darkness", at least two digits, zero-filled: 5 is "~SD05". */
QUINTARA_API int ZPL_SetPrintDarkness(PrinterHandle handle, int darkness);
/* Serialized field at x, y: "^FO", "^FD data", "^SF mask,increment", "^FS",
 * four writes; the printer counts the data up by `increment` on each label
 * as `mask` says. The texts are sent whole; a NULL one: -1, nothing sent. */
QUINTARA_API int ZPL_SetSerializationField(PrinterHandle handle, int x, int y, const char16_t* mask,
                                           const char16_t* increment, const char16_t* data);
/* "~TA position": tear-off position in dot rows, at least three characters,
 * zero-filled after a minus sign: 5 is "~TA005", -5 is "~TA-05". */
QUINTARA_API int ZPL_SetTearOffAdjustPosition(PrinterHandle handle, int position);

/* ---- Label printer diagnostics, configuration and downloads -------------- */

/* Diagnostic report queries. Each sends OUT "WSTART", the interface line
 * ("DIGNOSTIC DIGINTERFACE USB|NET|COM|LPT|BT"), the report request and OUT
 * "WEND", then reads the reply (at most ten port reads, each with the port's
 * own time-out) and copies the value, without a terminator, to `value`.
 * `value` must hold 100 bytes; zero it first to use the value as a string.
 * 0 when the reply ended with WEND CR LF (a reply without a usable length
 * copies nothing and leaves `value` untouched); -2 for an unusable handle and
 * -1 for a NULL `value`, nothing sent; a failed request's write result; -11
 * when ten reads bring no complete reply (one "ReadAndParse9: " line with
 * the bytes received goes to the diagnostic handler). */
/* Last used IP address (report REPLASTUSEDIP). */
QUINTARA_API int ZPL_GetPrinterIpAddress(PrinterHandle handle, char* value);
/* Odometer: distance printed (report REPMILAGE). */
QUINTARA_API int ZPL_GetPrinterOdometer(PrinterHandle handle, char* value);
/* Label length (report REPPAPERHEIGHT). */
QUINTARA_API int ZPL_GetLabelLength(PrinterHandle handle, char* value);
/* Label width (report REPPAPERWIDTH). */
QUINTARA_API int ZPL_GetLabelWidth(PrinterHandle handle, char* value);
/* Serial number (report REPSERIAL). */
QUINTARA_API int ZPL_GetPrinterSeriesNumber(PrinterHandle handle, char* value);
/* Hardware (Bluetooth) address (report REPBTADDR). */
QUINTARA_API int ZPL_GetPrinterMacAddress(PrinterHandle handle, char* value);
/* Printer name on the network (report REPNETNAME). */
QUINTARA_API int ZPL_GetPrinterName(PrinterHandle handle, char* value);
/* Firmware version (report REPVER). */
QUINTARA_API int ZPL_GetPrinterFirmwareVersion(PrinterHandle handle, char* value);
/* Print resolution (report REPDPI). */
QUINTARA_API int ZPL_GetPrinterDpi(PrinterHandle handle, char* value);
/* Model (report REPDFH). */
QUINTARA_API int ZPL_GetPrinterModel(PrinterHandle handle, char* value);

/* Diagnostic commands: each is one write and reads nothing back; they return
 * the write's result (-2 for an unusable handle). */
/* "~WC" CR LF: the printer prints its configuration label. */
QUINTARA_API int ZPL_PrintConfigurationLabel(PrinterHandle handle);
/* "GAPDETECT" CR LF: the printer feeds labels to measure the label and gap. */
QUINTARA_API int ZPL_LearnLabel(PrinterHandle handle);
/* "^WD<device>:<name>.<extension>" CR LF: prints a directory label of the
 * files that match. Texts are sent byte for byte, whole at any length; a NULL
 * text gives -1, nothing sent. */
QUINTARA_API int ZPL_PrintDirectoryLabel(PrinterHandle handle, const char* device, const char* name,
                                         const char* extension);
/* "~WQ<code>" CR LF with the query code for index 0-9: ES, HA, JT, MA, MI,
 * OD, PH, PP, SN, UI. Another index (negative too) gives -1, nothing sent. */
QUINTARA_API int ZPL_SetWriteQuery(PrinterHandle handle, int query);

/* Device configuration. Each sends its command without reading a reply, so a
 * printer that rejects a setting is not noticed. Narrow texts are sent byte
 * for byte and whole at any length; a NULL text gives -1, nothing sent. They
 * return the write's result (-2 for an unusable handle, before any check). */
/* "SET REPRINT <setting>" CR LF: whether a label is printed again after an error ("ON", "OFF"). */
QUINTARA_API int ZPL_SetReprintAfterError(PrinterHandle handle, const char* setting);
/* NET IP "<address>","<mask>","<gateway>" CR LF: a fixed address for the wired network. */
QUINTARA_API int ZPL_SetPrintNetSetting(PrinterHandle handle, const char* address, const char* mask,
                                        const char* gateway);
/* "NET DHCP" CR LF: the wired network takes its address by DHCP. */
QUINTARA_API int ZPL_OpenNetDhcp(PrinterHandle handle);
/* BT NAME "<name>" CR LF with the UTF-16 name in the narrow code page. -4
 * when memory for the converted name runs out, nothing sent. */
QUINTARA_API int ZPL_SetPrinterBluetoothSSID(PrinterHandle handle, const char16_t* name);
/* BT PIN "<pin>" CR LF with the UTF-16 PIN in the narrow code page; -4 as
 * above. The PIN goes to the printer only: the library never prints or keeps it. */
QUINTARA_API int ZPL_SetPrinterBluetoothPIN(PrinterHandle handle, const char16_t* pin);
/* "SET SLEEP <minutes>" CR LF: idle time before the printer sleeps, 0-10;
 * outside that range (negative too) -1, nothing sent. */
QUINTARA_API int ZPL_SetPrinterSleepTime(PrinterHandle handle, int minutes);
/* "SET POWEROFF <minutes>" CR LF: idle time before the printer switches off,
 * 0-63; outside that range (negative too) -1, nothing sent. */
QUINTARA_API int ZPL_SetPrinterShutdownTime(PrinterHandle handle, int minutes);
/* WiFi set-up in four writes: "WIFI SETDHCP 1" (dhcp > 0) or "... 0",
 * WIFI SETDHIP "<address>","<mask>","<gateway>" (sent in either case),
 * WIFI CONNECTION "<network>","<key>", "WIFI RESET", each ending in CR LF.
 * Stops at the first write that fails and returns its result; the key goes to
 * the printer only and is never printed or kept. */
QUINTARA_API int ZPL_WifiConfig(PrinterHandle handle, int dhcp, const char* address,
                                const char* mask, const char* gateway, const char* network,
                                const char* key);
/* Not supported by these printers: always -3, nothing sent, arguments unused. */
QUINTARA_API int ZPL_SetPrintDefaultGateway(PrinterHandle handle, const char* gateway);

/* File downloads. The file (UTF-16 path) goes out in blocks of 512 bytes, one
 * write each, and nothing is read back; memory use does not grow with the
 * file. `progress` (NULL for none) gets the fraction sent after each block,
 * then 0.0 on success, or the result code as a float on failure. Results: 0;
 * -1 NULL path; -2 unusable handle, nothing opened; -11 file missing, no
 * regular file, empty, of unknown size or unreadable; -4 no memory; -9 a
 * block after the first failed to go out; a failed header or first block
 * returns its write's result.
 * The first failure ends the transfer. */
/* Sends a label printer firmware image as it is. */
QUINTARA_API int ZPL_FirmwareUpgrade(PrinterHandle handle, const char16_t* path,
                                     DownloadProgress progress);
/* Stores a font in the printer's flash memory under its file name (after the
 * last slash or backslash): DOWNLOAD F,"<name>",<size>, and the file bytes.
 * A file that begins with DOWNLOAD or KILL carries its own commands and is
 * sent as it is. */
QUINTARA_API int ZPL_FontDownload(PrinterHandle handle, const char16_t* path,
                                  DownloadProgress progress);

#ifdef __cplusplus
}
#endif

#endif /* QUINTARA_H */
