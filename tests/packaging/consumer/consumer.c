/* Drives the installed library from C: handles, port strings, the loopback
 * port and its capture, and the results of the invalid cases. Exits non-zero
 * on the first failed check. */
#include <quintara.h>
#include <stdio.h>
#include <string.h>

/* Runs five independent groups of checks one after another and adds each mismatch to failures, so
   a wrong result does not stop the checks after it. At the end main turns a non-zero count into
   exit status 1. Each group makes its own handles. Within a group the order of calls matters,
   because what a write, close or release returns depends on the opens and releases already made on
   that handle. */
static int failures = 0;

/* Each side is evaluated once into a long, so a library call passed as actual runs once although
   its value is both compared and printed. Strings and pointers must first be reduced to a small
   integer, as the strcmp and == checks below do. */
#define CHECK_EQ(actual, expected)                                                              \
  do {                                                                                          \
    long a_ = (long)(actual), e_ = (long)(expected);                                            \
    if (a_ != e_) {                                                                             \
      fprintf(stderr, "%s:%d: %s is %ld, expected %ld\n", __FILE__, __LINE__, #actual, a_, e_); \
      ++failures;                                                                               \
    }                                                                                           \
  } while (0)

static void loopback_capture(void) {
  PrinterHandle h = InitPrinter(u"consumer");
  /* The zero at index 3 lies inside the data, so matching all five bytes depends on the length
     passed and not on a string terminator. */
  static const unsigned char cmd[5] = {0x1B, 0x61, 0x01, 0x00, 0x0A};
  unsigned char changed[5];
  unsigned char big[300];
  CHECK_EQ(OpenPort(h, u"vp"), QUINTARA_OK);
  CHECK_EQ(WriteData(h, cmd, 5), QUINTARA_OK);
  CHECK_EQ(Verifycmd(h, cmd, 5), 1);
  /* A shorter prefix of the captured bytes is no match: the length must agree as well as the
     content. */
  CHECK_EQ(Verifycmd(h, cmd, 4), 0);
  memcpy(changed, cmd, 5);
  changed[2] = 0x02;
  CHECK_EQ(Verifycmd(h, changed, 5), 0);

  /* The cast wraps at 256, so big[256] to big[299] hold 0 to 43 again. The 300 bytes leave a last
     chunk of 300 - 256 = 44 bytes, which is what the capture is compared with. */
  for (int i = 0; i < 300; ++i) big[i] = (unsigned char)i;
  CHECK_EQ(WriteData(h, big, 300), QUINTARA_OK);
  CHECK_EQ(Verifycmd(h, big + 256, 44), 1); /* only the last chunk is kept */
  CHECK_EQ(Verifycmd(h, big, 300), 0);
  CHECK_EQ(WriteData(h, big, -1), QUINTARA_ERROR_ARGUMENT);
  CHECK_EQ(WriteData(h, NULL, 1), QUINTARA_ERROR_ARGUMENT);

  CHECK_EQ(ClosePort(h), QUINTARA_ERROR_UNSUPPORTED); /* the loopback port stays attached */
  CHECK_EQ(ClosePort(h), QUINTARA_ERROR_UNSUPPORTED);
  /* The release reports unsupported but still ends the handle, which is why the same call on the
     next line gets the handle error. */
  CHECK_EQ(ReleasePrinter(h), QUINTARA_ERROR_UNSUPPORTED);
  CHECK_EQ(ReleasePrinter(h), QUINTARA_ERROR_HANDLE);

  h = InitPrinter(u"sync");
  /* This open reports unsupported yet attaches the loopback port. Since the port never counted as
     open, the close and release below return OK, unlike those after OpenPort. */
  CHECK_EQ(OpenPortSync(h, u"VP"), QUINTARA_ERROR_UNSUPPORTED);
  CHECK_EQ(WriteData(h, cmd, 3), QUINTARA_OK); /* attached, so still captured */
  CHECK_EQ(Verifycmd(h, cmd, 3), 1);
  CHECK_EQ(ClosePort(h), QUINTARA_OK); /* never opened: nothing to close */
  CHECK_EQ(ReleasePrinter(h), QUINTARA_OK);
}

static void port_strings(void) {
  struct {
    const char16_t* port;
    int expected;
  } rows[] = {
      {u"XYZ", QUINTARA_ERROR_ARGUMENT},
      {u"USB001", QUINTARA_ERROR_ARGUMENT},
      {u"COMPUTER", QUINTARA_ERROR_ARGUMENT}, /* a COM string without a baud field */
      {u"BT,00:11:22", QUINTARA_ERROR_UNSUPPORTED},
      {u"VP", QUINTARA_OK},
  };
  for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    /* A fresh handle for each row keeps the port left by one row from affecting the next. */
    PrinterHandle h = InitPrinter(u"ports");
    int rc = OpenPort(h, rows[i].port);
    if (rc != rows[i].expected) {
      fprintf(stderr, "OpenPort row %u gave %d, expected %d\n", i, rc, rows[i].expected);
      ++failures;
    }
    /* Not checked, because the result depends on what the row attached: the checks elsewhere
       expect unsupported after a loopback open but OK after a BT one. */
    ReleasePrinter(h);
  }

  PrinterHandle bt = InitPrinter(u"bt");
  unsigned char buffer[4];
  /* The failed open still leaves a port behind: the calls below give unsupported, where a handle
     with no port gives the handle error. */
  CHECK_EQ(OpenPort(bt, u"bt,x"), QUINTARA_ERROR_UNSUPPORTED);
  CHECK_EQ(WriteData(bt, "x", 1), QUINTARA_ERROR_UNSUPPORTED);
  CHECK_EQ(ReadData(bt, buffer, 4), QUINTARA_ERROR_UNSUPPORTED);
  CHECK_EQ(ReadDataLoop(bt, buffer, 4), QUINTARA_ERROR_UNSUPPORTED);
  CHECK_EQ(ClosePort(bt), QUINTARA_OK);
  CHECK_EQ(ReleasePrinter(bt), QUINTARA_OK);

  PrinterHandle utf8 = NULL;
  /* The char-string route: the new handle comes back through the first argument, and PortOpen
     takes the place of OpenPort. */
  CHECK_EQ(PrinterCreator(&utf8, "Modèle 80"), QUINTARA_OK);
  CHECK_EQ(PortOpen(utf8, "Vp"), QUINTARA_OK);
  CHECK_EQ(WriteData(utf8, "ok", 2), QUINTARA_OK);
  ReleasePrinter(utf8);
}

static void handle_lifecycle(void) {
  /* Three handles live at once, so that releasing the middle one can be shown to leave its
     neighbours usable. */
  PrinterHandle a = InitPrinter(u"a"), b = InitPrinter(u"b"), c = InitPrinter(u"c");
  unsigned char buffer[4];
  CHECK_EQ(ReleasePrinter(b), QUINTARA_ERROR_HANDLE); /* never had a port */
  CHECK_EQ(ReleasePrinter(b), QUINTARA_ERROR_HANDLE);
  CHECK_EQ(WriteData(b, "x", 1), QUINTARA_ERROR_HANDLE);
  /* This tells a released handle from one that merely has no port: a live handle without a port
     would accept this open. */
  CHECK_EQ(OpenPort(b, u"VP"), QUINTARA_ERROR_HANDLE);
  CHECK_EQ(OpenPort(a, u"VP"), QUINTARA_OK); /* the others stay valid */
  CHECK_EQ(OpenPort(c, u"VP"), QUINTARA_OK);
  CHECK_EQ(ReadData(a, buffer, 4), QUINTARA_ERROR_UNSUPPORTED);
  CHECK_EQ(ReleasePrinter(a), QUINTARA_ERROR_UNSUPPORTED);
  CHECK_EQ(ReleasePrinter(c), QUINTARA_ERROR_UNSUPPORTED);

  PrinterHandle d = InitPrinter(u"d");
  CHECK_EQ(WriteData(d, "x", 1), QUINTARA_ERROR_HANDLE); /* no port */
  CHECK_EQ(ReadData(d, buffer, 4), QUINTARA_ERROR_HANDLE);
  CHECK_EQ(ReadDataLoop(d, buffer, 4), QUINTARA_ERROR_HANDLE);
  CHECK_EQ(ClosePort(d), QUINTARA_ERROR_HANDLE);
  /* The argument error shows that d itself was accepted; a bad handle gives the handle error, as
     on the next line. */
  CHECK_EQ(OpenPort(d, NULL), QUINTARA_ERROR_ARGUMENT);
  CHECK_EQ(OpenPort(NULL, u"VP"), QUINTARA_ERROR_HANDLE);
  CHECK_EQ(ReleasePrinter(d), QUINTARA_ERROR_HANDLE);

  /* Compared before the cast, because long can be narrower than a pointer. */
  CHECK_EQ(InitPrinter(NULL) == NULL, 1);
  CHECK_EQ(PrinterCreator(NULL, "x"), QUINTARA_ERROR_ARGUMENT);
}

static void identity(void) {
  const char* version = GetSdkVer();
  CHECK_EQ(version == GetSdkVer(), 1);
  CHECK_EQ(strcmp(version, "Quintara.Windows.SDK_2.1.0.1"), 0);
  CHECK_EQ(strlen(GetCopyRight()), 168);
  CHECK_EQ(strncmp(GetCopyRight(), "MFT:", 4), 0);
  CHECK_EQ(GetResultText(QUINTARA_ERROR_HANDLE) != NULL, 1);
  CHECK_EQ(SetAnsiCodePage("no-such-code-page"), QUINTARA_ERROR_ARGUMENT);
  CHECK_EQ(SetAnsiCodePage("CP1252"), QUINTARA_OK);
  CHECK_EQ(SetAnsiCodePage(NULL), QUINTARA_OK);
}

static int diagnostic_stream = 0;
static char diagnostic_line[128];

/* Copies the line, cut to 127 characters if longer, so the checks do not depend on the pointer
   after the handler returns. context must point to an int, which counts the calls. */
static void capture_line(int stream, const char* line, void* context) {
  diagnostic_stream = stream;
  snprintf(diagnostic_line, sizeof diagnostic_line, "%s", line);
  ++*(int*)context;
}

/* Images pull in the decoders, whose libraries a static link must name;
 * the diagnostic handler receives the library's lines. */
static void images_and_diagnostics(void) {
  PrinterHandle h = InitPrinter(u"images");
  int calls = 0;
  CHECK_EQ(OpenPort(h, u"VP"), QUINTARA_OK);
  CHECK_EQ(PrintImage(h, "/nonexistent/image.png", 0), QUINTARA_ERROR_IMAGE);

  SetDiagnosticHandler(capture_line, &calls);
  CHECK_EQ(FirmwareUpgrade(h, "/nonexistent/firmware.bin", NULL), QUINTARA_ERROR_NO_REPLY);
  /* The handler holds the address of the local calls, so it must be removed before this function
     returns. */
  SetDiagnosticHandler(NULL, NULL);
  CHECK_EQ(calls, 1);
  CHECK_EQ(diagnostic_stream, 2);
  CHECK_EQ(strcmp(diagnostic_line, "open fail: No such file or directory\n"), 0);
  ReleasePrinter(h);

  CHECK_EQ(
      QUINTARA_VERSION_MAJOR >= 0 && QUINTARA_VERSION_MINOR >= 0 && QUINTARA_VERSION_PATCH >= 0, 1);
}

int main(void) {
  loopback_capture();
  images_and_diagnostics();
  port_strings();
  handle_lifecycle();
  identity();
  if (failures) {
    fprintf(stderr, "consumer: %d check(s) failed\n", failures);
    return 1;
  }
  printf("consumer: all checks passed\n");
  return 0;
}
