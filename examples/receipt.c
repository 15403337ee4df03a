/* Prints a few ESC/POS bytes to the loopback port and checks what it got. */
#include <quintara.h>
#include <stdio.h>

int main(void) {
  PrinterHandle printer = InitPrinter(u"demo");
  if (printer == NULL) return 1;
  int rc = OpenPort(printer, u"VP");
  if (rc != QUINTARA_OK) {
    fprintf(stderr, "OpenPort: %s\n", GetResultText(rc));
    return 1;
  }
  static const unsigned char job[] = {0x1B, 0x40, 'H', 'e', 'l', 'l', 'o', 0x0A, 0x1D, 0x56, 0x00};
  rc = WriteData(printer, job, (int)sizeof job);
  printf("WriteData: %d (%s)\n", rc, GetResultText(rc));
  int same = Verifycmd(printer, job, (int)sizeof job);
  printf("the loopback port received %u bytes:", (unsigned)sizeof job);
  for (unsigned i = 0; i < sizeof job; ++i) printf(" %02X", job[i]);
  printf("\nVerifycmd: %s\n", same ? "match" : "MISMATCH");
  ReleasePrinter(printer);
  return same ? 0 : 1;
}
