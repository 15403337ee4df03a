/* Sends every diagnostic, configuration and download call of label printers
 * once through the installed library over TCP and records the bytes each must
 * put on the wire. The report queries read the peer's framed replies. */
#include "wire.h"

/* Checks label printer calls in four groups over one handle: report queries, plain commands,
   configuration lines and file downloads. Every call that sends something is followed at once by
   its expected bytes, so the expected file keeps the order of the calls, and refused calls add
   nothing. The report queries share one frame, which begins with this text. The downloads share
   last_progress, which their callback fills. */
static const char opening[] = "OUT \"WSTART\"\r\nDIGNOSTIC DIGINTERFACE NET\r\n";

/* Puts the keyword inside the shared frame: REPVER gives the opening lines, then DIGNOSTIC
   DIGREPORT REPVER, then the WEND line. */
static void expect_report(const char* keyword) {
  expect_text(opening);
  expect_text("DIGNOSTIC DIGREPORT ");
  expect_text(keyword);
  expect_text("\r\nOUT \"WEND\"\r\n");
}

static void reports(PrinterHandle h) {
  char value[100];
  memset(value, 0, sizeof value);
  OK(ZPL_GetPrinterFirmwareVersion(h, value));
  expect_report("REPVER");
  CHECK_EQ(strcmp(value, "PEER-1.0.3"), 0);

  memset(value, 0, sizeof value);
  OK(ZPL_GetPrinterMacAddress(h, value));
  expect_report("REPBTADDR");
  CHECK_EQ(strcmp(value, "00:11:22:33:44:55"), 0);

  /* The peer's frame gives no length: nothing is copied. */
  memset(value, 'X', sizeof value);
  OK(ZPL_GetPrinterDpi(h, value));
  expect_report("REPDPI");
  CHECK_EQ(value[0], 'X');
}

static void commands(PrinterHandle h) {
  OK(ZPL_PrintConfigurationLabel(h));
  expect_text("~WC\r\n");
  OK(ZPL_LearnLabel(h));
  expect_text("GAPDETECT\r\n");
  OK(ZPL_PrintDirectoryLabel(h, "E", "*", "FNT"));
  expect_text("^WDE:*.FNT\r\n");
  /* The value 8 selects the SN query, while 10 is refused. */
  OK(ZPL_SetWriteQuery(h, 8));
  expect_text("~WQSN\r\n");
  CHECK_EQ(ZPL_SetWriteQuery(h, 10), QUINTARA_ERROR_ARGUMENT); /* nothing sent */
}

static void configuration(PrinterHandle h) {
  OK(ZPL_SetReprintAfterError(h, "OFF"));
  expect_text("SET REPRINT OFF\r\n");
  OK(ZPL_SetPrintNetSetting(h, "10.1.2.3", "255.255.0.0", "10.1.0.1"));
  expect_text("NET IP \"10.1.2.3\",\"255.255.0.0\",\"10.1.0.1\"\r\n");
  OK(ZPL_OpenNetDhcp(h));
  expect_text("NET DHCP\r\n");
  OK(ZPL_SetPrinterBluetoothSSID(h, u"Dock 4"));
  expect_text("BT NAME \"Dock 4\"\r\n");
  OK(ZPL_SetPrinterBluetoothPIN(h, u"2468"));
  expect_text("BT PIN \"2468\"\r\n");
  /* 10 is accepted and 11 refused, so the limit lies between them. */
  OK(ZPL_SetPrinterSleepTime(h, 10));
  expect_text("SET SLEEP 10\r\n");
  CHECK_EQ(ZPL_SetPrinterSleepTime(h, 11), QUINTARA_ERROR_ARGUMENT);
  OK(ZPL_SetPrinterShutdownTime(h, 63));
  expect_text("SET POWEROFF 63\r\n");
  CHECK_EQ(ZPL_SetPrinterShutdownTime(h, -1), QUINTARA_ERROR_ARGUMENT);
  /* One call yields four lines in this order, and the mode 3 appears as SETDHCP 1. */
  OK(ZPL_WifiConfig(h, 3, "10.1.2.4", "255.255.0.0", "10.1.0.1", "store", "k3y"));
  expect_text(
      "WIFI SETDHCP 1\r\nWIFI SETDHIP \"10.1.2.4\",\"255.255.0.0\",\"10.1.0.1\"\r\n"
      "WIFI CONNECTION \"store\",\"k3y\"\r\nWIFI RESET\r\n");
  CHECK_EQ(ZPL_SetPrintDefaultGateway(h, "10.1.0.1"), QUINTARA_ERROR_UNSUPPORTED);
}

/* Starts at a value other than the expected final 0, so the check fails if the callback never
   runs. */
static float last_progress = -100.0f;
static void progress(float value) {
  last_progress = value;
}

/* A 700-byte file (two blocks) at WORK_DIR/name; its UTF-16 path in wide. */
static void make_file(const char* dir, const char* name, unsigned char* content, char16_t* wide,
                      size_t wide_size) {
  char path[4096];
  snprintf(path, sizeof path, "%s/%s", dir, name);
  /* The cast wraps at 256, and as 11 is odd the 700 bytes take every value, zero included. */
  for (int i = 0; i < 700; ++i) content[i] = (unsigned char)(i * 11 + 7);
  FILE* f = fopen(path, "wb");
  if (f == NULL || fwrite(content, 1, 700, f) != 700) {
    perror(path);
    exit(2);
  }
  fclose(f);
  size_t i = 0;
  /* wide_size counts UTF-16 units, not bytes, and one is kept for the terminator. Each byte
     becomes one unit, which is right only for an ASCII path. */
  for (; path[i] != '\0' && i + 1 < wide_size; ++i) wide[i] = (char16_t)(unsigned char)path[i];
  wide[i] = 0;
}

static void downloads(PrinterHandle h, const char* dir) {
  static unsigned char content[700];
  static char16_t wide[4096];
  make_file(dir, "wire.ttf", content, wide, sizeof wide / sizeof wide[0]);
  OK(ZPL_FontDownload(h, wide, progress));
  /* The header carries the file name without its directory, then the size in bytes. */
  expect_text("DOWNLOAD F,\"wire.ttf\",700,");
  expect_bytes(content, sizeof content);
  /* Compared as a float first: the cast to long in CHECK_EQ would turn 0.5 into 0 and let it pass. */
  CHECK_EQ(last_progress == 0.0f, 1);

  make_file(dir, "wire.fw", content, wide, sizeof wide / sizeof wide[0]);
  /* The first download left 0 here, so it must be reset for the second check to mean anything. */
  last_progress = -100.0f;
  OK(ZPL_FirmwareUpgrade(h, wide, progress));
  /* Unlike the font, the firmware goes out as bare file content with no header line. */
  expect_bytes(content, sizeof content);
  CHECK_EQ(last_progress == 0.0f, 1);
}

static void diagnostics(PrinterHandle h, const char* dir) {
  reports(h);
  commands(h);
  configuration(h);
  downloads(h, dir);
}

int main(int argc, char** argv) {
  return wire_run(argc, argv, "wire_diagnostics", diagnostics);
}
