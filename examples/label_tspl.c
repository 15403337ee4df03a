/*
 * Prints a shipping label on a TSPL label printer: a 100 x 60 mm label with
 * a frame, the sender and recipient, a Code 128 barcode with the parcel
 * number, a QR code linking to the tracking page, and a logo image.
 *
 *   label_tspl [port]   port is a UTF-8 port string, "VP" (loopback) by default,
 *                       e.g. "NET,192.168.1.120,9100", "USB,", "COM1,9600"
 *
 * The logo is a small BMP file the program writes into a fresh temporary
 * directory, so the example needs no files of its own. On a real
 * port it then asks the printer for its status. Any failure ends the program
 * with a non-zero status.
 */
#define _POSIX_C_SOURCE 200809L /* mkdtemp */
#include <quintara.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* 203 dpi: 8 dots per mm. */
#define DOTS_PER_MM 8
#define LABEL_WIDTH_MM 100
#define LABEL_HEIGHT_MM 60
#define LOGO_SIZE 48 /* pixels on a side */

/* Reports a failed call on stderr; returns the code so calls can be chained. */
static int Check(const char* what, int rc) {
  if (rc != QUINTARA_OK) fprintf(stderr, "%s failed: %s (%d)\n", what, GetResultText(rc), rc);
  return rc;
}

static void Put16(unsigned char* p, unsigned v) {
  p[0] = (unsigned char)v;
  p[1] = (unsigned char)(v >> 8);
}

static void Put32(unsigned char* p, unsigned long v) {
  Put16(p, (unsigned)(v & 0xFFFF));
  Put16(p + 2, (unsigned)(v >> 16));
}

/* Writes a 48 x 48 24-bit BMP: a black ring on white, the company's logo. */
static int WriteLogo(const char* path) {
  enum { kStride = LOGO_SIZE * 3, kOffset = 54, kSize = kOffset + kStride * LOGO_SIZE };
  static unsigned char file[kSize];
  const int centre = LOGO_SIZE / 2;
  FILE* out;
  int x, y;
  memset(file, 0xFF, sizeof file);
  memset(file, 0, kOffset);
  file[0] = 'B';
  file[1] = 'M';
  Put32(file + 2, kSize);
  Put32(file + 10, kOffset);
  Put32(file + 14, 40);
  Put32(file + 18, LOGO_SIZE);
  Put32(file + 22, LOGO_SIZE);
  Put16(file + 26, 1);
  Put16(file + 28, 24);
  for (y = 0; y < LOGO_SIZE; ++y)
    for (x = 0; x < LOGO_SIZE; ++x) {
      int dx = x - centre, dy = y - centre, r2 = dx * dx + dy * dy;
      if (r2 <= 22 * 22 && r2 >= 14 * 14) memset(file + kOffset + y * kStride + x * 3, 0, 3);
    }
  out = fopen(path, "wb");
  if (out == NULL) return -1;
  if (fwrite(file, 1, sizeof file, out) != sizeof file) {
    fclose(out);
    return -1;
  }
  return fclose(out) == 0 ? 0 : -1;
}

static int PrintLabel(PrinterHandle printer, const char* logo) {
  const int width = LABEL_WIDTH_MM * DOTS_PER_MM, height = LABEL_HEIGHT_MM * DOTS_PER_MM;
  int rc;
  /* Speed 4, density 8; a 3 mm gap between labels, no offset. */
  if ((rc = Check("TSPL_Setup",
                  TSPL_Setup(printer, 4, 8, LABEL_WIDTH_MM, LABEL_HEIGHT_MM, 1, 3, 0))))
    return rc;
  if ((rc = Check("TSPL_ClearBuffer", TSPL_ClearBuffer(printer)))) return rc;
  /* A 3-dot frame 2 mm inside the edge, and a rule under the addresses. */
  if ((rc = Check("TSPL_Box", TSPL_Box(printer, 16, 16, width - 16, height - 16, 3, 0)))) return rc;
  if ((rc = Check("TSPL_Bar", TSPL_Bar(printer, 16, 220, width - 32, 3)))) return rc;

  /* Font "3" (16 x 24 dots), rotation 0, size 1 x 1, left aligned. */
  if ((rc = Check("TSPL_Text",
                  TSPL_Text(printer, 96, 32, "3", "FROM: Harbour Supplies Ltd", 0, 1, 1, 1))))
    return rc;
  if ((rc = Check("TSPL_Text", TSPL_Text(printer, 96, 64, "2",
                                         "Unit 4, Quay Road, Portsmouth PO1 3AX", 0, 1, 1, 1))))
    return rc;
  /* The recipient in a wrapping block, double size. */
  if ((rc = Check(
           "TSPL_Block",
           TSPL_Block(printer, 32, 104, 560, 110, "3",
                      "TO: M. Laurent, 18 Rue des Docks, 76600 Le Havre, France", 0, 1, 2, 1))))
    return rc;
  if ((rc = Check("TSPL_Image", TSPL_Image(printer, 32, 28, 0, logo)))) return rc;

  /* Code 128 (type 0), 100 dots high, text centred below, narrow 2, wide 4. */
  if ((rc = Check("TSPL_BarCode",
                  TSPL_BarCode(printer, 32, 250, 0, "QX1234567890GB", 100, 2, 0, 2, 4))))
    return rc;
  /* QR code: cell width 5, level M (1), automatic mode, model 2, mask 7. */
  if ((rc = Check("TSPL_QrCode", TSPL_QrCode(printer, 620, 240, 5, 1, 0, 0, 1, 7,
                                             "https://track.example/QX1234567890GB"))))
    return rc;
  /* White on black: the text first, then REVERSE inverts the area under it
   * (font 4 cells are 24 x 32 dots, so 8 letters take 192 dots). */
  if ((rc = Check("TSPL_Text", TSPL_Text(printer, 584, 44, "4", "PRIORITY", 0, 1, 1, 1))))
    return rc;
  if ((rc = Check("TSPL_Reverse", TSPL_Reverse(printer, 580, 32, 200, 56)))) return rc;
  return Check("TSPL_Print", TSPL_Print(printer, 1, 1));
}

int main(int argc, char** argv) {
  const char* port = argc > 1 ? argv[1] : "VP";
  const char* tmp = getenv("TMPDIR");
  char dir[4096], logo[4200];
  PrinterHandle printer;
  int rc;

  snprintf(dir, sizeof dir, "%s/label_tspl.XXXXXX", tmp != NULL && *tmp ? tmp : "/tmp");
  if (mkdtemp(dir) == NULL) {
    perror(dir);
    return 1;
  }
  snprintf(logo, sizeof logo, "%s/logo.bmp", dir);
  printer = WriteLogo(logo) == 0 ? InitPrinter(u"label example") : NULL;
  if (printer == NULL) {
    fprintf(stderr, "cannot write %s or create a handle\n", logo);
    remove(logo);
    rmdir(dir);
    return 1;
  }
  rc = Check("PortOpen", PortOpen(printer, port));
  if (rc == QUINTARA_OK) rc = PrintLabel(printer, logo);
  if (rc == QUINTARA_OK && strcmp(port, "VP") != 0) {
    int status = 0;
    rc = Check("TSPL_GetPrinterStatus", TSPL_GetPrinterStatus(printer, &status));
    if (rc == QUINTARA_OK) printf("printer status: 0x%02X\n", (unsigned)status & 0xFFu);
  }
  if (rc == QUINTARA_OK) printf("label printed on %s\n", port);
  /* The loopback port cannot be closed (-3); the handle is freed either way. */
  ReleasePrinter(printer);
  remove(logo);
  rmdir(dir);
  return rc == QUINTARA_OK ? 0 : 1;
}
