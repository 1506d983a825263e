#!/usr/bin/env python3
"""Each play script of assets/scripts run as a whole process (start-up included), laid out as the end-to-end
test lays it (prefs, files, settings from the script's comments): game seconds over the process's CPU
seconds (user + sys), the best of a few runs. The game time is the last trace line's time stamp.

    bench/script_rates.py build/app/archery assets/scripts [runs]
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile


def layout(script, data):
    settings = []
    with open(script) as f:
        for line in f:
            if line.startswith("# prefs: "):
                with open(os.path.join(data, "prefs.json"), "w") as p:
                    p.write(line[len("# prefs: "):].rstrip("\n"))
            elif line.startswith("# set: "):
                settings.append(line[len("# set: "):].rstrip("\n"))
            elif line.startswith("# file: "):
                rest = line[len("# file: "):].rstrip("\n")
                name, _, text = rest.partition(" ")
                if name and "/" not in name and name not in (".", ".."):
                    with open(os.path.join(data, name), "w") as p:
                        p.write(text)
    return settings


def run_once(exe, script):
    data = tempfile.mkdtemp(prefix="script_rate_")
    try:
        settings = layout(script, data)
        cmd = [exe, "--headless", "--data-dir", data, "--script", script, "--test-hooks", "--trace"]
        for s in settings:
            cmd += ["--set", s]
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        game = 0.0
        for line in out.splitlines():
            head = line.split(" ", 1)[0]
            try:
                game = max(game, float(head))
            except ValueError:
                pass
        return game, cpu
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    exe, folder = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    print(f"{'script':<16} {'game s':>8} {'cpu ms':>8} {'x real time':>12}")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".txt"):
            continue
        results = [run_once(exe, os.path.join(folder, name)) for _ in range(runs)]
        game = max(r[0] for r in results)
        cpu = min(r[1] for r in results)
        print(f"{name:<16} {game:8.1f} {cpu * 1000:8.1f} {game / cpu if cpu else 0:12.0f}")


if __name__ == "__main__":
    main()
