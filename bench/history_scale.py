#!/usr/bin/python3
"""The history-scale benchmark's runs and report (bench/history_scale.sh
builds the programs and calls this).

    history_scale.py BUILD_BIN WORK_DIR

Every time is CPU time (user + system of the process and its threads, from
wait4), the median of the runs; peak memory is the process's maximum resident
set. The commands being compared are taken in rounds, each round running
every command once, so a burst of load on a shared machine falls on all.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DAY = "2028-02-29"
CLOCK = DAY + "T09:00"
HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = [int(s) for s in os.environ.get("DAYBRITE_BENCH_SIZES", "10000 50000 250000").split()]
RUNS = int(os.environ.get("DAYBRITE_BENCH_RUNS", "7"))
FIRST_RUNS = int(os.environ.get("DAYBRITE_BENCH_FIRST_RUNS", "5"))
SYNC_SIZES = [int(s) for s in os.environ.get("DAYBRITE_BENCH_SYNC_SIZES", "10000 100000").split()]


def run(command, peak=False):
    """(cpu seconds, wall seconds, peak KiB or 0, stdout) of one run.

    The peak is GNU time's (a child of this process would start from the
    interpreter's own resident set), and its CPU time then comes with time's
    own, some milliseconds: compare such runs only with each other."""
    began = time.monotonic()
    with tempfile.NamedTemporaryFile("r") as peak_file:
        prefix = ["/usr/bin/time", "-f", "%M", "-o", peak_file.name] if peak else []
        child = subprocess.Popen(prefix + command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        out = child.stdout.read()
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - began
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            sys.exit("failed (%d): %s" % (child.returncode, " ".join(command)))
        peak_kib = int(peak_file.read().split()[-1]) if peak else 0
    return usage.ru_utime + usage.ru_stime, wall, peak_kib, out


def generate(folder, kind, size):
    subprocess.run([sys.executable, os.path.join(HERE, "history_data.py"), folder, kind, str(size), DAY], check=True)


class Bench:
    def __init__(self, bin_dir, work):
        self.pim = os.path.join(bin_dir, "daybrite-pim")
        self.today = os.path.join(bin_dir, "daybrite-today")
        self.work = work
        self.rows = []  # (label, value, unit)
        self.t = {}

    def agenda(self, device):
        return [self.today, "--device", device, "--date", CLOCK, "--print-agenda"]

    def png(self, device):
        return [self.today, "--device", device, "--date", CLOCK, "--png", os.path.join(self.work, "out.png")]

    def listing(self, device):
        return [self.pim, "--device", device, "list", "--from", DAY, "--to", DAY]

    def measure(self, commands):
        """commands: {label: argv}; medians of RUNS, in rounds, after a warm-up."""
        samples = {label: [] for label in commands}
        peaks = {label: 0 for label in commands}
        for label, argv in commands.items():
            peaks[label] = run(argv, peak=True)[2]
        for _ in range(RUNS):
            for label, argv in commands.items():
                samples[label].append(run(argv)[0])
        for label in commands:
            self.t[label] = statistics.median(samples[label]) * 1000
            self.rows.append((label, self.t[label], "ms"))
            self.rows.append(("  peak memory", peaks[label] / 1024, "MB"))

    def import_into(self, device, folder):
        files = [os.path.join(folder, "events.ics"), os.path.join(folder, "contacts.vcf")]
        return run([self.pim, "--device", device, "import"] + files, peak=True)

    def history(self):
        base = os.path.join(self.work, "base")
        generate(base, "base", 300)
        self.import_into(os.path.join(base, "device"), base)
        devices = {"small device": os.path.join(base, "device")}
        for size in SIZES:
            folder = os.path.join(self.work, "history-%d" % size)
            print("history of %d events..." % size, file=sys.stderr)
            generate(folder, "history", size)
            device = os.path.join(folder, "device")
            shutil.copytree(devices["small device"], device)
            self.import_into(device, folder)
            devices["history %d" % size] = device
        listings = {}
        for name, device in devices.items():
            listings[name] = (run(self.agenda(device))[3], run(self.listing(device))[3])
        for name in devices:
            if listings[name] != listings["small device"]:
                sys.exit("the %s lists other lines than the small device" % name)
        commands = {}
        for name, device in devices.items():
            commands["--print-agenda, " + name] = self.agenda(device)
            commands["--png, " + name] = self.png(device)
            commands["daybrite-pim list, " + name] = self.listing(device)
        self.measure(commands)

    def dense(self):
        for size in SIZES:
            folder = os.path.join(self.work, "dense-%d" % size)
            print("dense calendar of %d events..." % size, file=sys.stderr)
            generate(folder, "dense", size)
            pristine = os.path.join(folder, "imported")
            cpu, wall, peak, _ = self.import_into(pristine, folder)
            self.t["import %d" % size] = cpu
            self.rows.append(("import of %d events, per event" % size, cpu / size * 1e6, "us"))
            self.rows.append(("  peak memory", peak / 1024, "MB"))
            self.t["import peak %d" % size] = peak / 1024
            firsts, first_peak = [], 0
            device = os.path.join(folder, "device")
            for _ in range(FIRST_RUNS):
                shutil.rmtree(device, ignore_errors=True)
                shutil.copytree(pristine, device)
                cpu, _, peak, _ = run(self.agenda(device), peak=True)
                firsts.append(cpu)
                first_peak = max(first_peak, peak)
            # Under time too, so both carry its cost.
            laters, later_peak = [], 0
            for _ in range(RUNS):
                cpu, _, peak, _ = run(self.agenda(device), peak=True)
                laters.append(cpu)
                later_peak = max(later_peak, peak)
            for label, samples, top in (("first --print-agenda after import, dense %d" % size, firsts, first_peak),
                                        ("later --print-agenda, dense %d" % size, laters, later_peak)):
                self.t[label] = statistics.median(samples) * 1000
                self.rows.append((label, self.t[label], "ms"))
                self.rows.append(("  peak memory", top / 1024, "MB"))
            self.t["first peak %d" % size] = first_peak / 1024

    def sync(self):
        for size in SYNC_SIZES:
            folder = os.path.join(self.work, "vdir-%d" % size)
            print("sync of %d files..." % size, file=sys.stderr)
            generate(folder, "vdir", size)
            device = os.path.join(folder, "device")
            argv = [self.pim, "--device", device, "sync", os.path.join(folder, "vdir")]
            cpu, _, peak, _ = run(argv, peak=True)
            self.rows.append(("first sync of %d files" % size, cpu * 1000, "ms"))
            self.rows.append(("  peak memory", peak / 1024, "MB"))
            times = [run(argv)[0] for _ in range(3)]
            self.t["sync %d" % size] = statistics.median(times) * 1000
            self.rows.append(("sync of %d unchanged files" % size, self.t["sync %d" % size], "ms"))

    def report(self):
        print("%-58s %12s" % ("measure (CPU time, median)", "value"))
        for label, value, unit in self.rows:
            print("%-58s %9.2f %s" % (label, value, unit))
        print()
        t = self.t

        def ratio(label, value, target):
            if value is None:
                return
            print("%-66s %6.2fx (target <= %gx: %s)" % (label, value, target, "met" if value <= target else "NOT met"))

        def share(a, b):
            return t[a] / t[b] if a in t and b in t else None

        big, small = SIZES[-1], SIZES[0]
        for size in SIZES:
            for what in ("--print-agenda", "--png", "daybrite-pim list"):
                ratio("%s, history %d / small device" % (what, size),
                      share("%s, history %d" % (what, size), "%s, small device" % what), 1.25)
        for size in SIZES:
            ratio("first / later --print-agenda after import, dense %d" % size,
                  share("first --print-agenda after import, dense %d" % size, "later --print-agenda, dense %d" % size), 2)
        if "first peak %d" % big in t:
            peak = t["first peak %d" % big]
            print("%-66s %6.1f MB (target <= 40 MB: %s)" % ("host's peak memory, first start, dense %d" % big, peak,
                                                             "met" if peak <= 40 else "NOT met"))
        if "import %d" % big in t:
            ratio("import time per event, %d / %d" % (big, small),
                  (t["import %d" % big] / big) / (t["import %d" % small] / small), 1)
            # Flat within the noise of one run each: a quarter more.
            ratio("import peak memory, %d / %d" % (big, small), share("import peak %d" % big, "import peak %d" % small),
                  1.25)
        a, b = SYNC_SIZES[0], SYNC_SIZES[-1]
        ratio("sync of %d / %d unchanged files" % (b, a), share("sync %d" % b, "sync %d" % a), 10)


def main():
    bench = Bench(sys.argv[1], sys.argv[2])
    parts = os.environ.get("DAYBRITE_BENCH_PARTS", "history dense sync").split()
    for part in parts:
        getattr(bench, part)()
    bench.report()


if __name__ == "__main__":
    main()
