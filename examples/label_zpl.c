/*
 * Prints a 4 x 6 inch shipping label in ZPL: a frame, the sender and the
 * recipient, a priority banner printed white on black, a Code 128 tracking
 * barcode with its text, a QR code linking to the parcel's tracking page, a
 * logo (an image file, or a ring drawn with circles) and one copy.
 *
 *   label_zpl [port [logo]]   port is a UTF-8 port string, "VP" (loopback)
 *                             by default, e.g. "NET,192.168.1.100,9100";
 *                             logo is an image file (PNG, JPEG, GIF, BMP)
 *
 * On a real port it then asks the printer for its host status and shows the
 * three lines of the answer. On the loopback port it checks with Verifycmd
 * that the last command was ^XZ. Any failure ends the program with a
 * non-zero status.
 */
#include <locale.h>
#include <quintara.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <uchar.h>
#include <wchar.h>

/* 203 dpi: 4 x 6 inches is 812 x 1218 dots. */
#define LABEL_WIDTH 812
#define LABEL_HEIGHT 1218
#define MARGIN 24
#define PATH_UNITS 4096

/* Reports a failed call on stderr; returns the code so calls can be chained. */
static int Check(const char* what, int rc) {
  if (rc != QUINTARA_OK) fprintf(stderr, "%s failed: %s (%d)\n", what, GetResultText(rc), rc);
  return rc;
}

/* The logo's path in UTF-16, read in the locale's character set; -1 for a
 * path that is not valid there or needs characters beyond U+FFFF. */
static int WidenPath(const char* path, char16_t* out) {
  static wchar_t wide[PATH_UNITS];
  size_t n = mbstowcs(wide, path, PATH_UNITS), i;
  if (n == (size_t)-1 || n >= PATH_UNITS) return -1;
  for (i = 0; i <= n; ++i) {
    if ((unsigned long)wide[i] > 0xFFFFu) return -1;
    out[i] = (char16_t)wide[i];
  }
  return 0;
}

/* Font 0 (scalable) at x, y: character cell width x height dots. */
struct Line {
  int x, y, width, height;
  const char16_t* text;
};

static const struct Line kSender[] = {
    {200, 48, 28, 32, u"FROM: Harbour Supplies Ltd"},
    {200, 88, 22, 26, u"Unit 4, Quay Road"},
    {200, 120, 22, 26, u"Portsmouth PO1 3AX, United Kingdom"},
};

static const struct Line kRecipient[] = {
    {56, 230, 40, 48, u"TO: M. Laurent"},
    {56, 290, 34, 40, u"18 Rue des Docks"},
    {56, 340, 34, 40, u"76600 Le Havre"},
    {56, 390, 34, 40, u"FRANCE"},
};

static int PrintLines(PrinterHandle printer, const struct Line* lines, size_t count) {
  size_t i;
  int rc = QUINTARA_OK;
  for (i = 0; i < count && rc == QUINTARA_OK; ++i)
    rc = Check("ZPL_ScalableFontText",
               ZPL_ScalableFontText(printer, lines[i].x, lines[i].y, '0', 0, lines[i].width,
                                    lines[i].height, lines[i].text));
  return rc;
}

/* The logo in the top left corner: the image file, or a ring of two circles. */
static int PrintLogo(PrinterHandle printer, const char16_t* logo) {
  int rc;
  if (logo != NULL) return Check("ZPL_PrintImage", ZPL_PrintImage(printer, 40, 40, logo));
  if ((rc = Check("ZPL_GraphicCircle", ZPL_GraphicCircle(printer, 40, 40, 128, 20)))) return rc;
  return Check("ZPL_GraphicCircle", ZPL_GraphicCircle(printer, 72, 72, 64, 32));
}

static int PrintLabel(PrinterHandle printer, const char16_t* logo) {
  int rc;
  if ((rc = Check("ZPL_StartFormat", ZPL_StartFormat(printer)))) return rc;
  if ((rc = Check("ZPL_SetPrintWidth", ZPL_SetPrintWidth(printer, LABEL_WIDTH)))) return rc;
  if ((rc = Check("ZPL_SetLabelLength", ZPL_SetLabelLength(printer, LABEL_HEIGHT)))) return rc;
  if ((rc = Check("ZPL_SetLabelHome", ZPL_SetLabelHome(printer, 0, 0)))) return rc;

  /* A 4-dot frame inside the margin and a rule under the sender. */
  if ((rc =
           Check("ZPL_GraphicBox", ZPL_GraphicBox(printer, MARGIN, MARGIN, LABEL_WIDTH - 2 * MARGIN,
                                                  LABEL_HEIGHT - 2 * MARGIN, 4, 0))))
    return rc;
  if ((rc = Check("ZPL_GraphicBox",
                  ZPL_GraphicBox(printer, MARGIN, 190, LABEL_WIDTH - 2 * MARGIN, 4, 4, 0))))
    return rc;
  if ((rc = PrintLogo(printer, logo))) return rc;
  if ((rc = PrintLines(printer, kSender, sizeof kSender / sizeof kSender[0]))) return rc;

  if ((rc = PrintLines(printer, kRecipient, sizeof kRecipient / sizeof kRecipient[0]))) return rc;

  /* PRIORITY white on black: a filled box, then reverse printing for the text. */
  if ((rc = Check("ZPL_GraphicBox", ZPL_GraphicBox(printer, 56, 470, 700, 90, 90, 0)))) return rc;
  if ((rc = Check("ZPL_SetLabelReversePrint", ZPL_SetLabelReversePrint(printer, 'Y')))) return rc;
  if ((rc = Check("ZPL_ScalableFontText",
                  ZPL_ScalableFontText(printer, 250, 488, '0', 0, 56, 60, u"PRIORITY"))))
    return rc;
  if ((rc = Check("ZPL_SetLabelReversePrint", ZPL_SetLabelReversePrint(printer, 'N')))) return rc;

  /* Code 128: narrow bar 3 dots, 160 high, text below, automatic mode. */
  if ((rc = Check("ZPL_BarCode128", ZPL_BarCode128(printer, 80, 620, 0, 3, 160, 'Y', 'N', 'N', 'A',
                                                   u"QX1234567890GB"))))
    return rc;
  /* QR code: model 2, 6 dots a module, level M, mask 7. */
  if ((rc = Check("ZPL_QRCode", ZPL_QRCode(printer, 520, 880, 0, 2, 6, 'M', 0, '7',
                                           u"https://track.example/QX1234567890GB"))))
    return rc;
  if ((rc = Check("ZPL_ScalableFontText",
                  ZPL_ScalableFontText(printer, 56, 900, '0', 0, 28, 32, u"Parcel 1 of 1"))))
    return rc;
  if ((rc = Check("ZPL_ScalableFontText",
                  ZPL_ScalableFontText(printer, 56, 950, '0', 0, 28, 32, u"Weight 2.4 kg"))))
    return rc;

  if ((rc = Check("ZPL_SetPrintQuantity", ZPL_SetPrintQuantity(printer, 1, 0, 0, 'N')))) return rc;
  return Check("ZPL_EndFormat", ZPL_EndFormat(printer));
}

/* Shows each line of a host status answer without its STX and ETX framing. */
static void ShowHostStatus(const char* reply, int count) {
  int i;
  printf("host status:\n  ");
  for (i = 0; i < count; ++i) {
    if (reply[i] == '\n')
      printf(i + 1 < count ? "\n  " : "\n");
    else if (reply[i] >= 0x20 && reply[i] < 0x7F)
      putchar(reply[i]);
  }
}

int main(int argc, char** argv) {
  const char* port = argc > 1 ? argv[1] : "VP";
  static char16_t logo[PATH_UNITS];
  PrinterHandle printer;
  int rc;

  setlocale(LC_CTYPE, ""); /* the logo's path is in the locale's character set */
  if (argc > 2 && WidenPath(argv[2], logo) != 0) {
    fprintf(stderr, "cannot use the logo path %s\n", argv[2]);
    return 1;
  }
  printer = InitPrinter(u"label example");
  if (printer == NULL) {
    fprintf(stderr, "cannot create a printer handle\n");
    return 1;
  }
  rc = Check("PortOpen", PortOpen(printer, port));
  if (rc == QUINTARA_OK) rc = PrintLabel(printer, argc > 2 ? logo : NULL);
  if (rc == QUINTARA_OK && strcmp(port, "VP") == 0) {
    if (Verifycmd(printer, "^XZ\r\n", 5) != 1) {
      fprintf(stderr, "the loopback port did not see ^XZ last\n");
      rc = QUINTARA_ERROR_WRITE;
    }
  } else if (rc == QUINTARA_OK) {
    char reply[200];
    int count = ZPL_HostStatusReturn(printer, reply);
    if (count > 0)
      ShowHostStatus(reply, count);
    else
      rc = Check("ZPL_HostStatusReturn", count < 0 ? count : QUINTARA_ERROR_NO_REPLY);
  }
  if (rc == QUINTARA_OK) printf("label printed on %s\n", port);
  /* The loopback port cannot be closed (-3); the handle is freed either way. */
  ReleasePrinter(printer);
  return rc == QUINTARA_OK ? 0 : 1;
}
