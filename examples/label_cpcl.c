/*
 * Prints a 4 x 6 inch shipping label in CPCL: a frame, the sender and the
 * recipient, a priority banner, a Code 128 tracking barcode with its text, a
 * QR code linking to the parcel's tracking page, a "this way up" mark (or
 * a logo image file) and the print command.
 *
 *   label_cpcl [port [logo]]   port is a UTF-8 port string, "VP" (loopback)
 *                              by default, e.g. "NET,192.168.1.100,9100";
 *                              logo is an image file (PNG, JPEG, GIF, BMP)
 *
 * On a real port it then asks the printer for its status. On the loopback
 * port it checks with Verifycmd that the last command was PRINT. Any failure
 * ends the program with a non-zero status.
 */
#include <locale.h>
#include <quintara.h>
#include <stdio.h>
#include <string.h>
#include <uchar.h>
#include <wchar.h>

/* 200 dpi: 4 x 6 inches is 800 x 1200 dots. */
#define LABEL_WIDTH 800
#define LABEL_HEIGHT 1200
#define MARGIN 16

/* A 16 x 16 "this way up" arrow, two bytes per row, leftmost dot in the high bit. */
static const unsigned char kArrowUp[32] = {
    0x01, 0x80, 0x03, 0xC0, 0x07, 0xE0, 0x0F, 0xF0, 0x1F, 0xF8, 0x3F, 0xFC, 0x7F, 0xFE, 0xFF, 0xFF,
    0x07, 0xE0, 0x07, 0xE0, 0x07, 0xE0, 0x07, 0xE0, 0x07, 0xE0, 0x07, 0xE0, 0x07, 0xE0, 0x07, 0xE0,
};

/* Reports a failed call on stderr; returns the code so calls can be chained. */
static int Check(const char* what, int rc) {
  if (rc != QUINTARA_OK) fprintf(stderr, "%s failed: %s (%d)\n", what, GetResultText(rc), rc);
  return rc;
}

/* A UTF-16 copy of a file path in the locale's character set (main selects
 * the environment's locale); characters beyond U+FFFF become surrogate pairs. */
static int WidenPath(const char* path, char16_t* out, size_t capacity) {
  mbstate_t state;
  size_t used = 0;
  size_t left = strlen(path);
  memset(&state, 0, sizeof state);
  /* The state still holds the second half of a surrogate pair after the
   * last character's bytes are consumed. */
  while (left > 0 || !mbsinit(&state)) {
    char16_t unit;
    size_t n = mbrtoc16(&unit, path, left, &state);
    if (n == (size_t)-1 || n == (size_t)-2 || used + 1 >= capacity) return -1;
    if (n == (size_t)-3) n = 0; /* the second half of a surrogate pair */
    out[used++] = unit;
    path += n;
    left -= n;
  }
  out[used] = 0;
  return 0;
}

struct Field {
  const char* font; /* 7: the small resident font; 4: the large one */
  int x, y;
  const char16_t* text;
};

static const struct Field kSender[] = {
    {"7", 40, 40, u"FROM:"},          {"7", 40, 70, u"Harbour Cafe Supplies"},
    {"7", 40, 95, u"12 Quay Street"}, {"7", 40, 120, u"Portsmouth PO1 2AB"},
    {"7", 40, 185, u"SHIP TO:"},
};

/* Printed at double size. */
static const struct Field kRecipient[] = {
    {"4", 40, 220, u"Ana Lima"},
    {"4", 40, 320, u"Rua das Flores 7"},
    {"4", 40, 420, u"4050-262 Porto"},
};

static int Fields(PrinterHandle p, const struct Field* fields, size_t count) {
  size_t i;
  int rc = QUINTARA_OK;
  for (i = 0; i < count && rc == QUINTARA_OK; ++i)
    rc = Check("CPCL_AddText",
               CPCL_AddText(p, 0, fields[i].font, 0, fields[i].x, fields[i].y, fields[i].text));
  return rc;
}

static int Addresses(PrinterHandle p) {
  int rc;
  if ((rc = Fields(p, kSender, sizeof kSender / sizeof kSender[0]))) return rc;
  if ((rc = Check("CPCL_AddLine", CPCL_AddLine(p, MARGIN, 160, LABEL_WIDTH - MARGIN, 160, 3))))
    return rc;
  if ((rc = Check("CPCL_SetFontSize", CPCL_SetFontSize(p, 2, 2)))) return rc;
  if ((rc = Fields(p, kRecipient, sizeof kRecipient / sizeof kRecipient[0]))) return rc;
  /* Back to the fonts' own size. */
  if ((rc = Check("CPCL_SetFontSize", CPCL_SetFontSize(p, 0, 0)))) return rc;
  return Check("CPCL_AddLine", CPCL_AddLine(p, MARGIN, 530, LABEL_WIDTH - MARGIN, 530, 3));
}

static int Codes(PrinterHandle p) {
  int rc;
  /* A white-on-black banner: the text, then a band 60 dots thick that inverts it. */
  if ((rc = Check("CPCL_SetTextBold", CPCL_SetTextBold(p, 1)))) return rc;
  if ((rc = Check("CPCL_AddText", CPCL_AddText(p, 0, "4", 0, 60, 560, u"PRIORITY 24H")))) return rc;
  if ((rc = Check("CPCL_SetTextBold", CPCL_SetTextBold(p, 0)))) return rc;
  if ((rc = Check("CPCL_AddInverseLine", CPCL_AddInverseLine(p, 40, 555, 500, 555, 60)))) return rc;

  /* Code 128 (type 20), narrow bar 2 dots, ratio 1, 120 dots high, its text below. */
  if ((rc = Check("CPCL_AddBarCodeText", CPCL_AddBarCodeText(p, 1, 7, 0, 5)))) return rc;
  if ((rc = Check("CPCL_AddBarCode",
                  CPCL_AddBarCode(p, 0, 20, 2, 1, 120, 60, 650, u"QX123456789PT"))))
    return rc;
  if ((rc = Check("CPCL_AddBarCodeText", CPCL_AddBarCodeText(p, 0, 0, 0, 0)))) return rc;

  /* QR model 2, 6-dot modules, level 2 (M). */
  return Check("CPCL_AddQRCode",
               CPCL_AddQRCode(p, 0, 60, 850, 2, 6, 2, u"https://track.example/QX123456789PT"));
}

static int Mark(PrinterHandle p, const char* logo) {
  char16_t path[4096];
  if (logo == NULL)
    return Check("CPCL_AddImageData", CPCL_AddImageData(p, 0, 2, 16, 650, 1080, kArrowUp));
  if (WidenPath(logo, path, sizeof path / sizeof path[0]) != 0) {
    fprintf(stderr, "logo path is not valid text: %s\n", logo);
    return QUINTARA_ERROR_ARGUMENT;
  }
  return Check("CPCL_AddImage", CPCL_AddImage(p, 0, 560, 850, path));
}

static int PrintLabel(PrinterHandle p, const char* logo) {
  int rc;
  if ((rc = Check("CPCL_AddLabel", CPCL_AddLabel(p, 0, LABEL_HEIGHT, 1)))) return rc;
  if ((rc = Check("CPCL_SetDensity", CPCL_SetDensity(p, 1)))) return rc;
  if ((rc = Check("CPCL_AddBox",
                  CPCL_AddBox(p, MARGIN, MARGIN, LABEL_WIDTH - MARGIN, LABEL_HEIGHT - MARGIN, 4))))
    return rc;
  if ((rc = Addresses(p))) return rc;
  if ((rc = Codes(p))) return rc;
  if ((rc = Mark(p, logo))) return rc;
  /* Feed to the top of the next label after printing. */
  if ((rc = Check("CPCL_NextLabelPos", CPCL_NextLabelPos(p)))) return rc;
  return Check("CPCL_Print", CPCL_Print(p));
}

/* The loopback port keeps only the most recent write: the PRINT line. */
static int ShowLoopback(PrinterHandle p) {
  static const char kLast[] = "PRINT\r\n";
  int same = Verifycmd(p, kLast, (int)strlen(kLast));
  printf("Verifycmd PRINT: %s\n", same ? "match" : "MISMATCH");
  return same ? QUINTARA_OK : QUINTARA_ERROR_ARGUMENT;
}

static int ShowStatus(PrinterHandle p) {
  int status = 0;
  int rc = CPCL_GetPrinterStatus(p, &status);
  printf("CPCL_GetPrinterStatus: %d (%s)\n", rc, GetResultText(rc));
  if (rc == QUINTARA_OK) printf("status byte: 0x%02X\n", (unsigned)status & 0xFFu);
  return rc;
}

int main(int argc, char** argv) {
  const char* port = argc > 1 ? argv[1] : "VP";
  const char* logo = argc > 2 ? argv[2] : NULL;
  int loopback = strcmp(port, "VP") == 0;
  PrinterHandle printer = InitPrinter(u"label example");
  int rc;

  setlocale(LC_CTYPE, ""); /* the logo's path is in the locale's character set */
  if (printer == NULL) {
    fprintf(stderr, "InitPrinter failed: %s\n", GetResultText(QUINTARA_ERROR_NO_MEMORY));
    return 1;
  }
  rc = Check("PortOpen", PortOpen(printer, port));
  if (rc == QUINTARA_OK) rc = PrintLabel(printer, logo);
  if (rc == QUINTARA_OK) rc = loopback ? ShowLoopback(printer) : ShowStatus(printer);
  if (rc == QUINTARA_OK)
    printf("label printed on %s\n", port);
  else
    fprintf(stderr, "label_cpcl: %s\n", GetResultText(rc));
  ReleasePrinter(printer);
  return rc == QUINTARA_OK ? 0 : 1;
}
