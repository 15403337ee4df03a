#!/usr/bin/env python3
"""A network-discovery peer written independently of the library and of the
emulator, so the tests see the library against a printer that is not ours.

It listens on UDP 0.0.0.0:9000 and prints "ready" once bound; then, for each
datagram, the line "got ADDRESS:PORT HEX" (HEX: the datagram's bytes). A
datagram beginning with QD0001FIND is answered with each --answer datagram in
turn, sent to --reply-to: "sender" (the default), "broadcast" for
255.255.255.255:9600 out of the interface the search came in on (as a printer
that is not on the host's subnet must answer), or an address (a subnet's
broadcast address) and port 9600.

usage: foreign_responder.py [--reply-to sender|broadcast|ADDRESS] [--answer HEX]...
"""
import argparse
import socket
import struct
import sys

IP_PKTINFO = getattr(socket, "IP_PKTINFO", 8)
IN_PKTINFO = struct.Struct("=i4s4s")  # interface index, local address, destination


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reply-to", default="sender")
    parser.add_argument("--answer", action="append", default=[], type=bytes.fromhex)
    args = parser.parse_args()

    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    sock.setsockopt(socket.IPPROTO_IP, IP_PKTINFO, 1)
    sock.bind(("0.0.0.0", 9000))
    print("ready", flush=True)
    while True:
        data, ancillary, _, sender = sock.recvmsg(4096, socket.CMSG_SPACE(IN_PKTINFO.size))
        print("got %s:%d %s" % (sender[0], sender[1], data.hex()), flush=True)
        if not data.startswith(b"QD0001FIND"):
            continue
        interface = 0
        for level, kind, value in ancillary:
            if level == socket.IPPROTO_IP and kind == IP_PKTINFO:
                interface = IN_PKTINFO.unpack(value[:IN_PKTINFO.size])[0]
        for answer in args.answer:
            if args.reply_to == "broadcast":
                out = IN_PKTINFO.pack(interface, bytes(4), bytes(4))
                sock.sendmsg([answer], [(socket.IPPROTO_IP, IP_PKTINFO, out)],
                             0, ("255.255.255.255", 9600))
            elif args.reply_to == "sender":
                sock.sendto(answer, sender)
            else:
                sock.sendto(answer, (args.reply_to, 9600))


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
