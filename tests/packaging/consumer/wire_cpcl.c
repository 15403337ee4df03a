/* Sends every CPCL label command once through the installed library over TCP
 * and records the bytes each call must put on the wire: the lines, the
 * three-write text and QR commands, long barcode data, and graphics from an
 * image file and from caller rows. */
#include "wire.h"

/* Runs one call, which must succeed, and records the text it must send. */
static void label_lines(PrinterHandle h) {
  SENDS_TEXT(CPCL_AddLabel(h, 0, 400, 1), "! 0 200 200 400 1\r\n");
  SENDS_TEXT(CPCL_SetAlign(h, 1), "CENTER\r\n");
  SENDS_TEXT(CPCL_AddBox(h, 0, 10, 200, 110, 2), "BOX 0 10 200 110 2\r\n");
  SENDS_TEXT(CPCL_AddLine(h, 5, 6, 300, 6, 3), "LINE 5 6 300 6 3\r\n");
  SENDS_TEXT(CPCL_AddInverseLine(h, 0, 50, 400, 50, 40), "INVERSE-LINE 0 50 400 50 40\r\n");
  SENDS_TEXT(CPCL_SetFontSize(h, 16, 16), "SETMAG 16 16\r\n");
  SENDS_TEXT(CPCL_SetDensity(h, 3), "CONTRAST 3\r\n");
  SENDS_TEXT(CPCL_SetSpeed(h, 4), "SPEED 4\r\n");
  SENDS_TEXT(CPCL_SetTextSpacing(h, 2), "SETSP 2\r\n");
  SENDS_TEXT(CPCL_SetLeftMargin(h, 40), "LMARGIN 40\r\n");
  SENDS_TEXT(CPCL_SetTextBold(h, 1), "SETBOLD 1\r\n");
  SENDS_TEXT(CPCL_SetTextUnderline(h, 5), "UNDERLINE ON\r\n");
  SENDS_TEXT(CPCL_SetTextUnderline(h, 0), "UNDERLINE OFF\r\n");
  SENDS_TEXT(CPCL_PreFeed(h, 10), "PREFEED 10\r\n");
  SENDS_TEXT(CPCL_PostFeed(h, 20), "POSTFEED 20\r\n");
  /* Refused arguments send nothing. */
  CHECK_EQ(CPCL_SetAlign(h, 3), QUINTARA_ERROR_ARGUMENT);
  CHECK_EQ(CPCL_SetFontSize(h, 17, 1), QUINTARA_ERROR_ARGUMENT);
  CHECK_EQ(CPCL_SetDensity(h, -1), QUINTARA_ERROR_ARGUMENT);
}

static void text_and_symbols(PrinterHandle h) {
  static char16_t long_data[301];
  static char long_line[400];
  int i;

  SENDS_TEXT(CPCL_AddText(h, 1, "4", 0, 30, 40, u"ABC"), "T90 4 0 30 40 ABC\r\n");
  /* Texts travel in the chosen code page: e-acute is 0xE9 in CP1252. */
  OK(SetAnsiCodePage("CP1252"));
  SENDS_TEXT(CPCL_AddText(h, 0, "7", 1, 0, 0, u"Caf\u00E9"), "T 7 1 0 0 Caf\xE9\r\n");
  OK(SetAnsiCodePage(NULL));

  SENDS_TEXT(CPCL_AddBarCode(h, 0, 20, 1, 1, 50, 10, 20, u"123"),
             "BARCODE 128 1 1 50 10 20 123\r\n");
  SENDS_TEXT(CPCL_AddBarCode(h, 1, 29, 2, 3, 60, 5, 6, u"A"), "VBARCODE FIM 2 3 60 5 6 A\r\n");
  /* Data longer than any fixed line buffer arrives whole. */
  for (i = 0; i < 300; ++i) long_data[i] = u'7';
  OK(CPCL_AddBarCode(h, 0, 0, 1, 1, 50, 0, 0, long_data));
  memcpy(long_line, "BARCODE UPCA 1 1 50 0 0 ", 24);
  memset(long_line + 24, '7', 300);
  memcpy(long_line + 324, "\r\n", 3);
  expect_text(long_line);
  SENDS_TEXT(CPCL_AddBarCodeText(h, 1, 7, 0, 5), "BARCODE-TEXT 7 0 5\r\n");
  SENDS_TEXT(CPCL_AddBarCodeText(h, 2, 7, 0, 5), "BARCODE-TEXT OFF\r\n");
  CHECK_EQ(CPCL_AddBarCode(h, 0, 30, 1, 1, 50, 0, 0, u"1"), QUINTARA_ERROR_ARGUMENT);

  SENDS_TEXT(CPCL_AddQRCode(h, 0, 10, 20, 2, 6, 2, u"ABC"),
             "B QR 10 20 M 2 U 6 \r\nMA,ABC\r\nENDQR\r\n");
  SENDS_TEXT(CPCL_AddQRCode(h, 1, 1, 2, 1, 3, 0, u"Z"), "VB QR 1 2 M 1 U 3 \r\nHA,Z\r\nENDQR\r\n");
  CHECK_EQ(CPCL_AddQRCode(h, 0, 10, 20, 2, 6, 4, u"ABC"), QUINTARA_ERROR_ARGUMENT);

  SENDS_TEXT(CPCL_AddPDF417(h, 0, 10, 20, 2, 6, 3, 2, u"ABC"),
             "BARCODE PDF-417 10 20 XD 2 YD 6 C 3 S 2\r\nABC\r\nENDPDF\r\n");
}

static void graphics(PrinterHandle h, const char* dir) {
  char path[4096];
  char16_t wide[4096];
  unsigned char rows[60];
  size_t i;

  snprintf(path, sizeof path, "%s/cpcl.bmp", dir);
  write_bmp(path); /* 10 x 30, pixels 0-4 of each row dark */
  for (i = 0; path[i] != '\0' && i + 1 < sizeof wide / sizeof wide[0]; ++i)
    wide[i] = (unsigned char)path[i]; /* the work directory's path is ASCII */
  wide[i] = 0;
  for (i = 0; i < sizeof rows; i += 2) {
    rows[i] = 0xF8;
    rows[i + 1] = 0x00;
  }

  SENDS_TEXT(CPCL_AddImage(h, 0, 5, 7, wide), "COMPRESSED-GRAPHICS 2 30 5 7 ");
  expect_bytes(rows, sizeof rows);
  expect_text("\r\n");
  SENDS_TEXT(CPCL_AddImageData(h, 1, 2, 30, 5, 7, rows), "VCOMPRESSED-GRAPHICS 2 30 5 7 ");
  expect_bytes(rows, sizeof rows);
  expect_text("\r\n");
  CHECK_EQ(CPCL_AddImage(h, 0, 5, 7, u"/nonexistent/image.png"), QUINTARA_ERROR_IMAGE);
  CHECK_EQ(CPCL_AddImageData(h, 0, 2, 0, 5, 7, rows), QUINTARA_ERROR_ARGUMENT);
}

static void label_end(PrinterHandle h) {
  SENDS_TEXT(CPCL_NextLabelPos(h), "FORM\r\n");
  SENDS_TEXT(CPCL_Print(h), "PRINT\r\n");
  SENDS_TEXT(CPCL_Abort(h), "ABORT\r\n");
}

static void cpcl(PrinterHandle h, const char* work_dir) {
  label_lines(h);
  text_and_symbols(h);
  graphics(h, work_dir);
  label_end(h);
}

int main(int argc, char** argv) {
  return wire_run(argc, argv, "wire_cpcl", cpcl);
}
