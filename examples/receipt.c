/*
 * Prints a café receipt: a centred double-size header, item lines, a total,
 * a Code 128 barcode with the receipt number, a QR code linking to the
 * receipt online, and a cut.
 *
 *   receipt [port]      port is a UTF-8 port string, "VP" (loopback) by default,
 *                       e.g. "NET,192.168.1.100,9100", "USB,", "COM1,9600"
 *
 * On a real port it then asks the printer for its state (DLE EOT 1). On the
 * loopback port it shows the last command the port received and checks it
 * with Verifycmd. Any failure ends the program with a non-zero status.
 */
#include <quintara.h>
#include <stdio.h>
#include <string.h>

#define LINE_WIDTH 32 /* characters per line in font A on 58 mm paper */

struct Item {
  const char* name;
  int quantity;
  int priceCents;
};

static const struct Item kItems[] = {
    {"Flat white", 2, 380},
    {"Almond croissant", 1, 325},
    {"Sparkling water", 1, 250},
};

/* Reports a failed call on stderr; returns the code so calls can be chained. */
static int Check(const char* what, int rc) {
  if (rc != QUINTARA_OK) fprintf(stderr, "%s failed: %s (%d)\n", what, GetResultText(rc), rc);
  return rc;
}

/* "name ... amount" filling one line; the name is cut when it does not fit.
 * Returns the length of the line, or -1 when it does not fit in `out`. */
static int FormatLine(char* out, size_t size, const char* name, int cents) {
  char amount[16];
  int amountWidth = snprintf(amount, sizeof amount, "%d.%02d", cents / 100, cents % 100);
  int nameWidth = LINE_WIDTH - amountWidth - 1;
  int length;
  if (amountWidth < 0 || nameWidth < 0) return -1;
  length = snprintf(out, size, "%-*.*s %s\n", nameWidth, nameWidth, name, amount);
  return length >= 0 && (size_t)length < size ? length : -1;
}

static int PrintReceipt(PrinterHandle printer) {
  char line[LINE_WIDTH + 2];
  char label[LINE_WIDTH + 1];
  int total = 0;
  size_t i;
  int rc;

  if ((rc = Check("PrinterInitialize", PrinterInitialize(printer)))) return rc;
  /* 0x11: double width and double height; PrintText resets size and alignment. */
  if ((rc = Check("PrintText", PrintText(printer, "HARBOUR CAFE\n", 1, 0x11)))) return rc;
  if ((rc = Check("PrintText", PrintText(printer, "12 Quay Street, Portsmouth\n", 1, 0))))
    return rc;
  if ((rc = Check("PrintText", PrintText(printer, "Receipt R-000123  23/12 08:05\n", 1, 0))))
    return rc;
  if ((rc = Check("FeedLine", FeedLine(printer, 1)))) return rc;

  for (i = 0; i < sizeof kItems / sizeof kItems[0]; ++i) {
    int amount = kItems[i].quantity * kItems[i].priceCents;
    snprintf(label, sizeof label, "%d x %s", kItems[i].quantity, kItems[i].name);
    if (FormatLine(line, sizeof line, label, amount) < 0) return QUINTARA_ERROR_ARGUMENT;
    if ((rc = Check("PrintTextS", PrintTextS(printer, line)))) return rc;
    total += amount;
  }
  memset(label, '-', LINE_WIDTH);
  label[LINE_WIDTH] = '\0';
  snprintf(line, sizeof line, "%s\n", label);
  if ((rc = Check("PrintTextS", PrintTextS(printer, line)))) return rc;

  if ((rc = Check("SetTextBold", SetTextBold(printer, 1)))) return rc;
  if (FormatLine(line, sizeof line, "TOTAL EUR", total) < 0) return QUINTARA_ERROR_ARGUMENT;
  /* 0x01: double height only. */
  if ((rc = Check("PrintText", PrintText(printer, line, 0, 0x01)))) return rc;
  if ((rc = Check("SetTextBold", SetTextBold(printer, 0)))) return rc;
  if ((rc = Check("FeedLine", FeedLine(printer, 1)))) return rc;

  /* Code 128 (type 73), code set B selected by "{B", text printed below. */
  if ((rc = Check("PrintBarCode", PrintBarCode(printer, 73, "{BR-000123", 2, 60, 1, 2)))) return rc;
  /* QR code (type 49), error-correction level byte 49, module size 6, centred. */
  if ((rc = Check("PrintSymbol",
                  PrintSymbol(printer, 49, "https://receipts.example/r/000123", 49, 6, 0, 1))))
    return rc;
  if ((rc = Check("PrintText", PrintText(printer, "Thank you!\n", 1, 0)))) return rc;
  /* Feed to the cutting position and cut. */
  return Check("CutPaperWithDistance", CutPaperWithDistance(printer, 0));
}

/* The loopback port keeps only the most recent write: the cut command. */
static int ShowLoopback(PrinterHandle printer) {
  static const unsigned char kLastCommand[] = {0x1D, 0x56, 0x42, 0x00};
  int same = Verifycmd(printer, kLastCommand, (int)sizeof kLastCommand);
  size_t i;
  printf("the loopback port received last %u bytes:", (unsigned)sizeof kLastCommand);
  for (i = 0; i < sizeof kLastCommand; ++i) printf(" %02X", kLastCommand[i]);
  printf("\nVerifycmd: %s\n", same ? "match" : "MISMATCH");
  return same ? QUINTARA_OK : QUINTARA_ERROR_ARGUMENT;
}

static int ShowPrinterState(PrinterHandle printer) {
  int state = 1; /* DLE EOT 1: printer status */
  int rc = GetPrinterState(printer, &state);
  printf("GetPrinterState: %d (%s)\n", rc, GetResultText(rc));
  if (rc != QUINTARA_OK) return rc;
  printf("status byte: 0x%02X\n", (unsigned)state & 0xFFu);
  return QUINTARA_OK;
}

int main(int argc, char** argv) {
  const char* port = argc > 1 ? argv[1] : "VP";
  int loopback = strcmp(port, "VP") == 0;
  PrinterHandle printer = InitPrinter(u"receipt example");
  int rc;

  if (printer == NULL) {
    fprintf(stderr, "InitPrinter failed: %s\n", GetResultText(QUINTARA_ERROR_NO_MEMORY));
    return 1;
  }
  rc = Check("PortOpen", PortOpen(printer, port));
  if (rc == QUINTARA_OK) rc = PrintReceipt(printer);
  if (rc == QUINTARA_OK) rc = loopback ? ShowLoopback(printer) : ShowPrinterState(printer);
  if (rc == QUINTARA_OK)
    printf("receipt printed on %s\n", port);
  else
    fprintf(stderr, "receipt: %s\n", GetResultText(rc));
  /* The loopback port cannot be closed (-3); the handle is freed either way. */
  ReleasePrinter(printer);
  return rc == QUINTARA_OK ? 0 : 1;
}
