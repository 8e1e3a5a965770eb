#!/usr/bin/env python3
"""A day of downloading in half an hour: the soak benchmark (run through bench/soak.sh).

For each mode: the fault-injecting service (soak_server.py) makes a list of
ROWS rows, the download window (bench_soak_window) downloads it with interval
0 (6 threads in mode 2); at about a third of the rows (or at each point that
--kills gives) it is killed (SIGKILL) and started again on the list it kept;
the run ends when every row is final,
or when the OPS rows wait for the next hour after the quota was spent (then
the window is stopped with SIGTERM and those rows count as correctly
waiting). Meanwhile every 10 s: resident memory, open descriptors and
sockets, and whether the kept list reads back whole. At the end every row's
State and Percent is checked against what its fault predicts, every finished
file against the service's bytes, and the folder for anything left over.
"""
import argparse
import collections
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from soak_server import LOGIN_PAGE, file_bytes, row_address, row_name  # noqa: E402


def expected(entry, last):
    """(State, Percent rule, description) a row should end with, by its fault and
    what the service last answered it."""
    kind = entry["kind"]
    if kind == "ops":
        if last == "file":
            return 3, "100%", "page served"
        if last == "black":
            return 4, "", "answered black (403, Retry-After in ms)"
        return 1, "", "waiting for the next hour (quota spent)"
    if kind in ("r503", "r429date"):
        return (4, "", "refused once, not re-queued") if last == "refused" else (3, "100%", "served on a later try")
    return {
        "ok": (3, "100%", "file"),
        "drip": (3, "100%", "file, slowly"),
        "chain": (3, "100%", "file after three redirects"),
        "login": (3, "100%", "the HTML page, kept as htm"),
        "reset": (4, "<100%", "failed, partial body gone"),
        "short": (4, "<100%", "failed, partial body gone"),
        "missing": (4, "", "404"),
        "loop": (4, "", "redirect loop refused"),
        "hang": (4, "", "no answer: watchdog"),
        "flood": (4, "", "header flood refused"),
    }[kind]


def expected_bytes(seed, entry):
    return LOGIN_PAGE if entry["kind"] == "login" else file_bytes(seed, entry["row"], entry["size"])


def percent_matches(rule, percent):
    if rule == "<100%":
        return percent == "" or (percent.endswith("%") and percent[:-1].isdigit() and int(percent[:-1]) < 100)
    return percent == rule


class Driver:
    """One run of the window, its output read on a thread."""

    def __init__(self, args, env, log=None):
        self.proc = subprocess.Popen(args, env=env, stdout=subprocess.PIPE,
                                     stderr=log if log is not None else subprocess.DEVNULL, text=True)
        self.counters = None
        self.stall = 0
        self.rows = []
        self.rusage = None
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        for line in self.proc.stdout:
            parts = line.rstrip("\n").split("\t") if line.startswith("row\t") else line.split()
            if parts and parts[0] == "counters":
                self.counters = list(map(int, parts[1:6]))
                self.stall = max(self.stall, int(parts[6]))
            elif parts and parts[0] == "row":
                self.rows.append(parts[1:])

    def alive(self):
        if self.rusage is not None:
            return False
        pid, _, rusage = os.wait4(self.proc.pid, os.WNOHANG)
        if pid == 0:
            return True
        self.rusage = rusage
        return False

    def end(self, how):
        if self.alive():
            os.kill(self.proc.pid, how)
            _, _, self.rusage = os.wait4(self.proc.pid, 0)
        self.thread.join(timeout=30)

    def cpu(self):
        return self.rusage.ru_utime + self.rusage.ru_stime if self.rusage else 0.0


def sample(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            rss = next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))
        fds = os.listdir(f"/proc/{pid}/fd")
        sockets = 0
        for fd in fds:
            try:
                sockets += os.readlink(f"/proc/{pid}/fd/{fd}").startswith("socket:")
            except OSError:
                pass
        return rss, len(fds), sockets
    except (OSError, StopIteration):
        return None


def run_mode(opts, mode):
    work = tempfile.mkdtemp(prefix="patentdl-soak-")
    out = os.path.join(work, "out")
    home = os.path.join(work, "home")
    os.makedirs(out)
    os.makedirs(home)
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "soak_server.py"), "--work", work, "--rows",
                               str(opts.rows), "--seed", str(opts.seed), "--folder", out, "--skip", opts.skip],
                              stdout=subprocess.PIPE, text=True)
    port = int(server.stdout.readline())
    truth = json.load(open(os.path.join(work, "truth.json")))["rows"]
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/config", XDG_DATA_HOME=f"{home}/data",
               XDG_CACHE_HOME=f"{home}/cache", QT_QPA_PLATFORM="offscreen", QTWEBENGINE_DISABLE_SANDBOX="1",
               PATENTDL_OPS_KEY="soak", PATENTDL_OPS_SECRET="soak")
    # A copy of its own: a rebuild during the run cannot replace the program under it.
    window = os.path.join(work, "bench_soak_window")
    shutil.copy2(os.path.join(opts.bin, "bench_soak_window"), window)
    common = ["--mode", str(mode), "--threads", "6", "--ca-certificate", os.path.join(work, "ca.pem"),
              "--ops-host", f"https://127.0.0.3:{port}/3.2"]
    session = None
    started = time.time()
    log = open(os.path.join(work, "window.log"), "a") if opts.window_log else None
    driver = Driver([window, "--list", os.path.join(work, "list.txt")] + common, env, log)
    kills = sorted(opts.kills)
    killed = []             # minutes into the run of each kill
    restarted_at_rows = 0
    cpu = 0.0
    stall = 0
    samples = []            # (seconds, finished rows since this run of the window began, rss, fds, sockets)
    session_reads = session_bad = 0
    end_how = "finished"
    served = {}
    next_sample = time.time() + 10
    steady = 0
    while True:
        time.sleep(1)
        try:
            served = json.load(open(os.path.join(work, "served.json")))
        except (OSError, ValueError):
            pass
        if not driver.alive():
            break
        counters = driver.counters
        if time.time() >= next_sample:
            next_sample += 10
            found = sample(driver.proc.pid)
            if found and counters:
                finished = counters[3] + counters[4] - restarted_at_rows
                samples.append((time.time() - started, finished) + found + (bool(killed),))
            session = os.path.join(home, "data", "patentdl", "downloadlist.session")
            if not os.path.exists(session):
                session = next((os.path.join(root, "downloadlist.session") for root, _, files in os.walk(home)
                                if "downloadlist.session" in files), None)
            if session:
                session_reads += 1
                check = subprocess.run([window, "--check-session", session], env=env, capture_output=True)
                session_bad += check.returncode != 0
        if len(killed) < len(kills) and served.get("completed", 0) >= opts.rows * kills[len(killed)]:
            driver.end(signal.SIGKILL)
            cpu += driver.cpu()
            stall = max(stall, driver.stall)
            killed.append(time.time() - started)
            driver = Driver([window, "--restore"] + common, env, log)
            while driver.counters is None and driver.alive():
                time.sleep(0.2)
            restarted_at_rows = (driver.counters[3] + driver.counters[4]) if driver.counters else 0
            continue
        if counters and served.get("quota_spent"):
            waiting_ops = sum(1 for e, last in zip(truth, served["last"]) if e["kind"] == "ops" and last in ("", "quota"))
            steady = steady + 1 if counters[1] == 0 and counters[2] == waiting_ops else 0
            if steady >= 3:
                end_how = "stopped while the OPS rows wait for the next hour"
                driver.end(signal.SIGTERM)
                break
        if time.time() - started > opts.limit_minutes * 60:
            end_how = "time limit"
            driver.end(signal.SIGTERM)
            break
    driver.end(signal.SIGTERM)
    cpu += driver.cpu()
    stall = max(stall, driver.stall)
    wall = time.time() - started
    time.sleep(1.5)
    served = json.load(open(os.path.join(work, "served.json")))
    server.terminate()
    server.wait()

    # -- the check ------------------------------------------------------------
    by_key = {row_address(port, entry): entry for entry in truth}
    table = collections.OrderedDict()
    mismatches = []
    bad_files = []
    targets = set()
    for state, key, name, type_, size, received, percent, target in driver.rows:
        entry = by_key.get(key)
        if entry is None:
            mismatches.append(("?", key, state, percent))
            continue
        want_state, want_percent, why = expected(entry, served["last"][entry["row"]])
        line = table.setdefault((entry["kind"], why), [0, 0, want_state, want_percent, collections.Counter()])
        line[0] += 1
        ok = int(state) == want_state and percent_matches(want_percent, percent)
        if ok and int(state) == 3:
            targets.add(os.path.realpath(target))
            try:
                data = open(target, "rb").read()
            except OSError:
                data = None
            if data != expected_bytes(opts.seed, entry):
                ok = False
                bad_files.append(target)
        if ok:
            line[1] += 1
        else:
            line[4][f"State {state} {percent or '(empty)'}"] += 1
            if len(mismatches) < 20:
                mismatches.append((entry["row"], entry["kind"], state, percent))
    left_over = []        # part files, reservations, partial bodies
    copies = 0            # whole files of rows that finished after the last save and ran again
    rows_by_stem = {row_name(e): e for e in truth}
    for root, _, files in os.walk(out):
        for name in files:
            path = os.path.realpath(os.path.join(root, name))
            if path in targets:
                continue
            entry = rows_by_stem.get(re.sub(r"(\[\d+\])?\.(pdf|htm)$", "", name))
            data = open(path, "rb").read()
            if entry and data == expected_bytes(opts.seed, entry):
                copies += 1
            else:
                left_over.append(path)

    print(f"\n== mode {mode}: {opts.rows} rows, seed {opts.seed}: {len(driver.rows)} rows reported, "
          f"{wall / 60:.1f} min, {end_how}")
    print(f"{'fault':10} {'what it predicts':42} {'rows':>6} {'as predicted':>13}  found otherwise")
    for (kind, why), (rows, good, state, percent, other) in table.items():
        predicted = f"State {state} {percent or '(empty)'}: {why}"
        print(f"{kind:10} {predicted:42} {rows:6} {good:13}  {', '.join(f'{n}x {t}' for t, n in other.items())}")
    print(f"rows as predicted: {sum(v[1] for v in table.values())} of {len(truth)}; finished files not identical: "
          f"{len(bad_files)}; files left over (part files, reservations, partial bodies): {len(left_over)}")
    for path in left_over[:10]:
        print(f"  left over: {path} ({os.path.getsize(path)} bytes)")
    print(f"whole copies of rows that finished after the list's last save and ran again after the kill: {copies}")
    for row in mismatches[:10]:
        print(f"  not as predicted: {row}")
    tokens_needed = 1 + served["ops_served"] // 40
    print(f"OPS: token requests {served['token_requests']} (expiries every 40 requests), requests without a token "
          f"{served['bare_ops_requests']}")
    at = ", ".join(f"{k / 60:.1f}" for k in killed)
    print(f"killed (SIGKILL) at {at} min ({len(killed)} of {len(kills)} kills) and restarted on the kept list each "
          f"time; kept list read back {session_reads} times, unreadable {session_bad} times"
          if killed else "not killed (the run ended first)")
    after_restart = [s for s in samples if s[5]]
    if after_restart:
        first = next((s for s in after_restart if s[1] >= 1000), after_restart[0])
        warm = after_restart[min(2, len(after_restart) - 1)]
        last = after_restart[-1]
        print(f"resident memory: {first[2] / 1024:.0f} MiB after 1,000 rows of the restarted window, "
              f"{last[2] / 1024:.0f} MiB at the end ({(last[2] / first[2] - 1) * 100:+.1f} %, aim within +10 %)")
        print(f"descriptors: {warm[3]} after warm-up, {last[3]} at the end; sockets {warm[4]} and {last[4]}")
    finished = sum(1 for r in driver.rows if r[0] == "3")
    print(f"CPU: {cpu:.1f} s for {finished} finished files, {cpu / max(1, finished) * 1000:.1f} ms a file; "
          f"longest event-loop stall {stall} ms (aim below 100 ms)")
    if log:
        log.close()
    if not opts.keep and not opts.window_log:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"kept: {work}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", default=os.path.join(HERE, "..", "build", "bin"))
    parser.add_argument("--rows", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--modes", default="2,1")
    parser.add_argument("--skip", default="", help="fault kinds left out, for a short trial (e.g. hang,flood)")
    parser.add_argument("--limit-minutes", type=float, default=90)
    parser.add_argument("--kills", type=lambda text: [float(x) for x in text.split(",")], default=[1 / 3],
                        help="kill points as shares of the rows served, e.g. 0.33,0.67 (default: a third)")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    parser.add_argument("--window-log", action="store_true",
                        help="keep the window's standard error (stalls, slow events) in window.log; implies --keep")
    opts = parser.parse_args()
    opts.bin = os.path.abspath(opts.bin)
    for mode in map(int, opts.modes.split(",")):
        try:
            run_mode(opts, mode)
        finally:
            # Nothing the run started outlives it, whatever ended it.
            subprocess.run(["pkill", "-f", "soak_server.py --work|patentdl-soak-.*/bench_soak_window"],
                           check=False)


if __name__ == "__main__":
    main()
