#!/usr/bin/env python3
"""Replays scenarios twice and compares their screenshots byte for byte: a scenario whose two
runs differ anywhere has a source of chance (or of time) that the runner's fixed seeds and
fixed frame clock do not reach.

  replay_twice.py [-j JOBS] [--against DIR] RUNNER DATA SHOTS SCENARIO.play...

RUNNER is build-dev/tests/play_runner, DATA the demo's data folder, SHOTS the folder the runs
write into (SHOTS/<scenario>/run1 and run2; emptied first). Runs go in parallel, at most JOBS
at a time (default: half the processors, at least 1), each on an X server of its own that
this script starts (Xvfb, 1280 x 1024) and stops. --against DIR compares one new run of each
scenario with the shots of an earlier one in DIR/<scenario>/ (such as ctest's play-shots
folder), so that a CI which has just run the scenarios pays for one more run, not two.

Exit code 0 when every scenario ran and replayed identically; 1 when a run failed or two runs
differ (each listed); 2 for bad arguments; 77 when no X server can be started."""
import argparse
import concurrent.futures
import filecmp
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import time

RUN_TIMEOUT = 900  # seconds; the runner stops a scenario itself at its frame limit


def start_display(log_dir):
    """An Xvfb on a display it picks itself (-displayfd): no race between parallel jobs."""
    read_fd, write_fd = os.pipe()
    log = open(os.path.join(log_dir, "xvfb-%d.log" % len(os.listdir(log_dir))), "w")
    try:
        proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=log, stderr=subprocess.STDOUT)
    except OSError:
        os.close(read_fd)
        os.close(write_fd)
        return None, None
    os.close(write_fd)
    number = b""
    with os.fdopen(read_fd, "rb") as r:
        while not number.endswith(b"\n"):
            chunk = r.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        proc.kill()
        proc.wait()
        return None, None
    return proc, ":" + number.decode().strip()


def scenario_name(path):
    return os.path.splitext(os.path.basename(path))[0]


def run_once(runner, data, scenario, shots, display):
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    env = dict(os.environ, DISPLAY=display)
    with open(shots + ".log", "w") as log:
        try:
            code = subprocess.run(
                [runner, "--data", data, "--shots", shots, scenario], env=env, stdout=log,
                stderr=subprocess.STDOUT, timeout=RUN_TIMEOUT).returncode
        except subprocess.TimeoutExpired:
            code = "timeout"
    return code


def compare(first, second):
    """Differences between two shot folders, as lines; empty when identical."""
    a = sorted(f for f in os.listdir(first) if f.endswith(".png"))
    b = sorted(f for f in os.listdir(second) if f.endswith(".png"))
    out = []
    for name in sorted(set(a) ^ set(b)):
        out.append("%s only in %s" % (name, first if name in a else second))
    for name in sorted(set(a) & set(b)):
        if not filecmp.cmp(os.path.join(first, name), os.path.join(second, name),
                           shallow=False):
            out.append("%s differs" % name)
    if not a and not b:
        out.append("no screenshots to compare")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-j", "--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--against", help="earlier shots, DIR/<scenario>/*.png")
    parser.add_argument("runner")
    parser.add_argument("data")
    parser.add_argument("shots")
    parser.add_argument("scenarios", nargs="+")
    args = parser.parse_args()
    if args.jobs < 1:
        parser.error("--jobs must be at least 1")
    runner = os.path.abspath(args.runner)
    data = os.path.abspath(args.data)
    shots = os.path.abspath(args.shots)
    for s in args.scenarios:
        if not os.path.isfile(s):
            parser.error("no scenario " + s)
    names = [scenario_name(s) for s in args.scenarios]
    if len(set(names)) != len(names):
        parser.error("two scenarios of one name")
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    runs_each = 1 if args.against else 2

    # The first runs of all scenarios before any second run: the longest scenarios do not
    # end up last, and two runs of one scenario rarely overlap.
    tasks = [(s, n) for n in range(1, runs_each + 1) for s in args.scenarios]
    jobs = min(args.jobs, len(tasks))
    xlogs = tempfile.mkdtemp(prefix="replay-xvfb-")
    servers = []
    displays = queue.Queue()
    try:
        for _ in range(jobs):
            proc, display = start_display(xlogs)
            if not proc:
                break
            servers.append(proc)
            displays.put(display)
        if not servers:
            print("no X server could be started: skipped")
            return 77

        def work(task):
            scenario, n = task
            display = displays.get()
            try:
                folder = os.path.join(shots, scenario_name(scenario), "run%d" % n)
                began = time.monotonic()
                code = run_once(runner, data, os.path.abspath(scenario), folder, display)
                return task, code, time.monotonic() - began
            finally:
                displays.put(display)

        codes = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=len(servers)) as pool:
            for (scenario, n), code, took in pool.map(work, tasks):
                codes[(scenario, n)] = code
                print("%-40s run %d: %s (%.0f s)" % (scenario_name(scenario), n,
                                                    "ok" if code == 0 else "exit %s" % code,
                                                    took), flush=True)
    finally:
        for proc in servers:
            proc.terminate()
        for proc in servers:
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
        shutil.rmtree(xlogs, ignore_errors=True)

    failed = []
    for scenario in args.scenarios:
        name = scenario_name(scenario)
        bad = [n for n in range(1, runs_each + 1) if codes.get((scenario, n)) != 0]
        if bad:
            failed.append("%s: run %s failed (log: %s)" % (
                name, ",".join(map(str, bad)),
                os.path.join(shots, name, "run%d.log" % bad[0])))
            continue
        first = (os.path.join(os.path.abspath(args.against), name) if args.against
                 else os.path.join(shots, name, "run1"))
        second = os.path.join(shots, name, "run%d" % runs_each)
        if not os.path.isdir(first):
            failed.append("%s: no earlier shots in %s" % (name, first))
            continue
        for line in compare(first, second):
            failed.append("%s: %s" % (name, line))
    if failed:
        print("\nnot replayed identically:")
        for line in failed:
            print("  " + line)
        return 1
    print("\n%d scenarios replayed byte-identically" % len(args.scenarios))
    return 0


if __name__ == "__main__":
    sys.exit(main())
