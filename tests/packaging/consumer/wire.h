/* What every wire program shares: the expected-bytes file, the checks, and
 * the runner that opens the TCP port to the peer.
 *
 * A wire program sends commands through the installed library over TCP and
 * writes, to a file, the bytes each call must have put on the wire; the
 * packaging check compares them with what the peer received.
 *
 * usage of each program: PROGRAM PORT EXPECTED_FILE WORK_DIR */
#ifndef WIRE_H
#define WIRE_H

#include <quintara.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static FILE* expected;
static int failures = 0;
static const char* wire_name = "wire";

static inline void fail_at(int line, const char* what, int rc) {
  fprintf(stderr, "%s:%d: %s returned %d (%s)\n", wire_name, line, what, rc, GetResultText(rc));
  ++failures;
}

/* Runs one call, which must succeed, and records the bytes it must send. */
#define SENDS(call, ...)                                   \
  do {                                                     \
    static const unsigned char bytes_[] = {__VA_ARGS__};   \
    int rc_ = (call);                                      \
    if (rc_ != QUINTARA_OK) fail_at(__LINE__, #call, rc_); \
    fwrite(bytes_, 1, sizeof bytes_, expected);            \
  } while (0)

/* Runs one call that must succeed; its bytes are recorded separately. */
#define OK(call)                                           \
  do {                                                     \
    int rc_ = (call);                                      \
    if (rc_ != QUINTARA_OK) fail_at(__LINE__, #call, rc_); \
  } while (0)

static inline void expect_bytes(const void* data, size_t size) {
  fwrite(data, 1, size, expected);
}
static inline void expect_text(const char* text) {
  expect_bytes(text, strlen(text));
}

/* Runs one call, which must succeed, and records the text it must send. */
#define SENDS_TEXT(call, text) \
  do {                         \
    OK(call);                  \
    expect_text(text);         \
  } while (0)

#define CHECK_EQ(actual, want)                                                                   \
  do {                                                                                           \
    long a_ = (long)(actual), w_ = (long)(want);                                                 \
    if (a_ != w_) {                                                                              \
      fprintf(stderr, "%s:%d: %s is %ld, expected %ld\n", wire_name, __LINE__, #actual, a_, w_); \
      ++failures;                                                                                \
    }                                                                                            \
  } while (0)

static inline void put16(unsigned char* p, unsigned v) {
  p[0] = (unsigned char)v;
  p[1] = (unsigned char)(v >> 8);
}
static inline void put32(unsigned char* p, unsigned v) {
  put16(p, v & 0xFFFF);
  put16(p + 2, v >> 16);
}

/* A 10 x 30 24-bit BMP: columns 0-4 black, 5-9 white. */
static inline void write_bmp(const char* path) {
  enum { W = 10, H = 30, STRIDE = 32, OFFSET = 54 };
  static unsigned char file[OFFSET + STRIDE * H];
  memset(file, 0, sizeof file);
  file[0] = 'B';
  file[1] = 'M';
  put32(file + 2, sizeof file);
  put32(file + 10, OFFSET);
  put32(file + 14, 40);
  put32(file + 18, W);
  put32(file + 22, H);
  put16(file + 26, 1);
  put16(file + 28, 24);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) memset(file + OFFSET + y * STRIDE + x * 3, x < 5 ? 0x00 : 0xFF, 3);
  FILE* f = fopen(path, "wb");
  if (f == NULL || fwrite(file, 1, sizeof file, f) != sizeof file) {
    perror(path);
    exit(2);
  }
  fclose(f);
}

/* Opens NET,127.0.0.1,PORT, runs body, releases the handle and reports. */
static inline int wire_run(int argc, char** argv, const char* name,
                           void (*body)(PrinterHandle h, const char* work_dir)) {
  wire_name = name;
  if (argc != 4) {
    fprintf(stderr, "usage: %s PORT EXPECTED_FILE WORK_DIR\n", name);
    return 2;
  }
  expected = fopen(argv[2], "wb");
  if (expected == NULL) {
    perror(argv[2]);
    return 2;
  }
  char port[64];
  snprintf(port, sizeof port, "NET,127.0.0.1,%s", argv[1]);
  PrinterHandle h = InitPrinter(u"wire");
  int rc = PortOpen(h, port);
  if (rc != QUINTARA_OK) {
    fail_at(__LINE__, "PortOpen", rc);
    return 1;
  }
  body(h, argv[3]);
  CHECK_EQ(ReleasePrinter(h), QUINTARA_OK);
  fclose(expected);
  if (failures) {
    fprintf(stderr, "%s: %d check(s) failed\n", name, failures);
    return 1;
  }
  printf("%s: every call succeeded\n", name);
  return 0;
}

#endif /* WIRE_H */
