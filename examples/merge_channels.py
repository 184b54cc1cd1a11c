"""Three fluorescence channels, each taken at its own exposure, merged into one colour picture."""
import sys

import lumo

out = sys.argv[1] if len(sys.argv) > 1 else "merged.tif"
channels = []
with lumo.Camera("sim") as cam:
    cam.mode = "quick"
    for exposure in ("1/200", "1/100", "1/50"):  # change filters between the shots
        cam.exposure = exposure
        channels.append(cam.snap())
merged = lumo.merge(channels, [160, 80, 0])  # hues: blue, green, red (or colour-table names)
print("saved", merged.save(out, overwrite=True))
