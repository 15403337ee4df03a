/*
 * quintara.h - printer SDK for receipt printers (ESC/POS) and label printers
 * (CPCL, TSPL, ZPL) over USB, TCP, serial, parallel and a loopback port.
 *
 * Conventions, once for the whole header:
 * - Every function returns an int result code (QUINTARA_OK, a negative
 *   QUINTARA_ERROR_*, or for a failed USB write the positive system error
 *   code) unless its comment says otherwise. GetResultText() describes one.
 * - The printer handle comes first; an unknown or released handle gives
 *   QUINTARA_ERROR_HANDLE (-2) before anything is sent.
 * - A NULL pointer where a text, buffer or output pointer is required gives
 *   QUINTARA_ERROR_ARGUMENT (-1) and sends nothing.
 * - UTF-16 texts are `const char16_t*`; narrow texts are sent byte for byte.
 *   A one-byte command argument is the low 8 bits of its int; two-byte
 *   arguments go low byte first.
 * - Nothing the library returns needs freeing: returned texts are constant
 *   and live as long as the library.
 * - Different handles may be used from different threads; one handle is
 *   used by one thread at a time.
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

/* Result codes. */
enum QuintaraResult {
  QUINTARA_OK = 0,
  QUINTARA_ERROR_ARGUMENT = -1,      /* argument out of range, bad port string, NULL pointer */
  QUINTARA_ERROR_HANDLE = -2,        /* handle null, unknown, released or without a port */
  QUINTARA_ERROR_UNSUPPORTED = -3,   /* operation not supported by this port kind */
  QUINTARA_ERROR_NO_MEMORY = -4,     /* memory not available */
  QUINTARA_ERROR_IMAGE = -5,         /* image file cannot be loaded or converted */
  QUINTARA_ERROR_DEVICE = -8,        /* device or socket failed to open or be configured */
  QUINTARA_ERROR_WRITE = -9,         /* a write failed or did not finish in time */
  QUINTARA_ERROR_NO_REPLY = -11,     /* no usable reply; file missing, empty or unreadable */
  QUINTARA_ERROR_NO_USB_PRINTER = -17, /* no USB printer present or none matches */
  QUINTARA_ERROR_ACKNOWLEDGE = -18,  /* the printer's acknowledgement is missing or wrong */
  QUINTARA_ERROR_BUFFER_SMALL = -19, /* caller's buffer too small; size needed stored */
  QUINTARA_ERROR_PORT_LIST = -21     /* the serial-port list cannot be read */
};

/* ---- Handles and identity ---------------------------------------------- */

/* Creates a handle for a model name (UTF-16); NULL model or no memory gives NULL. */
QUINTARA_API PrinterHandle InitPrinter(const char16_t* model);
/* Creates a handle for a UTF-8 model name and stores it in *out; 0, or -1. */
QUINTARA_API int PrinterCreator(PrinterHandle* out, const char* model);
/* Closes the port as ClosePort does, then frees the handle; returns the close result. */
QUINTARA_API int ReleasePrinter(PrinterHandle handle);
/* Closes and destroys the attached port; 0 when it was never opened. */
QUINTARA_API int ClosePort(PrinterHandle handle);
/* Returns the constant SDK version text. */
QUINTARA_API const char* GetSdkVer(void);
/* Returns the constant notice text: "MFT:" and 55 hex byte values. */
QUINTARA_API const char* GetCopyRight(void);
/* Returns a short English sentence for a result code (strerror text for a positive code). */
QUINTARA_API const char* GetResultText(int code);
/* Chooses the code page for UTF-16 <-> narrow text by iconv name ("CP1252",
 * "GB18030", "UTF-8"); NULL or "" restores the locale's; 0, or -1 if unknown. */
QUINTARA_API int SetAnsiCodePage(const char* name);

/* Routes the library's printed lines (status lines, diagnostic reports,
 * discovery answers, "open fail") to handler with context; NULL restores
 * printing on stdout / stderr, and a handler that does nothing silences them.
 * Thread-safe: once it returns, the previous handler is not called again. The
 * handler must not call SetDiagnosticHandler itself. */
QUINTARA_API void SetDiagnosticHandler(QuintaraDiagnosticHandler handler, void* context);

/* ---- Ports and raw transfer --------------------------------------------- */

/* Opens a port string ("NET,ip[,port]", "USB,name", "COMn,baud", "LPTn", "VP", "BT,...") asynchronously. */
QUINTARA_API int OpenPort(PrinterHandle handle, const char16_t* port);
/* Opens a port string in synchronous (blocking) mode. */
QUINTARA_API int OpenPortSync(PrinterHandle handle, const char16_t* port);
/* Opens a UTF-8 port string, as OpenPort. */
QUINTARA_API int PortOpen(PrinterHandle handle, const char* port);
/* Writes bytes in chunks of at most 256; stops at and returns the first failure. */
QUINTARA_API int WriteData(PrinterHandle handle, const void* data, int length);
/* Reads what the printer sent: a byte count (0 when nothing came) or a negative code. */
QUINTARA_API int ReadData(PrinterHandle handle, void* buffer, int capacity);
/* As ReadData; a USB port waits until data arrives or the port closes. */
QUINTARA_API int ReadDataLoop(PrinterHandle handle, void* buffer, int capacity);
/* 1 when the loopback port's last write equals these bytes, else 0; the handle is not used. */
QUINTARA_API int Verifycmd(PrinterHandle handle, const void* data, int length);

/* ---- ESC/POS text and characters ---------------------------------------- */

/* ESC @: initialise the printer. */
QUINTARA_API int PrinterInitialize(PrinterHandle handle);
/* LF: print and feed one line. */
QUINTARA_API int PrintAndFeedLine(PrinterHandle handle);
/* ESC d n: print and feed 0-255 lines; -1 outside that range. */
QUINTARA_API int FeedLine(PrinterHandle handle, int lines);
/* ESC a n 00: justification (0 left, 1 centre, 2 right). */
QUINTARA_API int SetAlign(PrinterHandle handle, int alignment);
/* ESC E n: emphasised mode. */
QUINTARA_API int SetTextBold(PrinterHandle handle, int on);
/* ESC M n: character font. */
QUINTARA_API int SetTextFont(PrinterHandle handle, int font);
/* ESC 3 n: line spacing. */
QUINTARA_API int SetTextLineSpace(PrinterHandle handle, int spacing);
/* ESC SP n: right-side character spacing. */
QUINTARA_API int SetCharacterPitch(PrinterHandle handle, int spacing);
/* ESC t n: character code table. */
QUINTARA_API int SetCodePage(PrinterHandle handle, int table);
/* ESC R n: international character set. */
QUINTARA_API int SetInternationalCharacter(PrinterHandle handle, int set);
/* ESC $ nL nH: absolute print position. */
QUINTARA_API int SetAbsolutePrintPosition(PrinterHandle handle, int position);
/* ESC \ nL nH: relative print position (negative moves left). */
QUINTARA_API int SetRelativeHorizontal(PrinterHandle handle, int offset);
/* 1F 1B 1F 67: print the self-test page. */
QUINTARA_API int PrintSelfTest(PrinterHandle handle);
/* ESC ? n: cancel a user-defined character. */
QUINTARA_API int DeleteUserDefinedCharacter(PrinterHandle handle, int code);
/* 1F 1B 25 n: user-defined character set on or off. */
QUINTARA_API int EnableUserDefinedCharacter(PrinterHandle handle, int on);
/* 1F 1B 26, then the caller's definition bytes (y c1 c2 and per character x and columns). */
QUINTARA_API int DefineUserDefinedCharacters(PrinterHandle handle, const void* data, int length);
/* The text bytes as they are. */
QUINTARA_API int PrintTextS(PrinterHandle handle, const char* text);
/* ESC a, GS ! size, the text, then alignment and size reset when changed. */
QUINTARA_API int PrintText(PrinterHandle handle, const char* text, int alignment, int size);

/* ---- ESC/POS barcodes and 2D symbols ------------------------------------ */

/* GS k barcode (type 65-73) with GS H, GS w, GS h and ESC a; text of at most 255 bytes. */
QUINTARA_API int PrintBarCode(PrinterHandle handle, int type, const char* data, int width, int height, int alignment, int hriPosition);
/* PDF417 (type 48) or QR code (type 49) with GS ( k; -1 for another type. */
QUINTARA_API int PrintSymbol(PrinterHandle handle, int type, const char* data, int errorCorrection, int moduleSize, int rowHeight, int alignment);

/* ---- ESC/POS paper motion, page mode and peripherals -------------------- */

/* GS V m: cut the paper. */
QUINTARA_API int CutPaper(PrinterHandle handle, int mode);
/* GS V 66 n: feed n units past the cut position, then cut. */
QUINTARA_API int CutPaperWithDistance(PrinterHandle handle, int distance);
/* ESC p m t1 t2: cash drawer pulse. */
QUINTARA_API int OpenCashDrawer(PrinterHandle handle, int pin, int onTime, int offTime);
/* ESC S: select standard mode. */
QUINTARA_API int SelectStandardMode(PrinterHandle handle);
/* ESC S: second name of SelectStandardMode. */
QUINTARA_API int PrintAndReturnStandardMode(PrinterHandle handle);
/* ESC L: select page mode. */
QUINTARA_API int SelectPageMode(PrinterHandle handle);
/* ESC W: print area in page mode. */
QUINTARA_API int SetPrintAreaInPageMode(PrinterHandle handle, int x, int y, int width, int height);
/* CAN: discard the page-mode data. */
QUINTARA_API int CancelPrintDataInPageMode(PrinterHandle handle);
/* ESC T n: print direction in page mode. */
QUINTARA_API int SelectPrintDirectionInPageMode(PrinterHandle handle, int direction);
/* GS $ nL nH: absolute vertical position in page mode. */
QUINTARA_API int SetAbsoluteVerticalPrintPositionInPageMode(PrinterHandle handle, int position);
/* ESC FF: print the page-mode data. */
QUINTARA_API int PrintDataInPageMode(PrinterHandle handle);
/* FF: print and feed to the next label. */
QUINTARA_API int PositionNextLabel(PrinterHandle handle);
/* GS P x y: motion units. */
QUINTARA_API int SetHorizontalAndVerticalMotionUnits(PrinterHandle handle, int x, int y);
/* GS ( K 02 00 32 n: print speed level. */
QUINTARA_API int SetPrintSpeed(PrinterHandle handle, int level);
/* 1F 1B 1F 80 04 05 06 44/66: black-mark detection on or off. */
QUINTARA_API int EnableBlackMark(PrinterHandle handle, int on);
/* 1F 1B 1F 81 04 05 06 nL nH: black-mark distance. */
QUINTARA_API int SetBlackMarkDistance(PrinterHandle handle, int distance);
/* 1F 1B 1F 82 04 05 06 nL nH: black-mark height. */
QUINTARA_API int SetBlackMarkHeight(PrinterHandle handle, int height);
/* GS FF: feed marked paper to the print start. */
QUINTARA_API int GoHomeWithBlackMark(PrinterHandle handle);
/* GS ( F: black-mark adjustment (a 1 print start, 2 cut; m 48 forward, 49 backward). */
QUINTARA_API int SetBlackMarkAdjust(PrinterHandle handle, int target, int direction, int value);

/* ---- ESC/POS status and firmware ---------------------------------------- */

/* DLE EOT n (n = low byte of *state); stores the first reply byte in *state; -11 without reply. */
QUINTARA_API int GetPrinterState(PrinterHandle handle, int* state);
/* Sends a firmware file with the stage-and-echo handshake, reporting progress. */
QUINTARA_API int FirmwareUpgrade(PrinterHandle handle, const char* path, DownloadProgress progress);

/* ---- ESC/POS images ------------------------------------------------------ */

/* Prints an image file (UTF-16 path) as GS v 0 raster bands of 24 rows; -5 if it cannot be loaded. */
QUINTARA_API int PrintImageW(PrinterHandle handle, const char16_t* path, int mode);
/* As PrintImageW with a narrow path. */
QUINTARA_API int PrintImage(PrinterHandle handle, const char* path, int mode);
/* FS q: stores count image files (UTF-16 paths) in the printer's NV memory, numbered from 1. */
QUINTARA_API int DefineNVImageCompatibleW(PrinterHandle handle, const char16_t* const* paths, int count);
/* As DefineNVImageCompatibleW with narrow paths. */
QUINTARA_API int DefineNVImageCompatible(PrinterHandle handle, const char* const* paths, int count);
/* FS p n m: prints stored NV image n. */
QUINTARA_API int PrintNVImageCompatible(PrinterHandle handle, int number, int mode);

/* ---- Label printer status and identity ---------------------------------- */

/* Label status request; stores the second reply byte (the first of a one-byte reply). */
QUINTARA_API int CPCL_GetPrinterStatus(PrinterHandle handle, int* status);
/* Second name of CPCL_GetPrinterStatus. */
QUINTARA_API int ZPL_GetPrinterStatus(PrinterHandle handle, int* status);
/* Label status request; stores the last reply byte. */
QUINTARA_API int TSPL_GetPrinterStatus(PrinterHandle handle, int* status);
/* Reads the serial number into buffer (at least 59 bytes) as a NUL-terminated text. */
QUINTARA_API int TSPL_GetSN(PrinterHandle handle, char* buffer);
/* Stores 0 when no ribbon is in use, else 1. */
QUINTARA_API int TSPL_GetRibbonState(PrinterHandle handle, int* state);

/* ---- Local ports: USB printers and serial ports ------------------------- */

/* ---- Network discovery and addressing ------------------------------------ */

/* ---- CPCL labels ---------------------------------------------------------- */

/* ---- TSPL labels ---------------------------------------------------------- */

/* ---- ZPL labels ----------------------------------------------------------- */

/* ---- Label printer diagnostics, configuration and downloads -------------- */

#ifdef __cplusplus
}
#endif

#endif /* QUINTARA_H */
