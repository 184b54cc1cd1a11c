"""Lumo's camera, saving, opening and merging from Python, without a window.

    import lumo
    with lumo.Camera("sim") as cam:
        cam.exposure = "1/12"
        picture = cam.snap()
        print(picture.array.shape, picture.record["exposure"])
        picture.save("/tmp/shot.tif")
"""

import math
import os
import signal
import threading
import time

from . import _lumo
from ._lumo import CameraBusyError, Error, Picture

__all__ = ["Camera", "Picture", "Error", "CameraBusyError", "open", "merge", "picture"]

_FORMATS = {"jpg": 0, "jpeg": 0, "bmp": 3, "tif": 4, "tiff": 4, "jp2": 5, "ome.tif": 6, "ome.tiff": 6}
_EXTENSIONS = {0: "jpg", 1: "jpg", 2: "jpg", 3: "bmp", 4: "tif", 5: "jp2", 6: "ome.tif"}


def _exposure_seconds(value):
    """Seconds of an exposure given as a number or a fraction text ("1/12")."""
    if isinstance(value, bool):
        raise ValueError("an exposure is a number of seconds or a fraction such as '1/12'")
    if isinstance(value, str):
        text = value.strip()
        if not text:
            raise ValueError("an empty exposure")
        top, slash, bottom = text.partition("/")
        try:
            seconds = float(top) / float(bottom) if slash else float(top)
        except (ValueError, ZeroDivisionError):
            raise ValueError(f"exposure {value!r} is not a time") from None
    elif isinstance(value, (int, float)):
        seconds = float(value)
    else:
        raise ValueError("an exposure is a number of seconds or a fraction such as '1/12'")
    if not math.isfinite(seconds) or not 1 / 16000 <= seconds <= 60:
        raise ValueError(f"exposure {value!r} lies outside 1/16000 to 60 seconds")
    return seconds


def _format_code(format):
    code = _FORMATS.get(str(format).lower())
    if code is None:
        raise ValueError(f"unknown format {format!r} (jpg, tif, bmp, jp2, ome.tif)")
    return code


def _checked_folder(folder):
    folder = os.fspath(folder)
    if not folder:
        raise ValueError("an empty folder")
    if os.path.exists(folder) and not os.path.isdir(folder):
        raise NotADirectoryError(f"{folder} is a file, not a folder")
    return os.path.abspath(folder)


def _save(self, path, format=None, quality=2, overwrite=False):
    """Saves through the program's writers (capture texts, thumbnail, atomic write).

    format: jpg, tif, bmp, jp2 or ome.tif; None takes the path's extension. quality: the program's JPEG
    quality factor (2 finest, 10, 35). An existing file is replaced only with overwrite=True.
    """
    path = os.path.abspath(os.fspath(path))
    if format is None:
        lower = path.lower()
        if lower.endswith((".ome.tif", ".ome.tiff")):
            format = "ome.tif"
        else:
            format = os.path.splitext(path)[1].lstrip(".")
    name = str(format).lower()
    if name not in _FORMATS:
        raise ValueError(f"unknown format {format!r} (jpg, tif, bmp, jp2, ome.tif)")
    if not isinstance(quality, int) or isinstance(quality, bool) or not 1 <= quality <= 100:
        raise ValueError("quality is a whole number from 1 to 100")
    parent = os.path.dirname(path)
    probe = parent
    while probe and not os.path.exists(probe):
        probe = os.path.dirname(probe)
    if probe and not os.path.isdir(probe):
        raise NotADirectoryError(f"{probe} is a file, not a folder")
    if os.path.isdir(path):
        raise IsADirectoryError(f"{path} is a folder")
    if os.path.exists(path) and not overwrite:
        raise FileExistsError(f"{path} exists (save(..., overwrite=True) replaces it)")
    return self._save(path, name, quality, bool(overwrite))


Picture.save = _save


def picture(array):
    """A Picture of a numpy array (H x W x 3 RGB or H x W grey), without a record."""
    return _lumo._picture_from_array(array)


def open(path):
    """Reads a picture with the program's decoders, its record included."""
    path = os.fspath(path)
    if not os.path.isfile(path):
        raise FileNotFoundError(f"{path} is not a file")
    return _lumo._open(path)


def merge(channels, dyes):
    """The composite of 1 to 9 channels (Pictures or paths), each tinted with its dye (a name of
    the colour table or a hue 0-240), through the program's merge."""
    channels = [c if isinstance(c, Picture) else os.fspath(c) for c in channels]
    for c in channels:
        if not isinstance(c, Picture) and not os.path.isfile(c):
            raise FileNotFoundError(f"{c} is not a file")
    return _lumo._merge(list(channels), list(dyes))


def _default_program():
    # The window's program, whose settings a script uses: LUMO_PROGRAM (./lumo python sets the
    # build tree's), else the one installed with this package (<prefix>/bin/Lumo1c), else none:
    # an installed window's settings in the user's config folder.
    named = os.environ.get("LUMO_PROGRAM", "")
    if named:
        return named
    here = os.path.dirname(os.path.abspath(__file__))
    installed = os.path.normpath(os.path.join(here, "..", "..", "..", "..", "bin", "Lumo1c"))
    return installed if os.path.isfile(installed) else ""


class Camera:
    """The camera, owned by this object until close() (or the end of a with block).

    driver: "sim", "aravis" or "aravis:ID"; None takes SENSLINK_CAMERA or the settings.
    settings: a setting file for the shot settings; ini: an INI used instead of the program's.
    A second owner, in this process or another, gets CameraBusyError naming the holder.
    """

    def __init__(self, driver=None, settings=None, ini=None):
        if driver is not None and not (driver == "sim" or driver == "aravis"
                                       or (isinstance(driver, str) and driver.startswith("aravis:")
                                           and len(driver) > 7)):
            raise ValueError(f"driver {driver!r} names no camera (sim, aravis, aravis:ID)")
        for name, path in (("settings", settings), ("ini", ini)):
            if path is not None and not os.path.isfile(os.fspath(path)):
                raise FileNotFoundError(f"{name} file {path} is not a file")
        self._session = _lumo._Session(driver or "", os.fspath(settings) if settings else "",
                                       os.fspath(ini) if ini else "", _default_program())
        self._session.open()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def __del__(self):
        session = getattr(self, "_session", None)
        if session is not None and session.is_open:
            session.close()

    def close(self):
        """Gives the camera up."""
        self._session.close()

    # Settings -------------------------------------------------------------------------------

    @property
    def exposure(self):
        """Seconds; set as a number or a fraction text ("1/12")."""
        return self._session.exposure

    @exposure.setter
    def exposure(self, value):
        self._session.exposure = _exposure_seconds(value)

    @property
    def mode(self):
        """"fine" or "quick"."""
        return "fine" if self._session.fine else "quick"

    @mode.setter
    def mode(self, value):
        if value not in ("fine", "quick"):
            raise ValueError("mode is 'fine' or 'quick'")
        self._session.fine = value == "fine"

    @property
    def sensitivity(self):
        """0, 1 or 2."""
        return self._session.sensitivity

    @sensitivity.setter
    def sensitivity(self, value):
        if not isinstance(value, int) or isinstance(value, bool):
            raise ValueError("sensitivity is 0, 1 or 2")
        self._session.sensitivity = value

    @property
    def orientation(self):
        """Orientation code 0-7 (rotation and mirror, as the settings sheet has them)."""
        return self._session.orientation

    @orientation.setter
    def orientation(self, value):
        if not isinstance(value, int) or isinstance(value, bool):
            raise ValueError("orientation is a code from 0 to 7")
        self._session.orientation = value

    def load_settings(self, path):
        """Reads the shot settings of a setting file or INI file (its USER section)."""
        path = os.fspath(path)
        if not os.path.isfile(path):
            raise FileNotFoundError(f"{path} is not a file")
        self._session.load_settings(path)

    # Pictures -------------------------------------------------------------------------------

    def snap(self):
        """One shot through the program's capture route; None when abort() ended it."""
        return self._session.snap()

    def live(self, max_frames=None, timeout=None):
        """Live frames as numpy arrays. Each frame is taken when asked for, so the newest one
        always wins and nothing queues up. Ends after max_frames, after timeout seconds, or
        at abort()."""
        if max_frames is not None and (not isinstance(max_frames, int) or max_frames < 0):
            raise ValueError("max_frames is a whole number of 0 or more")
        if timeout is not None and not (isinstance(timeout, (int, float)) and timeout >= 0):
            raise ValueError("timeout is a number of seconds of 0 or more")
        self._session.clear_abort()
        return self._live(max_frames, timeout)

    def _live(self, max_frames, timeout):
        end = None if timeout is None else time.monotonic() + timeout
        taken = 0
        while max_frames is None or taken < max_frames:
            if end is not None and time.monotonic() >= end:
                return
            frame = self._session.live_frame()
            if frame is None:
                return
            taken += 1
            yield frame

    def abort(self):
        """Ends the shot or live iterator under way; safe from any thread."""
        self._session.abort()

    def time_lapse(self, interval, count, folder, on_shot=None, format=None):
        """count shots, one every interval seconds on the program's drift-free schedule, saved
        into folder with the program's time-stamped names. Returns the saved paths. Ctrl+C (or
        abort()) stops the run after the shot under way; the paths saved so far are returned."""
        if not isinstance(interval, (int, float)) or isinstance(interval, bool) \
                or not math.isfinite(interval) or interval < 0:
            raise ValueError("interval is a number of seconds of 0 or more")
        if not isinstance(count, int) or isinstance(count, bool) or count < 1:
            raise ValueError("count is a whole number of 1 or more")
        folder = _checked_folder(folder)
        code = self._session.file_format if format is None else _format_code(format)
        self._session.clear_abort()
        self._session.begin_series(folder, code)
        stop = threading.Event()
        previous = None
        if threading.current_thread() is threading.main_thread():
            def on_interrupt(signum, frame):
                stop.set()
            previous = signal.signal(signal.SIGINT, on_interrupt)
        paths = []
        try:
            start = time.monotonic()
            for n in range(count):
                due = start + n * interval
                while not stop.is_set() and not self._session.abort_requested:
                    left = due - time.monotonic()
                    if left <= 0:
                        break
                    stop.wait(min(left, 0.05))
                if stop.is_set() or self._session.abort_requested:
                    break
                shot = self._session.shoot_saved(folder, code, True)
                if shot is None:
                    break
                paths.append(shot[0])
                if on_shot is not None:
                    on_shot(shot[0], shot[1])
        finally:
            if previous is not None:
                signal.signal(signal.SIGINT, previous)
        return paths

    # Measurements ---------------------------------------------------------------------------

    def white_balance(self):
        """Measures the white balance on the settings' balance area."""
        return self._session.balance(False)

    def black_balance(self):
        """Measures the black balance (cover the lens first)."""
        return self._session.balance(True)

    def auto_exposure(self, compensation=0):
        """One-shot auto exposure at a compensation step -8 ... +8; returns the exposure found."""
        if not isinstance(compensation, int) or not -8 <= compensation <= 8:
            raise ValueError("compensation is a step from -8 to +8")
        return self._session.auto_exposure(compensation)

    def focus(self):
        """The focus value of a live frame (higher is sharper)."""
        return self._session.focus()

    def profile(self, row=256):
        """Red, green and blue values along a live row (0-511), as a 3 x 686 array."""
        if not isinstance(row, int) or not 0 <= row <= 511:
            raise ValueError("row lies between 0 and 511")
        return self._session.profile(row)
