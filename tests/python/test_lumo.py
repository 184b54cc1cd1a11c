import os
import subprocess
import sys
import threading

import numpy as np
import pytest

import lumo
from conftest import capture_tool, run_capture

FORMATS = ["jpg", "tif", "bmp", "jp2", "ome.tif"]
LOSSLESS = {"tif", "bmp", "ome.tif"}


@pytest.mark.parametrize("mode, shape", [("quick", (1024, 1372, 3)), ("fine", (3072, 4116, 3))])
def test_snap_matches_the_programs_own_capture(tmp_path, mode, shape):
    """The array is the program's picture, top row first, RGB: the same scene taken by
    lumo-capture and saved losslessly reads back to the same pixels."""
    result = run_capture("--camera", "sim", f"--{mode}", "--exposure", "1/100", "--format", "bmp",
                         "--out", str(tmp_path / "tool"))
    assert result.returncode == 0, result.stderr
    reference = lumo.open(result.stdout.strip())

    with lumo.Camera("sim") as cam:
        cam.mode = mode
        cam.exposure = 0.01
        picture = cam.snap()
    array = picture.array
    assert array.dtype == np.uint8 and array.shape == shape
    assert array.flags["C_CONTIGUOUS"]
    np.testing.assert_array_equal(array, reference.array)
    assert picture.record["mode"] == mode
    assert picture.record["exposure"] == (1, 100)
    assert picture.record["origin"] == "shot"


def test_array_is_top_down_rgb():
    """A picture made from an array saves and reads back the same way up and the same colours."""
    array = np.zeros((4, 6, 3), np.uint8)
    array[0, :, 0] = 200   # top row red
    array[3, :, 2] = 150   # bottom row blue
    picture = lumo.picture(array)
    np.testing.assert_array_equal(picture.array, array)


@pytest.mark.parametrize("format", FORMATS)
def test_save_and_open_round_trip(camera, tmp_path, format):
    picture = camera.snap()
    path = tmp_path / "out" / f"shot.{format}"
    assert picture.save(path) == str(path)
    thumbnails = os.listdir(tmp_path / "out" / "s")
    assert len(thumbnails) == 1 and thumbnails[0].startswith("shot")

    opened = lumo.open(path)
    assert opened.array.shape == picture.array.shape
    record = opened.record
    assert record["origin"] == "opened"
    assert record["taken"] == picture.record["taken"]
    assert record["make"] == "Halvern" and record["model"] == "KROCAM"
    if format in LOSSLESS:
        np.testing.assert_array_equal(opened.array, picture.array)
    else:
        difference = np.abs(opened.array.astype(int) - picture.array.astype(int)).mean()
        assert difference < 4
    if format != "bmp":
        assert record["exposure"] == (1, 100)
        assert "Quick" in record["mode_text"]


def test_save_never_replaces_unless_asked(camera, tmp_path):
    path = tmp_path / "shot.bmp"
    path.write_bytes(b"keep")
    picture = camera.snap()
    with pytest.raises(FileExistsError):
        picture.save(path)
    assert path.read_bytes() == b"keep"
    picture.save(path, overwrite=True)
    assert lumo.open(path).array.shape == picture.array.shape


BAD_ARGUMENTS = [
    ("negative exposure", lambda cam, d: setattr(cam, "exposure", -1), ValueError),
    ("empty exposure", lambda cam, d: setattr(cam, "exposure", ""), ValueError),
    ("exposure by zero", lambda cam, d: setattr(cam, "exposure", "1/0"), ValueError),
    ("exposure as a list", lambda cam, d: setattr(cam, "exposure", [1]), ValueError),
    ("sensitivity", lambda cam, d: setattr(cam, "sensitivity", 3), ValueError),
    ("mode", lambda cam, d: setattr(cam, "mode", "medium"), ValueError),
    ("orientation", lambda cam, d: setattr(cam, "orientation", 8), ValueError),
    ("unknown format", lambda cam, d: cam.snap().save(d / "a.gif"), ValueError),
    ("quality", lambda cam, d: cam.snap().save(d / "a.jpg", quality=0), ValueError),
    ("folder that is a file", lambda cam, d: cam.snap().save(d / "file" / "a.jpg"), OSError),
    ("time-lapse into a file", lambda cam, d: cam.time_lapse(0, 1, d / "file"), OSError),
    ("time-lapse of no shots", lambda cam, d: cam.time_lapse(0, 0, d / "tl"), ValueError),
    ("negative interval", lambda cam, d: cam.time_lapse(-1, 2, d / "tl"), ValueError),
    ("time-lapse format", lambda cam, d: cam.time_lapse(0, 1, d / "tl", format="png"), ValueError),
    ("live frames", lambda cam, d: cam.live(max_frames=-1), ValueError),
    ("profile row", lambda cam, d: cam.profile(512), ValueError),
    ("compensation", lambda cam, d: cam.auto_exposure(9), ValueError),
    ("missing setting file", lambda cam, d: cam.load_settings(d / "none.ini"), OSError),
    ("open a folder", lambda cam, d: lumo.open(d), OSError),
    ("merge without dyes", lambda cam, d: lumo.merge([cam.snap()], []), ValueError),
    ("unknown dye", lambda cam, d: lumo.merge([cam.snap()], ["no such dye"]), ValueError),
    ("unknown driver", lambda cam, d: lumo.Camera("usb"), ValueError),
]


@pytest.mark.parametrize("name, call, error", BAD_ARGUMENTS, ids=[c[0] for c in BAD_ARGUMENTS])
def test_bad_arguments_raise_before_anything_is_touched(camera, tmp_path, name, call, error):
    work = tmp_path / "work"
    work.mkdir()
    (work / "file").write_text("x")
    before = (camera.exposure, camera.mode, camera.sensitivity, camera.orientation)
    with pytest.raises(error):
        call(camera, work)
    assert (camera.exposure, camera.mode, camera.sensitivity, camera.orientation) == before
    assert sorted(os.listdir(work)) == ["file"]


def test_live_frames_and_abort_from_another_thread(camera):
    frames = list(camera.live(max_frames=3))
    assert len(frames) == 3
    assert all(f.shape == (512, 686, 3) and f.dtype == np.uint8 for f in frames)
    assert list(camera.live(timeout=0)) == []

    seen = []

    def watch():
        for frame in camera.live():
            seen.append(frame)
            if len(seen) == 2:
                threading.Thread(target=camera.abort).start()

    worker = threading.Thread(target=watch)
    worker.start()
    worker.join(120)
    assert not worker.is_alive(), "abort did not end the live iterator"
    assert len(seen) >= 2
    # The next shot is not aborted.
    assert camera.snap() is not None


def test_abort_ends_a_long_shot(camera):
    camera.mode = "fine"
    camera.exposure = 30
    result = {}
    worker = threading.Thread(target=lambda: result.setdefault("picture", camera.snap()))
    worker.start()
    threading.Timer(0.5, camera.abort).start()
    worker.join(120)
    assert not worker.is_alive()
    assert result["picture"] is None


def test_time_lapse_saves_each_shot_with_one_base_name(camera, tmp_path):
    seen = []
    paths = camera.time_lapse(0.1, 3, tmp_path / "tl", format="jpg",
                              on_shot=lambda path, record: seen.append((path, record["mode"])))
    assert len(paths) == 3 and len(set(paths)) == 3
    assert [p for p, _ in seen] == paths
    assert all(mode == "quick" for _, mode in seen)
    names = [os.path.basename(p) for p in paths]
    assert all(n.startswith("Img_001!") and n.endswith(".jpg") for n in names)
    assert all(os.path.isfile(p) for p in paths)


def test_two_owners_are_refused(camera, tmp_path):
    with pytest.raises(lumo.CameraBusyError) as refused:
        lumo.Camera("sim")
    assert f"(pid {os.getpid()})" in str(refused.value)
    assert refused.value.code == 110 and refused.value.sub_code == 6

    tool = run_capture("--camera", "sim", "--out", str(tmp_path / "tool"))
    assert tool.returncode == 4
    assert f"(pid {os.getpid()})" in tool.stderr
    assert not (tmp_path / "tool").exists()

    camera.close()
    with lumo.Camera("sim") as again:
        assert again.snap() is not None


def test_save_failure_carries_the_programs_error(camera, tmp_path):
    folder = tmp_path / "small"
    folder.mkdir()
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", str(folder)],
                             capture_output=True)
    if mounted.returncode != 0:
        pytest.skip("a tmpfs cannot be mounted here")
    try:
        with pytest.raises(lumo.Error) as failed:
            camera.snap().save(folder / "shot.bmp")
        assert (failed.value.code, failed.value.sub_code) == (420, 4)
        assert "shot.bmp" in failed.value.message
        assert os.listdir(folder) == [] or os.listdir(folder) == ["s"]
    finally:
        subprocess.run(["umount", "-l", str(folder)])


def test_merge_tints_each_channel(camera):
    picture = camera.snap()
    grey = picture.array.mean(axis=2).astype(np.uint8)
    red = lumo.merge([lumo.picture(grey)], [0])
    assert red.record["origin"] == "merged"
    r, g, b = (red.array[..., i].astype(int).sum() for i in range(3))
    assert r > 10 * max(g, b)
    three = lumo.merge([picture, lumo.picture(grey), picture], [0, 80, 160])
    assert three.array.shape == picture.array.shape


def test_measurements(camera):
    assert camera.white_balance() is True
    assert camera.focus() > 0
    profile = camera.profile(256)
    assert profile.shape == (3, 686) and profile.max() > 0
    exposure = camera.auto_exposure()
    assert 1 / 16000 <= exposure <= 60


def test_a_process_drives_one_camera(camera):
    """The driver's choice is fixed by its first use: another camera is refused, not swapped."""
    camera.close()
    with pytest.raises(lumo.Error, match="one program drives one camera") as refused:
        lumo.Camera("aravis:Fake_1")
    assert not isinstance(refused.value, lumo.CameraBusyError)


GENICAM = """
import lumo, sys
with lumo.Camera("aravis:Fake_1") as cam:
    cam.mode = "quick"
    picture = cam.snap()
    print(picture.array.shape, picture.array.dtype)
"""


def test_genicam_fake_camera_in_a_loopback_only_namespace():
    import shutil
    if shutil.which("unshare") is None or shutil.which("ip") is None:
        pytest.skip("unshare or ip missing: the fake GenICam camera needs a loopback-only namespace")
    program = os.environ.get("LUMO_PROGRAM", "")
    if program and not os.path.exists(os.path.join(os.path.dirname(program),
                                                   "libsenslink_aravis.so")):
        pytest.skip("the Aravis backend was not built")
    script = f"ip link set lo up && exec {sys.executable} -c '{GENICAM}'"
    run = subprocess.run(["unshare", "--net", "sh", "-c", script], capture_output=True, text=True,
                         timeout=600)
    if run.returncode != 0 and "unshare" in run.stderr and "Operation not permitted" in run.stderr:
        pytest.skip("no network namespace could be made here")
    assert run.returncode == 0, run.stderr[-2000:]
    assert "(1024, 1372, 3) uint8" in run.stdout


def test_no_qt_is_loaded(camera):
    camera.snap()
    with open("/proc/self/maps") as maps:
        loaded = maps.read()
    assert "libQt" not in loaded
