/* Sends every CPCL label command once through the installed library over TCP
 * and records the bytes each call must put on the wire: the lines, the
 * three-write text and QR commands, long barcode data, and graphics from an
 * image file and from caller rows. */
#include "wire.h"

static void label_lines(PrinterHandle h) {
  OK(CPCL_AddLabel(h, 0, 400, 1));
  expect_text("! 0 200 200 400 1\r\n");
  OK(CPCL_SetAlign(h, 1));
  expect_text("CENTER\r\n");
  OK(CPCL_AddBox(h, 0, 10, 200, 110, 2));
  expect_text("BOX 0 10 200 110 2\r\n");
  OK(CPCL_AddLine(h, 5, 6, 300, 6, 3));
  expect_text("LINE 5 6 300 6 3\r\n");
  OK(CPCL_AddInverseLine(h, 0, 50, 400, 50, 40));
  expect_text("INVERSE-LINE 0 50 400 50 40\r\n");
  OK(CPCL_SetFontSize(h, 16, 16));
  expect_text("SETMAG 16 16\r\n");
  OK(CPCL_SetDensity(h, 3));
  expect_text("CONTRAST 3\r\n");
  OK(CPCL_SetSpeed(h, 4));
  expect_text("SPEED 4\r\n");
  OK(CPCL_SetTextSpacing(h, 2));
  expect_text("SETSP 2\r\n");
  OK(CPCL_SetLeftMargin(h, 40));
  expect_text("LMARGIN 40\r\n");
  OK(CPCL_SetTextBold(h, 1));
  expect_text("SETBOLD 1\r\n");
  OK(CPCL_SetTextUnderline(h, 5));
  expect_text("UNDERLINE ON\r\n");
  OK(CPCL_SetTextUnderline(h, 0));
  expect_text("UNDERLINE OFF\r\n");
  OK(CPCL_PreFeed(h, 10));
  expect_text("PREFEED 10\r\n");
  OK(CPCL_PostFeed(h, 20));
  expect_text("POSTFEED 20\r\n");
  /* Refused arguments send nothing. */
  CHECK_EQ(CPCL_SetAlign(h, 3), QUINTARA_ERROR_ARGUMENT);
  CHECK_EQ(CPCL_SetFontSize(h, 17, 1), QUINTARA_ERROR_ARGUMENT);
  CHECK_EQ(CPCL_SetDensity(h, -1), QUINTARA_ERROR_ARGUMENT);
}

static void text_and_symbols(PrinterHandle h) {
  static char16_t long_data[301];
  static char long_line[400];
  int i;

  OK(CPCL_AddText(h, 1, "4", 0, 30, 40, u"ABC"));
  expect_text("T90 4 0 30 40 ABC\r\n");
  /* Texts travel in the chosen code page: e-acute is 0xE9 in CP1252. */
  OK(SetAnsiCodePage("CP1252"));
  OK(CPCL_AddText(h, 0, "7", 1, 0, 0, u"Caf\u00E9"));
  expect_text("T 7 1 0 0 Caf\xE9\r\n");
  OK(SetAnsiCodePage(NULL));

  OK(CPCL_AddBarCode(h, 0, 20, 1, 1, 50, 10, 20, u"123"));
  expect_text("BARCODE 128 1 1 50 10 20 123\r\n");
  OK(CPCL_AddBarCode(h, 1, 29, 2, 3, 60, 5, 6, u"A"));
  expect_text("VBARCODE FIM 2 3 60 5 6 A\r\n");
  /* Data longer than any fixed line buffer arrives whole. */
  for (i = 0; i < 300; ++i) long_data[i] = u'7';
  OK(CPCL_AddBarCode(h, 0, 0, 1, 1, 50, 0, 0, long_data));
  memcpy(long_line, "BARCODE UPCA 1 1 50 0 0 ", 24);
  memset(long_line + 24, '7', 300);
  memcpy(long_line + 324, "\r\n", 3);
  expect_text(long_line);
  OK(CPCL_AddBarCodeText(h, 1, 7, 0, 5));
  expect_text("BARCODE-TEXT 7 0 5\r\n");
  OK(CPCL_AddBarCodeText(h, 2, 7, 0, 5));
  expect_text("BARCODE-TEXT OFF\r\n");
  CHECK_EQ(CPCL_AddBarCode(h, 0, 30, 1, 1, 50, 0, 0, u"1"), QUINTARA_ERROR_ARGUMENT);

  OK(CPCL_AddQRCode(h, 0, 10, 20, 2, 6, 2, u"ABC"));
  expect_text("B QR 10 20 M 2 U 6 \r\nMA,ABC\r\nENDQR\r\n");
  OK(CPCL_AddQRCode(h, 1, 1, 2, 1, 3, 0, u"Z"));
  expect_text("VB QR 1 2 M 1 U 3 \r\nHA,Z\r\nENDQR\r\n");
  CHECK_EQ(CPCL_AddQRCode(h, 0, 10, 20, 2, 6, 4, u"ABC"), QUINTARA_ERROR_ARGUMENT);

  OK(CPCL_AddPDF417(h, 0, 10, 20, 2, 6, 3, 2, u"ABC"));
  expect_text("BARCODE PDF-417 10 20 XD 2 YD 6 C 3 S 2\r\nABC\r\nENDPDF\r\n");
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

  OK(CPCL_AddImage(h, 0, 5, 7, wide));
  expect_text("COMPRESSED-GRAPHICS 2 30 5 7 ");
  expect_bytes(rows, sizeof rows);
  expect_text("\r\n");
  OK(CPCL_AddImageData(h, 1, 2, 30, 5, 7, rows));
  expect_text("VCOMPRESSED-GRAPHICS 2 30 5 7 ");
  expect_bytes(rows, sizeof rows);
  expect_text("\r\n");
  CHECK_EQ(CPCL_AddImage(h, 0, 5, 7, u"/nonexistent/image.png"), QUINTARA_ERROR_IMAGE);
  CHECK_EQ(CPCL_AddImageData(h, 0, 2, 0, 5, 7, rows), QUINTARA_ERROR_ARGUMENT);
}

static void label_end(PrinterHandle h) {
  OK(CPCL_NextLabelPos(h));
  expect_text("FORM\r\n");
  OK(CPCL_Print(h));
  expect_text("PRINT\r\n");
  OK(CPCL_Abort(h));
  expect_text("ABORT\r\n");
}

static void cpcl(PrinterHandle h, const char* work_dir) {
  label_lines(h);
  text_and_symbols(h);
  graphics(h, work_dir);
  label_end(h);
}

int main(int argc, char** argv) { return wire_run(argc, argv, "wire_cpcl", cpcl); }
