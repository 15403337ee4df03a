/* Sends every receipt command once through the installed library over TCP
 * and records the bytes each call must put on the wire. The status and
 * identity queries are checked against the peer's fixed replies. */
#include "wire.h"

/* Sends receipt commands in five groups over one handle that wire_run has opened, and checks the
   values the queries return. Each SENDS makes the call and then appends its expected bytes to one
   file, so the file follows the order of the calls. Bytes that a macro does not list are added by
   expect_bytes or expect_text directly after it, and must stay there. A refused call adds nothing.
   Numbers sent as two bytes go low byte first: 300 is 0x012C and is sent as 2C 01, and -257 is
   0xFEFF and is sent as FF FE. */
static void text_commands(PrinterHandle h) {
  static const unsigned char udc[] = {0x03, 0x41, 0x41, 0x02, 0xFF, 0x00};
  SENDS(PrinterInitialize(h), 0x1B, 0x40);
  SENDS(PrintAndFeedLine(h), 0x0A);
  SENDS(FeedLine(h, 3), 0x1B, 0x64, 0x03);
  SENDS(SetAlign(h, 1), 0x1B, 0x61, 0x01, 0x00);
  SENDS(SetTextBold(h, 1), 0x1B, 0x45, 0x01);
  SENDS(SetTextFont(h, 1), 0x1B, 0x4D, 0x01);
  SENDS(SetTextLineSpace(h, 30), 0x1B, 0x33, 0x1E);
  SENDS(SetCharacterPitch(h, 2), 0x1B, 0x20, 0x02);
  SENDS(SetCodePage(h, 256), 0x1B, 0x74, 0x00);
  SENDS(SetInternationalCharacter(h, 3), 0x1B, 0x52, 0x03);
  SENDS(SetAbsolutePrintPosition(h, 300), 0x1B, 0x24, 0x2C, 0x01);
  SENDS(SetRelativeHorizontal(h, -257), 0x1B, 0x5C, 0xFF, 0xFE);
  SENDS(PrintSelfTest(h), 0x1F, 0x1B, 0x1F, 0x67);
  SENDS(DeleteUserDefinedCharacter(h, 65), 0x1B, 0x3F, 0x41);
  SENDS(EnableUserDefinedCharacter(h, 1), 0x1F, 0x1B, 0x25, 0x01);
  SENDS(DefineUserDefinedCharacters(h, udc, (int)sizeof udc), 0x1F, 0x1B, 0x26);
  expect_bytes(udc, sizeof udc);
  SENDS(PrintTextS(h, "abc"), 'a', 'b', 'c');
  SENDS(PrintText(h, "AB", 1, 17), 0x1B, 0x61, 0x01, 0x00, 0x1D, 0x21, 0x11, 'A', 'B', 0x1B, 0x61,
        0x00, 0x00, 0x1D, 0x21, 0x00);
  CHECK_EQ(FeedLine(h, 256), QUINTARA_ERROR_ARGUMENT); /* nothing sent */
}

static void symbols(PrinterHandle h) {
  /* Type 73 is 0x49, followed by the data length 4, and height 80 is 0x50. The command starts and
     ends with 1B 40, the printer reset, so settings made earlier do not survive it. */
  SENDS(PrintBarCode(h, 73, "ABCD", 2, 80, 1, 2), 0x1B, 0x40, 0x1B, 0x61, 0x01, 0x1D, 0x48, 0x02,
        0x1D, 0x77, 0x02, 0x1D, 0x68, 0x50, 0x1D, 0x6B, 0x49, 0x04, 'A', 'B', 'C', 'D', 0x0A, 0x0A,
        0x1B, 0x40, 0x00, 0x1B, 0x61, 0x00, 0x00);
  /* The count 0D 00 is 13: the ten digits plus the three bytes 30 50 30 that come before them. The
     digits and the closing print command follow as separate records. */
  SENDS(PrintSymbol(h, 48, "0123456789", 40, 3, 3, 0), 0x1B, 0x61, 0x00, 0x00, 0x1D, 0x28, 0x6B,
        0x03, 0x00, 0x30, 0x43, 0x03, 0x1D, 0x28, 0x6B, 0x03, 0x00, 0x30, 0x44, 0x03, 0x1D, 0x28,
        0x6B, 0x04, 0x00, 0x30, 0x45, 0x31, 0x28, 0x1D, 0x28, 0x6B, 0x0D, 0x00, 0x30, 0x50, 0x30);
  expect_text("0123456789");
  /* The size is given because the bytes include a zero, where expect_text would stop. */
  expect_bytes("\x1D\x28\x6B\x03\x00\x30\x51\x30", 8);
  /* This type counts only the data, 0A 00 for ten digits. Its alignment of 1 is put back to 0 by
     the last four bytes recorded below. */
  SENDS(PrintSymbol(h, 49, "0123456789", 49, 6, 0, 1), 0x1B, 0x61, 0x01, 0x00, 0x1D, 0x28, 0x6B,
        0x30, 0x67, 0x06, 0x1D, 0x28, 0x6B, 0x30, 0x69, 0x31, 0x1D, 0x28, 0x6B, 0x30, 0x80, 0x0A,
        0x00);
  expect_text("0123456789");
  expect_bytes("\x1D\x28\x6B\x30\x81\x1B\x61\x00\x00", 9);
}

static void paper_and_page(PrinterHandle h) {
  SENDS(CutPaper(h, 1), 0x1D, 0x56, 0x01);
  /* Only the low byte of 300 (0x012C) is sent, so the distance becomes 0x2C, or 44. */
  SENDS(CutPaperWithDistance(h, 300), 0x1D, 0x56, 0x42, 0x2C);
  SENDS(OpenCashDrawer(h, 0, 25, 250), 0x1B, 0x70, 0x00, 0x19, 0xFA);
  SENDS(SelectStandardMode(h), 0x1B, 0x53);
  SENDS(PrintAndReturnStandardMode(h), 0x1B, 0x53);
  SENDS(SelectPageMode(h), 0x1B, 0x4C);
  /* 512 is 0x0200 and is sent as 00 02; 1000 is 0x03E8 and is sent as E8 03. */
  SENDS(SetPrintAreaInPageMode(h, 0, 0, 512, 1000), 0x1B, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
        0xE8, 0x03);
  SENDS(CancelPrintDataInPageMode(h), 0x18);
  SENDS(SelectPrintDirectionInPageMode(h, 1), 0x1B, 0x54, 0x01);
  SENDS(SetAbsoluteVerticalPrintPositionInPageMode(h, 300), 0x1D, 0x24, 0x2C, 0x01);
  SENDS(PrintDataInPageMode(h), 0x1B, 0x0C);
  SENDS(PositionNextLabel(h), 0x0C);
  /* 360 is 0x168, and just its low byte 0x68 is sent. */
  SENDS(SetHorizontalAndVerticalMotionUnits(h, 180, 360), 0x1D, 0x50, 0xB4, 0x68);
  SENDS(SetPrintSpeed(h, 3), 0x1D, 0x28, 0x4B, 0x02, 0x00, 0x32, 0x03);
  SENDS(EnableBlackMark(h, 7), 0x1F, 0x1B, 0x1F, 0x80, 0x04, 0x05, 0x06, 0x44);
  SENDS(EnableBlackMark(h, 0), 0x1F, 0x1B, 0x1F, 0x80, 0x04, 0x05, 0x06, 0x66);
  /* 70000 is 0x11170; the low 16 bits, 0x1170, are sent as 70 11. */
  SENDS(SetBlackMarkDistance(h, 70000), 0x1F, 0x1B, 0x1F, 0x81, 0x04, 0x05, 0x06, 0x70, 0x11);
  SENDS(SetBlackMarkHeight(h, 300), 0x1F, 0x1B, 0x1F, 0x82, 0x04, 0x05, 0x06, 0x2C, 0x01);
  SENDS(GoHomeWithBlackMark(h), 0x1D, 0x0C);
  SENDS(SetBlackMarkAdjust(h, 1, 48, 40), 0x1D, 0x28, 0x46, 0x04, 0x00, 0x01, 0x30, 0x28, 0x00);
}

static void images(PrinterHandle h, const char* dir) {
  char path[4096];
  unsigned char band[48];
  snprintf(path, sizeof path, "%s/half.bmp", dir);
  write_bmp(path);
  /* Ten pixels round up to two bytes a row, so 48 bytes make 24 rows. */
  for (int i = 0; i < 48; i += 2) {
    band[i] = 0xF8; /* pixels 0-4 of the row are dark */
    band[i + 1] = 0x00;
  }
  /* The 30 rows go out as two bands: 24 rows (0x18) here, then the remaining 6 rows in 12 bytes
     with a header of their own. */
  SENDS(PrintImage(h, path, 0), 0x1D, 0x76, 0x30, 0x00, 0x02, 0x00, 0x18, 0x00);
  expect_bytes(band, 48);
  expect_bytes("\x1D\x76\x30\x00\x02\x00\x06\x00", 8);
  expect_bytes(band, 12);

  const char* paths[1] = {path};
  /* This format runs down the columns: 30 rows fill 30 bits, and the last two bits of the fourth
     byte are zero padding, giving 0xFC. */
  static const unsigned char dark_column[4] = {0xFF, 0xFF, 0xFF, 0xFC}; /* 30 rows */
  static const unsigned char light_column[4] = {0, 0, 0, 0};
  SENDS(DefineNVImageCompatible(h, paths, 1), 0x1C, 0x71, 0x01, 0x02, 0x00, 0x04, 0x00);
  /* The width is padded from 10 to 16 columns, so 5 dark columns are followed by 11 light ones. */
  for (int x = 0; x < 16; ++x) expect_bytes(x < 5 ? dark_column : light_column, 4);
  SENDS(PrintNVImageCompatible(h, 1, 0), 0x1C, 0x70, 0x01, 0x00);
  CHECK_EQ(PrintImage(h, "/nonexistent/image.png", 0), QUINTARA_ERROR_IMAGE);
}

static void queries(PrinterHandle h) {
  static const unsigned char label_request[14] = {0x1B, 0x21, 0x65, 0x78, 0x69, 0x74, 0x0D,
                                                  0x0A, 0x7E, 0x21, 0x45, 0x1B, 0x21, 0x3F};
  int state = 0x101; /* kind 1; only the low byte is sent */
  /* state carries the kind in and the reply out. The request is expected twice for the one call. */
  SENDS(GetPrinterState(h, &state), 0x10, 0x04, 0x01, 0x10, 0x04, 0x01);
  CHECK_EQ(state, 0x12);

  /* Starts at -1, and is reset before each query, so a call that stores nothing cannot pass on an
     old value. */
  int status = -1;
  OK(CPCL_GetPrinterStatus(h, &status));
  expect_bytes(label_request, 14);
  expect_bytes(label_request, 14);
  CHECK_EQ(status, 2); /* the second reply byte */
  status = -1;
  OK(ZPL_GetPrinterStatus(h, &status));
  expect_bytes(label_request, 14);
  expect_bytes(label_request, 14);
  CHECK_EQ(status, 2);
  status = -1;
  OK(TSPL_GetPrinterStatus(h, &status));
  expect_bytes(label_request, 14);
  expect_bytes(label_request, 14);
  CHECK_EQ(status, 3); /* the last reply byte */

  char serial[64];
  /* Filled with 'x' so that strcmp matches only if the call also writes the terminator. */
  memset(serial, 'x', sizeof serial);
  OK(TSPL_GetSN(h, serial));
  /* 31 characters plus the terminating zero, which is sent here, unlike in the ribbon query below. */
  expect_bytes("DIGNOSTIC DIGREPORT REPSERIAL\r\n", 32); /* with its zero byte */
  CHECK_EQ(strcmp(serial, "PEER42"), 0);

  int ribbon = -1;
  OK(TSPL_GetRibbonState(h, &ribbon));
  expect_text("OUT GETSETTING$(\"CONFIG\",\"TSPL\",\"RIBBON\")\r\n");
  CHECK_EQ(ribbon, 0);
}

static void receipt(PrinterHandle h, const char* work_dir) {
  text_commands(h);
  symbols(h);
  paper_and_page(h);
  images(h, work_dir);
  queries(h);
}

int main(int argc, char** argv) {
  return wire_run(argc, argv, "wire", receipt);
}
