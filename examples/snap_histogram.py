"""One shot into numpy, and the histogram of each colour."""
import numpy as np

import lumo

with lumo.Camera("sim") as cam:
    cam.mode = "quick"
    cam.exposure = "1/50"
    picture = cam.snap()

rgb = picture.array
print(f"{rgb.shape[1]} x {rgb.shape[0]} pixels, exposure {picture.record['exposure']}")
for i, colour in enumerate(("red", "green", "blue")):
    counts, _ = np.histogram(rgb[..., i], bins=8, range=(0, 256))
    print(f"{colour:>5}: " + " ".join(f"{c:7d}" for c in counts))
