#!/usr/bin/python3
"""The lumo module against the camera library it drives, as ratios from one run:

  snap() to a numpy array / the library's own capture of the same shot     (target <= 1.05)
  live frames into numpy / the library's own live frame rate               (target >= 0.95)
  resident memory over a 1,000-shot Quick series, in frames after warm-up  (target within 2)

Runs from the build tree (bench/../python holds the module). Arguments meant for the Google
Benchmark programs are ignored; SHOTS=n shortens the series.
"""
import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "python"))
os.environ.setdefault("LUMO_PROGRAM", os.path.join(HERE, "..", "src", "Lumo1c"))
os.environ.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp(prefix="lumo-bench-"))

import lumo  # noqa: E402


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def median_seconds(work, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def frames_per_second(work, seconds):
    end = time.perf_counter() + seconds
    frames = 0
    start = time.perf_counter()
    while time.perf_counter() < end:
        work()
        frames += 1
    return frames / (time.perf_counter() - start)


def main():
    shots = int(os.environ.get("SHOTS", "1000"))
    results = []
    with lumo.Camera("sim") as cam:
        cam.mode = "quick"
        cam.exposure = "1/1000"
        session = cam._session
        # Alternate the two so that neither gets a warmer cache or a quieter machine.
        route, library = [], []
        for _ in range(15):
            route.append(median_seconds(lambda: cam.snap().array, 1))
            library.append(median_seconds(lambda: session._library_capture(False), 1))
        ratio = statistics.median(route) / statistics.median(library)
        results.append(("snap() to numpy / library capture", ratio, ratio <= 1.05, "<= 1.05"))

        frames = iter(cam.live())
        live_rate = frames_per_second(lambda: next(frames), 3.0)
        cam.abort()
        library_rate = frames_per_second(lambda: session._library_capture(True), 3.0)
        ratio = live_rate / library_rate
        results.append((f"live into numpy / library live ({live_rate:.1f} vs {library_rate:.1f} "
                        "frames/s)", ratio, ratio >= 0.95, ">= 0.95"))

        frame = 1372 * 1024 * 3
        for _ in range(20):
            cam.snap().array
        before = resident_bytes()
        peak = before
        for _ in range(shots):
            cam.snap().array
            peak = max(peak, resident_bytes())
        growth = (peak - before) / frame
        results.append((f"resident growth over {shots} Quick shots, in frames", growth,
                        abs(growth) <= 2, "within 2"))

    width = max(len(name) for name, *_ in results)
    failed = 0
    for name, value, ok, target in results:
        failed += not ok
        print(f"{name:<{width}}  {value:8.3f}  target {target:<8}  {'ok' if ok else 'MISSED'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
