import os
import shutil
import subprocess

import pytest

import lumo


@pytest.fixture(autouse=True)
def private_session(tmp_path, monkeypatch):
    """Each test has its own runtime folder (camera locks), settings and picture folders, and a
    simulated camera without noise, so two shots of one scene are the same pixels."""
    for name in ("run", "config", "data", "home"):
        (tmp_path / name).mkdir()
    monkeypatch.setenv("XDG_RUNTIME_DIR", str(tmp_path / "run"))
    monkeypatch.setenv("XDG_CONFIG_HOME", str(tmp_path / "config"))
    monkeypatch.setenv("XDG_DATA_HOME", str(tmp_path / "data"))
    monkeypatch.setenv("HOME", str(tmp_path / "home"))
    sim = tmp_path / "sim.txt"
    sim.write_text("noise=0\n")
    monkeypatch.setenv("SENSLINK_SIM", str(sim))
    monkeypatch.delenv("SENSLINK_CAMERA", raising=False)
    # The module reads the settings of a window of its own (none here): the user's config folder.
    monkeypatch.delenv("LUMO_PROGRAM", raising=False)
    yield


@pytest.fixture
def camera():
    with lumo.Camera("sim") as cam:
        cam.mode = "quick"
        cam.exposure = "1/100"
        yield cam


def capture_tool():
    """lumo-capture of the build, without the sanitizer runtime the interpreter needed."""
    return os.environ.get("LUMO_CAPTURE") or shutil.which("lumo-capture")


def run_capture(*args, env=None):
    child = dict(os.environ if env is None else env)
    child.pop("LD_PRELOAD", None)
    child.pop("LUMO_PROGRAM", None)
    return subprocess.run([capture_tool(), *args], capture_output=True, text=True, env=child,
                          timeout=600)
