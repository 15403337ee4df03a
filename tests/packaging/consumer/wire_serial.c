/* The serial port through the installed library. A pseudo-terminal stands
 * in for the port: the library opens its slave side with a COM port string
 * ("COM/dev/pts/N,9600"), and this program relays the master side to the
 * peer, so the peer records what left the serial port and its replies come
 * back in through it, to be read with the serial read time-outs. */
#define _XOPEN_SOURCE 700
#include "wire.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <stdatomic.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

static int master = -1, peer = -1;
static atomic_int stopping;

/* Copies what one side has to the other; 0 when nothing was there. */
static int pass(int from, int to) {
  unsigned char buffer[4096];
  ssize_t n = read(from, buffer, sizeof buffer);
  for (ssize_t done = 0; n > 0 && done < n;) {
    ssize_t w = write(to, buffer + done, (size_t)(n - done));
    if (w <= 0) return 0;
    done += w;
  }
  return n > 0;
}

static void* relay(void* unused) {
  (void)unused;
  while (!atomic_load(&stopping)) {
    struct pollfd fds[2] = {{master, POLLIN, 0}, {peer, POLLIN, 0}};
    if (poll(fds, 2, 50) <= 0) continue;
    if (fds[0].revents & POLLIN) pass(master, peer);
    if (fds[1].revents & POLLIN) pass(peer, master);
  }
  /* What the port wrote last. Only what is there: a master whose slave was
   * never opened (the open failed early) would block a read for good. */
  struct pollfd last = {master, POLLIN, 0};
  while (poll(&last, 1, 0) > 0 && (last.revents & POLLIN) && pass(master, peer)) {
  }
  return NULL;
}

static long elapsed_ms(const struct timespec* start) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start->tv_sec) * 1000 + (now.tv_nsec - start->tv_nsec) / 1000000;
}

static void serial_job(PrinterHandle h) {
  SENDS(WriteData(h, "\x1b@", 2), 0x1B, 0x40);
  SENDS(PrintTextS(h, "Serial line\n"), 'S', 'e', 'r', 'i', 'a', 'l', ' ', 'l', 'i', 'n', 'e',
        '\n');

  /* A query answered through the serial port. */
  int state = 1;
  SENDS(GetPrinterState(h, &state), 0x10, 0x04, 0x01, 0x10, 0x04, 0x01);
  CHECK_EQ(state, 0x12);

  /* A raw exchange: the one status byte comes back, the read ends once the
   * line has been quiet for its interval, well before its total time. */
  SENDS(WriteData(h, "\x10\x04\x02", 3), 0x10, 0x04, 0x02);
  unsigned char reply[100];
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  CHECK_EQ(ReadData(h, reply, sizeof reply), 1);
  CHECK_EQ(reply[0], 0x12);
  if (elapsed_ms(&start) >= 1050) {
    fprintf(stderr, "wire_serial: the read waited its whole total time\n");
    ++failures;
  }
  /* Nothing more: 0 after 10 ms per byte asked + 50 ms. */
  CHECK_EQ(ReadData(h, reply, 10), 0);
}

int main(int argc, char** argv) {
  wire_name = "wire_serial";
  if (argc != 4) {
    fprintf(stderr, "usage: %s PORT EXPECTED_FILE WORK_DIR\n", wire_name);
    return 2;
  }
  expected = fopen(argv[2], "wb");
  master = posix_openpt(O_RDWR | O_NOCTTY);
  if (expected == NULL || master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    perror("wire_serial: setting up");
    return 2;
  }
  struct sockaddr_in address;
  memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons((unsigned short)atoi(argv[1]));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  peer = socket(AF_INET, SOCK_STREAM, 0);
  if (peer < 0 || connect(peer, (struct sockaddr*)&address, sizeof address) != 0) {
    perror("wire_serial: connecting to the peer");
    return 2;
  }
  pthread_t relayer;
  pthread_create(&relayer, NULL, relay, NULL);

  char port[128];
  snprintf(port, sizeof port, "COM%s,9600", ptsname(master));
  PrinterHandle h = InitPrinter(u"wire-serial");
  int rc = PortOpen(h, port);
  if (rc != QUINTARA_OK)
    fail_at(__LINE__, "PortOpen", rc);
  else
    serial_job(h);
  CHECK_EQ(ReleasePrinter(h), QUINTARA_OK);

  atomic_store(&stopping, 1);
  pthread_join(relayer, NULL);
  close(peer);
  fclose(expected);
  if (failures) {
    fprintf(stderr, "wire_serial: %d check(s) failed\n", failures);
    return 1;
  }
  printf("wire_serial: every call succeeded\n");
  return 0;
}
