#!/usr/bin/python3
"""The lumo module against the camera library it drives, as ratios from one run:

  snap() to a numpy array / the library's own capture of the same shot     (target <= 1.05)
  live frames into numpy / the library's own live frame rate               (target >= 0.95)
  resident memory over a 1,000-shot Quick series, in frames after warm-up  (target within 2)
  live frames into numpy / the library's own live frame rate, from Aravis's fake GigE Vision
  camera in a loopback-only network namespace (bench_aravis relates that library rate to
  arv-camera-test-0.8 streaming the same region)                          (target >= 0.95)

Runs from the build tree (bench/../python holds the module). Arguments meant for the Google
Benchmark programs are ignored; SHOTS=n shortens the series.
"""
import os
import shutil
import statistics
import subprocess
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


def live_ratio(cam, label):
    session = cam._session
    frames = iter(cam.live())
    # Alternating one-second rounds, so a camera that warms up or a busy machine weighs on both.
    module, library = [], []
    for _ in range(4):
        module.append(frames_per_second(lambda: next(frames), 1.0))
        library.append(frames_per_second(lambda: session._library_capture(True), 1.0))
    cam.abort()
    live_rate = statistics.median(module)
    library_rate = statistics.median(library)
    ratio = live_rate / library_rate
    return (f"{label} live into numpy / library live ({live_rate:.1f} vs {library_rate:.1f} "
            "frames/s)", ratio, ratio >= 0.95, ">= 0.95")


def gige_inside():
    """Runs inside the namespace: loopback up, the fake camera on it, the live ratio printed."""
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    camera = subprocess.Popen([shutil.which("arv-fake-gv-camera-0.8"), "-i", "127.0.0.1"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        with lumo.Camera("aravis:127.0.0.1") as cam:
            cam.exposure = 0.001
            name, value, ok, target = live_ratio(cam, "fake GigE")
        print(f"RESULT\t{name}\t{value}\t{int(ok)}\t{target}")
    finally:
        camera.terminate()
        camera.wait()


def gige_result():
    tools = ("unshare", "ip", "arv-fake-gv-camera-0.8")
    if any(shutil.which(t) is None for t in tools):
        print("fake GigE camera: aravis-tools, unshare or ip missing; not measured")
        return None
    env = dict(os.environ, LUMO_BENCH_INSIDE="1")
    env.pop("SENSLINK_CAMERA", None)
    run = subprocess.run(["unshare", "--net", sys.executable, os.path.realpath(__file__)],
                         env=env, capture_output=True, text=True, timeout=600)
    for line in run.stdout.splitlines():
        if line.startswith("RESULT\t"):
            _, name, value, ok, target = line.split("\t")
            return (name, float(value), ok == "1", target)
    print("fake GigE camera: not measured (" + (run.stderr.strip().splitlines() or ["?"])[-1]
          + ")")
    return None


def main():
    if os.environ.get("LUMO_BENCH_INSIDE") == "1":
        gige_inside()
        return 0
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

        results.append(live_ratio(cam, "simulated"))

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

    gige = gige_result()
    if gige is not None:
        results.append(gige)
    width = max(len(name) for name, *_ in results)
    failed = 0
    for name, value, ok, target in results:
        failed += not ok
        print(f"{name:<{width}}  {value:8.3f}  target {target:<8}  {'ok' if ok else 'MISSED'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
