"""Ten shots, one every five seconds, saved like the window's time-lapse (Ctrl+C stops after the
shot under way)."""
import sys

import lumo

folder = sys.argv[1] if len(sys.argv) > 1 else "time-lapse"
with lumo.Camera() as cam:
    cam.mode = "quick"
    paths = cam.time_lapse(5, 10, folder, format="jpg",
                           on_shot=lambda path, record: print(record["taken"], path))
print(f"{len(paths)} pictures in {folder}")
