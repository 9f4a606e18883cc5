#!/usr/bin/env python3
"""Runs a command and prints its wall time and the peak resident set of its largest process.

  timed.py <command> [<argument>...]   prints "seconds <s> peak_mb <MB>"; fails when the command does

Under Wine the program's process is the command's child (the shared wineserver started before is not), so
its peak is the Windows program's working set together with Wine's own libraries.
"""
import resource
import subprocess
import sys
import time

start = time.monotonic()
status = subprocess.call(sys.argv[1:], stdout=subprocess.DEVNULL)
seconds = time.monotonic() - start
peak_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
if status != 0:
    sys.exit(f"timed.py: {sys.argv[1]} exited {status}")
print(f"seconds {seconds:.3f} peak_mb {peak_kb / 1024:.1f}")
