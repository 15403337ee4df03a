#!/usr/bin/env python3
"""A stand-in printer written independently of the library: listens on
loopback, records every connection's bytes to OUT/conn-N.bin and answers the
status and identity requests with fixed replies.

usage: peer.py OUT_DIR   (prints "port N" on its first line, then serves until killed)
"""
import os
import socket
import sys
import threading

REPLIES = [
    (bytes([0x10, 0x04]), 1, bytes([0x12])),  # DLE EOT n (+1 byte): status 0x12
    (bytes.fromhex("1B2165786974 0D0A 7E2145 1B213F".replace(" ", "")), 0, bytes([1, 2, 3])),
    (b"DIGNOSTIC DIGREPORT REPSERIAL\r\n\x00", 0, b"SN:PEER42\r"),
    (b'OUT GETSETTING$("CONFIG","TSPL","RIBBON")\r\n', 0, b"0\r\n"),
    # ZPL host status: three lines, each STX ... ETX CR LF.
    (b"~HS\r\n", 0, b"\x02030,0,0,1218,000,0,0,0,000,0,0,0\x03\r\n"
                      b"\x02001,0,0,0,0,0,0,0,00000000,1,000\x03\r\n\x020000,0\x03\r\n"),
    # Diagnostic reports: the whole frame at once, five bytes between the
    # WSTART line and the value's length.
    (b'DIGNOSTIC DIGREPORT REPVER\r\nOUT "WEND"\r\n', 0,
     b"WSTART\r\nDIAG\n10:PEER-1.0.3\r\nWEND\r\n"),
    (b'DIGNOSTIC DIGREPORT REPBTADDR\r\nOUT "WEND"\r\n', 0,
     b"WSTART\r\nDIAG\n17:00:11:22:33:44:55\r\nWEND\r\n"),
    (b'DIGNOSTIC DIGREPORT REPDPI\r\nOUT "WEND"\r\n', 0, b"WSTART\r\nDIAG\n203\r\nWEND\r\n"),
]


def serve(conn, path):
    data = bytearray()
    scanned = 0
    with conn, open(path, "wb") as out:
        while True:
            chunk = conn.recv(65536)
            if not chunk:
                break
            out.write(chunk)
            out.flush()
            data += chunk
            # Answer each complete request once, in the order they arrived.
            while True:
                best = None
                for request, extra, reply in REPLIES:
                    at = data.find(request, scanned)
                    if at >= 0 and at + len(request) + extra <= len(data):
                        if best is None or at < best[0]:
                            best = (at, len(request) + extra, reply)
                if best is None:
                    break
                scanned = best[0] + best[1]
                conn.sendall(best[2])


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    print("port", server.getsockname()[1], flush=True)
    count = 0
    while True:
        conn, _ = server.accept()
        count += 1
        path = os.path.join(out_dir, "conn-%d.bin" % count)
        threading.Thread(target=serve, args=(conn, path), daemon=True).start()


if __name__ == "__main__":
    main()
