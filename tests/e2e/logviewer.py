#!/usr/bin/env python3
"""A stand-in for the log viewer: binds the datagram socket "TraceDesk V2" in the runtime
folder and prints every line it receives until it is stopped (or for --seconds)."""
import argparse
import os
import socket
import sys
import time


def runtime_folder():
    xdg = os.environ.get("XDG_RUNTIME_DIR")
    if xdg and xdg.startswith("/"):
        return xdg
    folder = "/tmp/tarnix-%d" % os.getuid()
    os.makedirs(folder, mode=0o700, exist_ok=True)
    return folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=0, help="stop after this long (0: never)")
    parser.add_argument("--out", help="also append the lines to this file")
    args = parser.parse_args()
    path = os.path.join(runtime_folder(), "TraceDesk V2")
    if os.path.exists(path):
        os.unlink(path)
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
    sock.bind(path)
    sock.settimeout(0.2)
    out = open(args.out, "a") if args.out else None
    end = time.time() + args.seconds if args.seconds else None
    try:
        while end is None or time.time() < end:
            try:
                data = sock.recv(65536)
            except socket.timeout:
                continue
            line = data.rstrip(b"\0").decode("latin-1")
            sys.stdout.write(line)
            sys.stdout.flush()
            if out:
                out.write(line)
                out.flush()
    except KeyboardInterrupt:
        pass
    finally:
        os.unlink(path)


if __name__ == "__main__":
    main()
