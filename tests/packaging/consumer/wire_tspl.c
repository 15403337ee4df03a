/* Sends every TSPL label command once through the installed library over TCP
 * and records the bytes each call must put on the wire: the set-up, drawing
 * and setting lines, the three-write text, block and Data Matrix commands,
 * heads and lines longer than their usual buffers, barcodes and QR codes,
 * and bitmaps from caller rows and from an image file. */
#include "wire.h"

/* Runs one call, which must succeed, and records each text it must send. */
#define SENDS_LINES(call, ...)                                                       \
  do {                                                                               \
    static const char* const texts_[] = {__VA_ARGS__};                               \
    size_t i_;                                                                       \
    OK(call);                                                                        \
    for (i_ = 0; i_ < sizeof texts_ / sizeof *texts_; ++i_) expect_text(texts_[i_]); \
  } while (0)

/* Checks the label commands in four groups over one handle: page set-up and drawing, text,
   symbols, and bitmaps. SENDS_LINES makes a call and then appends its expected texts in order, and
   calls whose output is built from long or binary data use OK followed by separate expect calls.
   The checks favour the edges: the last accepted value next to the first refused one, and lines
   longer than usual. A refused call adds nothing to the expected file, so it may stand between two
   that send. */
static void page_and_drawing(PrinterHandle h) {
  /* The fifth argument picks the second line: 0 gives BLINE, 1 gives GAP, and 2 gives none, so the
     last two numbers go unused there. */
  SENDS_LINES(TSPL_Setup(h, 4, 8, 60, 40, 0, 2, 1), "SIZE 60 mm,40 mm\r\nSPEED 4\r\nDENSITY 8\r\n",
              "BLINE 2 mm,1 mm\r\n");
  SENDS_LINES(TSPL_Setup(h, 2, 15, 100, 150, 1, 3, 0),
              "SIZE 100 mm,150 mm\r\nSPEED 2\r\nDENSITY 15\r\n", "GAP 3 mm,0 mm\r\n");
  SENDS_LINES(TSPL_Setup(h, 4, 8, 60, 40, 2, 2, 1), "SIZE 60 mm,40 mm\r\nSPEED 4\r\nDENSITY 8\r\n");
  SENDS_LINES(TSPL_ClearBuffer(h), "CLS\r\n");
  SENDS_LINES(TSPL_FormFeed(h), "FORMFEED\r\n");
  SENDS_LINES(TSPL_Home(h), "HOME\r\n");
  SENDS_LINES(TSPL_Learn(h), "AUTODETECT\r\n");
  SENDS_LINES(TSPL_SelfTest(h), "SELFTEST\r\n");
  SENDS_LINES(TSPL_Bar(h, 10, 20, 300, 4), "BAR 10,20,300,4\r\n");
  /* The smallest int is written as -2147483647 - 1 because 2147483648 does not fit in an int. The
     two extremes give the longest numbers a %d can print. */
  SENDS_LINES(TSPL_Bar(h, -2147483647 - 1, 0, 2147483647, -1),
              "BAR -2147483648,0,2147483647,-1\r\n");
  SENDS_LINES(TSPL_Box(h, 10, 20, 300, 400, 3, 5), "BOX 10,20,300,400,3,5\r\n");
  SENDS_LINES(TSPL_Diagonal(h, 1, 2, 30, 40, 5), "DIAGONAL 1, 2, 30, 40, 5\r\n");
  SENDS_LINES(TSPL_Reverse(h, 5, 6, 70, 80), "REVERSE 5,6,70,80\r\n");
  SENDS_LINES(TSPL_Direction(h, 1, 0), "DIRECTION 1,0\r\n");
  SENDS_LINES(TSPL_Print(h, 2, 3), "PRINT 2,3\r\n");
  SENDS_LINES(TSPL_Feed(h, 1), "FEED 1\r\n");
  SENDS_LINES(TSPL_Feed(h, 9999), "FEED 9999\r\n");
  SENDS_LINES(TSPL_Offset(h, -5), "OFFSET -5 mm\r\n");
  SENDS_LINES(TSPL_SetCutter(h, 65535), "SET CUTTER 65535\r\n");
  SENDS_LINES(TSPL_SetCodePage(h, "1252"), "CODEPAGE 1252\r\n");
  SENDS_LINES(TSPL_SetRibbon(h, -1), "SET RIBBON ON\r\n");
  SENDS_LINES(TSPL_SetRibbon(h, 0), "SET RIBBON OFF\r\n");
  SENDS_LINES(TSPL_SetTear(h, 5), "SET TEAR ON\r\n");
  SENDS_LINES(TSPL_SetTear(h, 0), "SET TEAR OFF\r\n");
  SENDS_LINES(TSPL_GapDetect(h, 300, 24), "GAPDETECT 300,24\r\n");
  /* A first argument of 0 drops both numbers, even though the second is 24. */
  SENDS_LINES(TSPL_GapDetect(h, 0, 24), "GAPDETECT\r\n");
  /* Refused arguments send nothing. */
  CHECK_EQ(TSPL_Feed(h, 0), QUINTARA_ERROR_ARGUMENT);
  /* With the calls above, this fixes the accepted feed range at 1 to 9999; the cutter value
     likewise stops at 65535. */
  CHECK_EQ(TSPL_Feed(h, 10000), QUINTARA_ERROR_ARGUMENT);
  CHECK_EQ(TSPL_SetCutter(h, 65536), QUINTARA_ERROR_ARGUMENT);
  CHECK_EQ(TSPL_SetCodePage(h, NULL), QUINTARA_ERROR_ARGUMENT);
}

static void text(PrinterHandle h) {
  static char long_font[301];
  /* The array is static and so starts as zeros; filling 300 of its 301 bytes leaves the terminator
     in place. */
  memset(long_font, 'F', 300);

  SENDS_LINES(TSPL_Text(h, 10, 20, "3", "ABC", 0, 1, 1, 0), "TEXT 10,20,\"3\",0,1,1,0,\"", "ABC",
              "\"\r\n");
  /* The quote inside the content is sent unchanged, with no escape added. */
  SENDS_LINES(TSPL_Text(h, 10, 20, "3", "a\"b", 90, 2, 2, 3), "TEXT 10,20,\"3\",90,2,2,3,\"",
              "a\"b", "\"\r\n");
  /* The rotation 45 is sent as 0. An angle of 90 passes through as it is, and the short form 2
     below becomes 180. */
  SENDS_LINES(TSPL_Text(h, 0, 0, "1", "x", 45, 1, 1, 0), "TEXT 0,0,\"1\",0,1,1,0,\"", "x",
              "\"\r\n");
  /* A head longer than any fixed buffer arrives whole. */
  OK(TSPL_Text(h, 1, 2, long_font, "x", 2, 1, 1, 1));
  expect_text("TEXT 1,2,\"");
  expect_text(long_font);
  expect_text("\",180,1,1,1,\"x\"\r\n");
  /* Rotation 3 becomes 270. The 0 before the last number is not an argument: the line always
     carries it, and the final 2 is the last argument. */
  SENDS_LINES(TSPL_Block(h, 10, 20, 300, 100, "TSS24.BF2", "Hi", 3, 2, 3, 2),
              "BLOCK 10,20,300,100,\"TSS24.BF2\",270,2,3,0,2,\"", "Hi", "\"\r\n");
  OK(TSPL_Block(h, 1, 2, 3, 4, long_font, "z", 0, 1, 1, 0));
  expect_text("BLOCK 1,2,3,4,\"");
  expect_text(long_font);
  expect_text("\",0,1,1,0,0,\"z\"\r\n");
  CHECK_EQ(TSPL_Block(h, 0, 0, 1, 1, "1", "z", 0, 1, 1, 4), QUINTARA_ERROR_ARGUMENT);
  /* Here a rotation of 4 is refused, whereas TSPL_Text turned its unknown 45 into 0. */
  CHECK_EQ(TSPL_Block(h, 0, 0, 1, 1, "1", "z", 4, 1, 1, 0), QUINTARA_ERROR_ARGUMENT);
  CHECK_EQ(TSPL_Text(h, 0, 0, "1", NULL, 0, 1, 1, 0), QUINTARA_ERROR_ARGUMENT);
}

static void symbols(PrinterHandle h) {
  static char digits[152];
  static char qr[7091];
  /* One digit more than is allowed: all 151 are refused, then the string is cut to 150 and
     accepted. */
  memset(digits, '7', 151);
  memset(qr, 'Q', 7090);

  /* Type 0 is sent as "128", and the rotation index 1 as 90 degrees. */
  SENDS_LINES(TSPL_BarCode(h, 10, 10, 0, "12345", 100, 1, 1, 2, 4),
              "BARCODE 10,10,\"128\",100,1,90,2,4,\"12345\"\r\n");
  /* Type 34 and rotation 3 (270 degrees) are accepted, while 35 and 4 are refused further down. */
  SENDS_LINES(TSPL_BarCode(h, 0, 0, 34, "1", 50, 0, 3, 1, 3),
              "BARCODE 0,0,\"DPL\",50,0,270,1,3,\"1\"\r\n");
  CHECK_EQ(TSPL_BarCode(h, 0, 0, 0, digits, 50, 0, 0, 1, 3), QUINTARA_ERROR_ARGUMENT);
  digits[150] = '\0';
  /* 150 bytes of content and long numbers: longer than the usual buffer. */
  OK(TSPL_BarCode(h, -1000000000, -1000000000, 14, digits, -1000000000, 2, 2, -1000000000,
                  -1000000000));
  expect_text(
      "BARCODE -1000000000,-1000000000,\"CODA\",-1000000000,2,180,-1000000000,"
      "-1000000000,\"");
  expect_text(digits);
  expect_text("\"\r\n");
  CHECK_EQ(TSPL_BarCode(h, 0, 0, 35, "1", 50, 0, 0, 1, 3), QUINTARA_ERROR_ARGUMENT);
  CHECK_EQ(TSPL_BarCode(h, 0, 0, 0, "1", 50, 0, 4, 1, 3), QUINTARA_ERROR_ARGUMENT);

  /* The numbers turn into letters and prefixes: level 2 is Q, mode 0 is A, rotation 0 stays 0, and
     the last two, 1 and 7, become M2 and S7. In the next call 3 is H, mode 1 is M and rotation 1
     is 90. */
  SENDS_LINES(TSPL_QrCode(h, 20, 30, 6, 2, 0, 0, 1, 7, "AB"),
              "QRCODE 20,30,Q,6,A,0,M2,S7,\"AB\"\r\n");
  SENDS_LINES(TSPL_QrCode(h, 1, 2, 10, 3, 1, 1, 0, 8, "CD"),
              "QRCODE 1,2,H,10,M,90,M1,S8,\"CD\"\r\n");
  CHECK_EQ(TSPL_QrCode(h, 0, 0, 1, 0, 0, 0, 0, 0, qr), QUINTARA_ERROR_ARGUMENT);
  /* Cuts the content from 7090 characters, just refused, to 7089, the longest accepted. */
  qr[7089] = '\0';
  OK(TSPL_QrCode(h, 0, 0, 1, 0, 0, 0, 0, 0, qr));
  expect_text("QRCODE 0,0,L,1,A,0,M1,S0,\"");
  expect_text(qr);
  expect_text("\"\r\n");
  /* One above the 10 accepted earlier; the next line does the same for the last number, 9 after 8. */
  CHECK_EQ(TSPL_QrCode(h, 0, 0, 11, 0, 0, 0, 0, 0, "A"), QUINTARA_ERROR_ARGUMENT);
  CHECK_EQ(TSPL_QrCode(h, 0, 0, 1, 0, 0, 0, 0, 9, "A"), QUINTARA_ERROR_ARGUMENT);

  /* The options text is placed between the commas as given, without quotes. */
  SENDS_LINES(TSPL_PDF417(h, 50, 60, 400, 200, 90, "E4,M0", "hello"),
              "PDF417 50,60,400,200,90,E4,M0,\"hello\"\r\n");
  SENDS_LINES(TSPL_PDF417(h, 50, 60, 400, 200, 0, "", "hello"),
              "PDF417 50,60,400,200,0,,\"hello\"\r\n");
  SENDS_LINES(TSPL_Dmatrix(h, 10, 20, 400, 400, "DM data", 6, 16, 18),
              "DMATRIX 10,20,400,400,x6,16,18,\"", "DM data", "\"\r\n");
}

static void bitmaps(PrinterHandle h, const char* dir) {
  static const unsigned char rows[6] = {0x00, 0x3F, 0xFF, 0x00, 0x0F, 0xF0};
  /* Columns 0-4 dark (0 bits), 5-9 light and 6 padding bits (1 bits). */
  static const unsigned char image_row[2] = {0x07, 0xFF};
  char path[4096];
  char16_t wide[4096];
  size_t i;
  int y;

  /* Two bytes by three rows make the six bytes. No line end follows the caller's rows, while the
     image calls below do end with one. */
  SENDS_LINES(TSPL_BitMap(h, 5, 6, 2, 3, 1, rows), "BITMAP 5,6,2,3,1,");
  expect_bytes(rows, sizeof rows);
  CHECK_EQ(TSPL_BitMap(h, 0, 0, 0, 3, 0, rows), QUINTARA_ERROR_ARGUMENT);

  snprintf(path, sizeof path, "%s/tspl.bmp", dir);
  write_bmp(path);
  /* The 10 pixels round up to 2 bytes a row, so the head says 2,30 and 60 bytes follow. */
  SENDS_LINES(TSPL_Image(h, 7, 8, 0, path), "BITMAP 7,8,2,30,0,");
  for (y = 0; y < 30; ++y) expect_bytes(image_row, 2);
  expect_text("\r\n");
  /* The scratch directory's path is ASCII, so each byte is one UTF-16 unit. */
  for (i = 0; i + 1 < sizeof wide / sizeof *wide && path[i] != '\0'; ++i)
    wide[i] = (char16_t)path[i];
  /* The loop stops one short of the array's size, so there is room for this terminator however
     long the path is. */
  wide[i] = 0;
  SENDS_LINES(TSPL_ImageW(h, 9, 10, 1, wide), "BITMAP 9,10,2,30,1,");
  for (y = 0; y < 30; ++y) expect_bytes(image_row, 2);
  expect_text("\r\n");
  CHECK_EQ(TSPL_Image(h, 0, 0, 0, "/nonexistent/image.png"), QUINTARA_ERROR_IMAGE);
}

static void label(PrinterHandle h, const char* work_dir) {
  page_and_drawing(h);
  text(h);
  symbols(h);
  bitmaps(h, work_dir);
}

int main(int argc, char** argv) {
  return wire_run(argc, argv, "wire_tspl", label);
}
