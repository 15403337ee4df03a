/* Sends every ZPL label command once through the installed library over TCP
 * and records the bytes each call must put on the wire: the fields of text,
 * the 22 barcodes, shapes and an image from a file, every setting, and the
 * host status query against the peer's fixed reply. */
#include "wire.h"

static void formats_and_text(PrinterHandle h) {
  /* Static storage starts as zeros, so element 200 stays the terminator after the loop fills
     elements 0 to 199. */
  static char16_t long_name[201];
  static char long_line[220];
  int i;

  SENDS_TEXT(ZPL_StartFormat(h), "^XA\r\n");
  SENDS_TEXT(ZPL_FieldHexadecimalIndicator(h, '_'), "^FH_\r\n");
  SENDS_TEXT(ZPL_SetUserFontName(h, u"R:FONT.TTF", 'A'), "^CWA,R:FONT.TTF\r\n");
  /* A name longer than any fixed command buffer arrives whole. */
  for (i = 0; i < 200; ++i) long_name[i] = u'N';
  OK(ZPL_SetUserFontName(h, long_name, 'B'));
  memcpy(long_line, "^CWB,", 5);
  memset(long_line + 5, 'N', 200);
  /* Offset 205 is the 5-byte prefix plus 200 letters. The three bytes are CR, LF and the literal's
     own terminator, which makes long_line a string of 207 characters. */
  memcpy(long_line + 205, "\r\n", 3);
  expect_text(long_line);
  /* Font index 1 selects font A, and the last two numbers leave in swapped order: 30, 40 becomes
     40,30. */
  SENDS_TEXT(ZPL_Text(h, 10, 20, 1, 90, 30, 40, u"Hi"), "^FO10,20\r\n^AAR,40,30\r\n^FDHi^FS\r\n");
  /* This call takes the font as a character, not an index. The caret and tilde in the text pass
     through unescaped. */
  SENDS_TEXT(ZPL_ScalableFontText(h, 5, 6, '0', 270, 30, 40, u"^~"),
             "^FO5,6\r\n^A0B,40,30\r\n^FD^~^FS\r\n");
  /* Index 15 is font V, not O: the indexes do not simply run on through the alphabet. The rotation
     letter goes into both the font and the block command. */
  SENDS_TEXT(ZPL_Text_Block(h, 1, 2, 15, 180, 30, 40, 400, 3, u"block"),
             "^FO1,2\r\n^AVI,40,30\r\n^TBI,400,3\r\n^FDblock^FS\r\n");
  /* Texts travel in the chosen code page: e-acute is 0xE9 in CP1252. */
  OK(SetAnsiCodePage("CP1252"));
  SENDS_TEXT(ZPL_Text(h, 0, 0, 0, 0, 9, 9, u"Caf\u00E9"),
             "^FO0,0\r\n^A0N,9,9\r\n^FDCaf\xE9^FS\r\n");
  OK(SetAnsiCodePage(NULL));
  /* A font index outside 0-15 is refused after the field origin went out. */
  CHECK_EQ(ZPL_Text(h, 7, 8, 16, 0, 1, 1, u"x"), QUINTARA_ERROR_ARGUMENT);
  /* The refused call still put its origin on the wire, so these bytes must be accounted for before
     the next call's. */
  expect_text("^FO7,8\r\n");
  CHECK_EQ(ZPL_Text(h, 7, 8, 0, 0, 1, 1, NULL), QUINTARA_ERROR_ARGUMENT); /* nothing sent */
}

static void barcodes(PrinterHandle h) {
  /* The closing 0 matches no argument; the library adds it. No ^BY line is sent for this symbol. */
  SENDS_TEXT(ZPL_AztecBarcode(h, 1, 2, 0, 7, 'N', 23, 'N', 1, u"az"),
             "^FO1,2\r\n^B0N,7,N,23,N,1,0\r\n^FDaz^FS\r\n");
  /* The check digit argument K comes last in the call but moves to just behind the rotation
     letter. Code 39 and Plessey do the same, while Code 93 leaves it at the end. */
  SENDS_TEXT(ZPL_BarCode11(h, 1, 2, 0, 2, 50, 'Y', 'N', 'K', u"11"),
             "^FO1,2\r\n^BY2\r\n^B1N,K,50,Y,N\r\n^FD11^FS\r\n");
  SENDS_TEXT(ZPL_BarCode25(h, '2', 0, 0, 90, 3, 80, 'Y', 'N', 'Y', u"1234"),
             "^FO0,0\r\n^BY3\r\n^B2R,80,Y,N,Y\r\n^FD1234^FS\r\n");
  /* Only type '2' sends the final check digit flag; 'I' and 'J' drop it although the call passes
     the same Y. */
  SENDS_TEXT(ZPL_BarCode25(h, 'I', 0, 0, 90, 3, 80, 'Y', 'N', 'Y', u"1234"),
             "^FO0,0\r\n^BY3\r\n^BIR,80,Y,N\r\n^FD1234^FS\r\n");
  SENDS_TEXT(ZPL_BarCode25(h, 'J', 0, 0, 90, 3, 80, 'Y', 'N', 'Y', u"1234"),
             "^FO0,0\r\n^BY3\r\n^BJR,80,Y,N\r\n^FD1234^FS\r\n");
  /* The type letter is case-sensitive, and it is refused only after the origin and module width
     have been sent. */
  CHECK_EQ(ZPL_BarCode25(h, 'i', 0, 0, 90, 3, 80, 'Y', 'N', 'Y', u"1234"), QUINTARA_ERROR_ARGUMENT);
  expect_text("^FO0,0\r\n^BY3\r\n");
  SENDS_TEXT(ZPL_BarCode39(h, 1, 2, 0, 2, 50, 'Y', 'N', 'K', u"39"),
             "^FO1,2\r\n^BY2\r\n^B3N,K,50,Y,N\r\n^FD39^FS\r\n");
  SENDS_TEXT(ZPL_BarCode49(h, 1, 2, 0, 2, 50, 'Y', 'A', u"49"),
             "^FO1,2\r\n^BY2\r\n^B4N,50,Y,A\r\n^FD49^FS\r\n");
  SENDS_TEXT(ZPL_PlanetCode(h, 1, 2, 0, 2, 50, 'Y', 'N', u"5"),
             "^FO1,2\r\n^BY2\r\n^B5N,50,Y,N\r\n^FD5^FS\r\n");
  SENDS_TEXT(ZPL_Pdf417(h, 1, 2, 0, 2, 10, 3, 4, 5, 'N', u"pdf"),
             "^FO1,2\r\n^BY2\r\n^B7N,10,3,4,5,N\r\n^FDpdf^FS\r\n");
  SENDS_TEXT(ZPL_CodeEan8(h, 1, 2, 0, 2, 50, 'Y', 'N', u"1234567"),
             "^FO1,2\r\n^BY2\r\n^B8N,50,Y,N\r\n^FD1234567^FS\r\n");
  SENDS_TEXT(ZPL_UpceCode(h, 1, 2, 0, 2, 50, 'Y', 'N', u"123456"),
             "^FO1,2\r\n^BY2\r\n^B9N,50,Y,N\r\n^FD123456^FS\r\n");
  SENDS_TEXT(ZPL_BarCode93(h, 1, 2, 0, 2, 50, 'Y', 'N', 'K', u"93"),
             "^FO1,2\r\n^BY2\r\n^BAN,50,Y,N,K\r\n^FD93^FS\r\n");
  SENDS_TEXT(ZPL_BarCode128(h, 50, 60, 0, 2, 100, 'Y', 'N', 'N', 'N', u"12345"),
             "^FO50,60\r\n^BY2\r\n^BCN,100,Y,N,N,N\r\n^FD12345^FS\r\n");
  SENDS_TEXT(ZPL_CodeEan13(h, 1, 2, 0, 2, 50, 'Y', 'N', u"590123412345"),
             "^FO1,2\r\n^BY2\r\n^BEN,50,Y,N\r\n^FD590123412345^FS\r\n");
  SENDS_TEXT(ZPL_MicroPdf417(h, 1, 2, 0, 2, 10, 3, u"m"),
             "^FO1,2\r\n^BY2\r\n^BFN,10,3\r\n^FDm^FS\r\n");
  /* The N after the rotation letter is fixed by the library; the caller's values start again at
     the height, 50. */
  SENDS_TEXT(ZPL_AnsiCodebar(h, 1, 2, 0, 2, 50, 'Y', 'N', 'A', 'B', u"123"),
             "^FO1,2\r\n^BY2\r\n^BKN,N,50,Y,N,A,B\r\n^FD123^FS\r\n");
  SENDS_TEXT(ZPL_LogMarsBarcode(h, 1, 2, 0, 2, 50, 'N', u"LM"),
             "^FO1,2\r\n^BY2\r\n^BLN,50,N\r\n^FDLM^FS\r\n");
  SENDS_TEXT(ZPL_MsiBarcode(h, 1, 2, 0, 2, 50, 'Y', 'N', 'B', 'N', u"123"),
             "^FO1,2\r\n^BY2\r\n^BMN,B,50,Y,N,N\r\n^FD123^FS\r\n");
  SENDS_TEXT(ZPL_PlesseyBarcode(h, 1, 2, 0, 2, 50, 'Y', 'N', 'K', u"12AB"),
             "^FO1,2\r\n^BY2\r\n^BPN,K,50,Y,N\r\n^FD12AB^FS\r\n");
  /* The error level Q appears twice, in the command and as the field prefix "QA,". The argument 99
     leaves no trace in the expected bytes. */
  SENDS_TEXT(ZPL_QRCode(h, 10, 10, 0, 2, 5, 'Q', 99, '7', u"abc"),
             "^FO10,10\r\n^BQN,2,5,Q,7\r\n^FDQA,abc^FS\r\n");
  SENDS_TEXT(ZPL_UpcExtensions(h, 1, 2, 0, 2, 50, 'Y', 'N', u"12"),
             "^FO1,2\r\n^BY2\r\n^BSN,50,Y,N\r\n^FD12^FS\r\n");
  SENDS_TEXT(ZPL_UpcaBarcode(h, 1, 2, 0, 2, 50, 'Y', 'N', 'Y', u"01234567890"),
             "^FO1,2\r\n^BY2\r\n^BUN,50,Y,N,Y\r\n^FD01234567890^FS\r\n");
  /* The tilde before the last value is supplied by the library, not by the caller. */
  SENDS_TEXT(ZPL_DataMatrixBarcode(h, 0, 0, 180, 10, 200, 0, 0, 6, 1, u"dm"),
             "^FO0,0\r\n^BXI,10,200,0,0,6,~,1\r\n^FDdm^FS\r\n");
  SENDS_TEXT(ZPL_PostalBarcode(h, 1, 2, 0, 2, 50, 'Y', 'N', 3, u"9"),
             "^FO1,2\r\n^BY2\r\n^BZN,50,Y,N,3\r\n^FD9^FS\r\n");
}

static void graphics(PrinterHandle h, const char* dir) {
  char path[4096];
  char16_t wide[4096];
  size_t i;

  SENDS_TEXT(ZPL_GraphicBox(h, 0, 0, 100, 50, 3, 0), "^FO0,0\r\n^GB100,50,3,B,0\r\n^FS\r\n");
  SENDS_TEXT(ZPL_GraphicCircle(h, 5, 6, 80, 2), "^FO5,6\r\n^GC80,2,B\r\n^FS\r\n");
  SENDS_TEXT(ZPL_GraphicDiagonalLine(h, 1, 2, 'L', 100, 50, 3),
             "^FO1,2\r\n^GD100,50,3,B,L\r\n^FS\r\n");
  SENDS_TEXT(ZPL_GraphicEllipse(h, 1, 2, 100, 50, 3), "^FO1,2\r\n^GE100,50,3,B\r\n^FS\r\n");
  /* As with text, the two sizes leave swapped, 20, 30 as 30,20, and the symbol letter travels as
     field data. */
  SENDS_TEXT(ZPL_GraphicSymbol(h, 1, 2, 0, 20, 30, 'B'), "^FO1,2\r\n^GSN,30,20\r\n^FDB^FS\r\n");

  snprintf(path, sizeof path, "%s/zpl.bmp", dir);
  write_bmp(path); /* 10 x 30, pixels 0-4 of each row dark */
  for (i = 0; path[i] != '\0' && i + 1 < sizeof wide / sizeof wide[0]; ++i)
    wide[i] = (unsigned char)path[i]; /* the work directory's path is ASCII */
  wide[i] = 0;
  /* Ten pixels need 2 bytes a row, and 30 rows make the 60 bytes announced twice. The data holds
     zero bytes, so it is expected by length below, not as a string. */
  SENDS_TEXT(ZPL_PrintImage(h, 7, 8, wide), "^FO7,8\r\n^GFB,60,60,2,");
  /* Pixels 0 to 4 set the top five bits, 11111000 or 0xF8; pixels 8 and 9 are light, which leaves
     the second byte 0. */
  for (i = 0; i < 30; ++i) expect_bytes("\xF8\x00", 2);
  expect_text("\r\n");
  /* A file that cannot be read: -5, after the field origin went out. */
  CHECK_EQ(ZPL_PrintImage(h, 3, 4, u"/nonexistent/image.png"), QUINTARA_ERROR_IMAGE);
  expect_text("^FO3,4\r\n");
}

static void settings(PrinterHandle h) {
  SENDS_TEXT(ZPL_SetChangeFontEncoding(h, 28), "^CI28\r\n");
  /* The caret, delimiter and tilde are set to the characters already in use, so the commands
     expected afterwards keep their form. */
  SENDS_TEXT(ZPL_SetChangeCaret(h, '^'), "^CC^\r\n");
  SENDS_TEXT(ZPL_SetChangeDelimiter(h, ','), "^CD,\r\n");
  SENDS_TEXT(ZPL_SetChangeDefaultFont(h, 'A', 30, 20), "^CFA,30,20\r\n");
  SENDS_TEXT(ZPL_SetChangeTilde(h, '~'), "^CT~\r\n");
  SENDS_TEXT(ZPL_SetMediaSensorCalibration(h), "~JC\r\n");
  /* -1 switches to ~JD and 0 to ~JE; the number itself is not sent. */
  SENDS_TEXT(ZPL_SetDiagnosticsMode(h, -1), "~JD\r\n");
  SENDS_TEXT(ZPL_SetDiagnosticsMode(h, 0), "~JE\r\n");
  SENDS_TEXT(ZPL_SetPowerOnReset(h), "~JR\r\n");
  SENDS_TEXT(ZPL_SetLabelHome(h, 10, 20), "^LH10,20\r\n");
  SENDS_TEXT(ZPL_SetLabelLength(h, 1218), "^LL1218\r\n");
  SENDS_TEXT(ZPL_SetLabelReversePrint(h, 'N'), "^LRN\r\n");
  SENDS_TEXT(ZPL_SetLabelShift(h, -30), "^LS-30\r\n");
  SENDS_TEXT(ZPL_SetLabelTop(h, 12), "^LT12\r\n");
  SENDS_TEXT(ZPL_SetPrintMode(h, 'T', 'N'), "^MMT,N\r\n");
  SENDS_TEXT(ZPL_SetMediaTracking(h, 'W', 0), "^MNW,0\r\n");
  SENDS_TEXT(ZPL_SetMediaType(h, 'D'), "^MTD\r\n");
  SENDS_TEXT(ZPL_SlewToHomePosition(h, 1), "~PH\r\n");
  SENDS_TEXT(ZPL_SlewToHomePosition(h, 2), "^PH\r\n");
  SENDS_TEXT(ZPL_SetPrintingMirrorImage(h, 'N'), "^PMN\r\n");
  SENDS_TEXT(ZPL_SetPrintOrientation(h, 180), "^POI\r\n");
  /* A rotation of 90 falls back to N here instead of becoming R as it does for fields. */
  SENDS_TEXT(ZPL_SetPrintOrientation(h, 90), "^PON\r\n");
  SENDS_TEXT(ZPL_SetPrintQuantity(h, 10, 0, 1, 'N'), "^PQ10,0,1,N\r\n");
  SENDS_TEXT(ZPL_SetPrintRate(h, 4, 6, 2), "^PR4,6,2\r\n");
  SENDS_TEXT(ZPL_SetPrintWidth(h, 812), "^PW812\r\n");
  SENDS_TEXT(ZPL_SetSerialCommunications(h, 9600, 8, 'N', 1, 'X'), "^SC9600,8,N,1,X\r\n");
  SENDS_TEXT(ZPL_SetPrintDarkness(h, 5), "~SD05\r\n");
  /* The value is padded to two digits behind its sign, so -5 is sent as -05. */
  SENDS_TEXT(ZPL_SetTearOffAdjustPosition(h, -5), "~TA-05\r\n");
  /* The last text, 001, goes out first as the field data; the mask and the increment follow in ^SF
     on the same line. */
  SENDS_TEXT(ZPL_SetSerializationField(h, 10, 20, u"ddd", u"1", u"001"),
             "^FO10,20\r\n^FD001^SFddd,1\r\n^FS\r\n");
  SENDS_TEXT(ZPL_EndFormat(h), "^XZ\r\n");
}

/* The peer answers ~HS with three fixed lines, each STX ... ETX CR LF. */
static void host_status(PrinterHandle h) {
  /* STX stands in a literal of its own because a hex escape swallows every hex digit after it:
     "\x02030" would be read as one character. */
  static const char reply[] =
      "\x02"
      "030,0,0,1218,000,0,0,0,000,0,0,0\x03\r\n"
      "\x02"
      "001,0,0,0,0,0,0,0,00000000,1,000\x03\r\n"
      "\x02"
      "0000,0\x03\r\n";
  char buffer[200];
  int count = ZPL_HostStatusReturn(h, buffer);
  CHECK_EQ(count, (int)strlen(reply));
  /* Comparing only on a matching count keeps memcmp away from buffer bytes that a short reply
     never filled. */
  if (count == (int)strlen(reply)) CHECK_EQ(memcmp(buffer, reply, strlen(reply)), 0);
  expect_text("~HS\r\n");
}

/* The order matters: ^XA goes out in the first group and ^XZ at the end of the settings, so the
   status query comes after the format is closed. */
static void zpl(PrinterHandle h, const char* work_dir) {
  formats_and_text(h);
  barcodes(h);
  graphics(h, work_dir);
  settings(h);
  host_status(h);
}

int main(int argc, char** argv) {
  return wire_run(argc, argv, "wire_zpl", zpl);
}
