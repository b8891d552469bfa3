#!/usr/bin/env python3
"""Start-up figures: measure.py RUNS NAME=PROGRAM... (the first is the yardstick, the last the
program under test). Each program runs with KELVARA_EXIT_AFTER_FIRST_PAINT=1 and prints the
CLOCK_MONOTONIC time of its first paint and its resident set at that moment split into anonymous
(heap), file-backed (libraries, fonts, the program) and shared memory; peak RSS comes from wait4().
Runs are interleaved so all programs see the same machine load. Exits 1 when the last program is over 1.5 times the first on
the median time or the median peak RSS."""
import os
import statistics
import subprocess
import sys
import time

runs = int(sys.argv[1])
programs = [arg.split("=", 1) for arg in sys.argv[2:]]
env = dict(os.environ, KELVARA_EXIT_AFTER_FIRST_PAINT="1")


def run_once(name, path):
    start = time.monotonic_ns()
    proc = subprocess.Popen([path], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = proc.stdout.read().decode()
    _, status, usage = os.wait4(proc.pid, 0)
    stamp = [line for line in out.splitlines() if line.startswith("first-paint-ns ")]
    if status != 0 or not stamp:
        sys.exit("%s did not report its first paint (status %d)" % (name, status))
    split = [line.split()[1:] for line in out.splitlines()
             if line.startswith("first-paint-rss-kib ")]
    split = [int(kib) / 1024.0 for kib in split[0]] if split else [float("nan")] * 3
    return (int(stamp[0].split()[1]) - start) / 1e6, usage.ru_maxrss / 1024.0, split


for name, path in programs:  # warm the file cache
    run_once(name, path)
results = {name: [] for name, _ in programs}
for _ in range(runs):
    for name, path in programs:
        results[name].append(run_once(name, path))

print("platform: %s, %d runs each" % (os.environ.get("QT_QPA_PLATFORM") or "xcb", runs))
print("%-14s %10s %8s %8s %14s   %s" % ("program", "median ms", "min ms", "max ms", "peak RSS MiB",
                                       "at first paint MiB: anon file shmem"))
median = {}
for name, _ in programs:
    times = [t for t, _, _ in results[name]]
    median[name] = (statistics.median(times), statistics.median(r for _, r, _ in results[name]))
    split = [statistics.median(s[i] for _, _, s in results[name]) for i in range(3)]
    print("%-14s %10.1f %8.1f %8.1f %14.1f   %6.1f %5.1f %5.1f"
          % ((name, median[name][0], min(times), max(times), median[name][1]) + tuple(split)))
test = programs[-1][0]
for name, _ in programs[:-1]:
    print("%s / %s: time %.2fx, peak RSS %.2fx"
          % (test, name, median[test][0] / median[name][0], median[test][1] / median[name][1]))
first = programs[0][0]
ok = all(median[test][i] <= 1.5 * median[first][i] for i in (0, 1))
print("goal (<= 1.5x %s on both): %s" % (first, "met" if ok else "NOT met"))
glyphs = "glyphs-window"
if glyphs in median and glyphs != test:
    print("goal (time <= 1.25x %s): %s" % (glyphs, "met" if median[test][0] <= 1.25 * median[glyphs][0]
                                          else "NOT met"))
sys.exit(0 if ok else 1)
