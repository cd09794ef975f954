#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The per-file cost of confinement in the served form: two served toolkits of the test build,
# one confined and one with QUILLSET_PDFTK_UNCONFINED=1, each given the same update of one
# small file RUNS times, interleaved (the order alternating each round); median wall time of a
# call, from the request to the end's report, and the mean CPU time of the calls (the served
# process's reaped children, counted in clock ticks: use 100 runs or more).
#
#   served_calls.py PDFTK_PROBE SMALL_PDF INFO_FILE [RUNS=20]
import os
import socket
import statistics
import struct
import subprocess
import sys
import time

REQUEST = struct.Struct("=IIIIIi")  # magic, flags, argc, argBytes, inputBytes, handedAt
REPLY = struct.Struct("=ii")
MAGIC, HAS_FOLDER, HAS_HANDED = 0x71736B31, 1, 2
STARTED, ENDED = 1, 2


class Served:
    def __init__(self, pdftk, unconfined):
        self.sock, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
        env = dict(os.environ)
        if unconfined:
            env["QUILLSET_PDFTK_UNCONFINED"] = "1"
        self.proc = subprocess.Popen([pdftk, "--serve", str(theirs.fileno())],
                                     pass_fds=[theirs.fileno()], env=env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        theirs.close()
        hello = self.sock.recv(256)
        assert hello.startswith(b"pdftk-serve 2 "), hello

    def call(self, args, folder):
        errors = os.memfd_create("errors")
        body = b"".join(a.encode() + b"\0" for a in args)
        head = REQUEST.pack(MAGIC, HAS_FOLDER, len(args), len(body), 0, -1)
        start = time.perf_counter()
        socket.send_fds(self.sock, [head + body], [errors, folder])
        kind, status = REPLY.unpack(self.sock.recv(64))
        if kind == STARTED:  # the worker's pid; then the end
            kind, status = REPLY.unpack(self.sock.recv(64))
        took = time.perf_counter() - start
        os.close(errors)
        assert kind == ENDED and status == 0, status
        return took

    def children_cpu(self):
        # Seconds of CPU of the calls: this served process's own (the parent's part of each
        # call) and its reaped workers'.
        fields = open(f"/proc/{self.proc.pid}/stat").read().rsplit(")", 1)[1].split()
        return sum(int(f) for f in fields[11:15]) / os.sysconf("SC_CLK_TCK")

    def close(self):
        self.sock.close()
        self.proc.wait()


def main():
    pdftk, small, info = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 20
    folder = os.open(os.path.dirname(os.path.abspath(small)), os.O_RDONLY | os.O_DIRECTORY)
    args = [os.path.abspath(small), "update_info", os.path.abspath(info), "output",
            "served-out.pdf"]
    ways = {"confined": Served(pdftk, False), "unconfined": Served(pdftk, True)}
    times = {way: [] for way in ways}
    for way in ways.values():
        way.call(args, folder)  # warm the caches
    cpu = {way: served.children_cpu() for way, served in ways.items()}
    for i in range(runs):
        order = ["confined", "unconfined"] if i % 2 == 0 else ["unconfined", "confined"]
        for way in order:
            times[way].append(ways[way].call(args, folder))
    cpu = {way: (served.children_cpu() - cpu[way]) / runs * 1000 for way, served in ways.items()}
    for way in ways.values():
        way.close()
    c = statistics.median(times["confined"]) * 1000
    u = statistics.median(times["unconfined"]) * 1000
    print(f"update  small PDF, served, median of {runs}: wall {c:.2f} ms confined, "
          f"{u:.2f} ms not, cost {c - u:.2f} ms")
    c, u = cpu["confined"], cpu["unconfined"]
    print(f"{'':36s}CPU {c:.2f} ms confined, {u:.2f} ms not, cost {c - u:.2f} ms "
          f"(means, in clock ticks)")


if __name__ == "__main__":
    main()
