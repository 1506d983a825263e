#!/usr/bin/env python3
"""Start-up to the first frame as a whole process: `--headless --seconds 0`, user + sys CPU of each run, the
minimum and median of a number of runs (the machine is shared, so the minimum is the figure to compare).

    bench/startup_cpu.py build/app/archery [runs]
"""
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile


def run_once(exe):
    data = tempfile.mkdtemp(prefix="startup_cpu_")
    try:
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run([exe, "--headless", "--seconds", "0", "--data-dir", data],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    exe = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    run_once(exe)  # warms the page cache
    times = sorted(run_once(exe) * 1000.0 for _ in range(runs))
    print(f"start-up cpu ms over {runs} runs: min {times[0]:.1f}  median {statistics.median(times):.1f}  "
          f"max {times[-1]:.1f}")


if __name__ == "__main__":
    main()
