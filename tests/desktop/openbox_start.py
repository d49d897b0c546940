#!/usr/bin/env python3
"""Starts the wizard under a real window manager (openbox on an Xvfb screen of its own) and
measures its windows as the window system has them, frame included: the client's geometry from
xwininfo plus the frame extents openbox sets (_NET_FRAME_EXTENTS).

    openbox_start.py [--case NAME] PROGRAM

Cases (all by default):
  first-start        nothing stored: the window, frame included, lies in the work area
  restored-top-200   a stored Top=200 on 1366 x 768: the same
  stored-on-2x       a place stored on a screen at scale factor 2 (client 50 to 775): the same
  missing-logo       the last card's logo is gone: the start's message box is the active,
                     visible window, and no splash lies over it

Each start gets a settings folder of its own (XDG_CONFIG_HOME). Exits 77 (CTest's "skipped")
with the reason where Xvfb, openbox or the X tools are missing or cannot start.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCREEN = (1366, 768)
SKIP = 77


def skip(reason):
    print(f"SKIPPED: {reason}", file=sys.stderr)
    sys.exit(SKIP)


def run(env, *args):
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=10).stdout


def wait_for(what, probe, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


class Display:
    """An Xvfb screen with openbox on it; both ended on exit."""

    def __init__(self, size):
        self.processes = []
        read_end, write_end = os.pipe()
        try:
            xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 f"{size[0]}x{size[1]}x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        except OSError as error:
            skip(f"Xvfb cannot start: {error}")
        os.close(write_end)
        self.processes.append(xvfb)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().strip()
        if not number:
            skip("Xvfb did not start: " + xvfb.stderr.read().decode(errors="replace")[-400:])
        self.env = dict(os.environ, DISPLAY=":" + number.decode())
        for key in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"):
            self.env.pop(key, None)
        self.env["QT_QPA_PLATFORM"] = "xcb"
        openbox = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(openbox)
        try:
            wait_for("openbox", lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in
                     run(self.env, "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"), 10)
        except AssertionError:
            skip("openbox did not take the screen")

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()

    def work_area(self):
        values = re.findall(r"\d+", run(self.env, "xprop", "-root", "_NET_WORKAREA").split("=")[-1])
        if len(values) >= 4:
            x, y, w, h = map(int, values[:4])
            return (x, y, x + w, y + h)
        return (0, 0) + SCREEN

    def outer(self, window):
        """The window with its frame: (left, top, right, bottom), right and bottom exclusive."""
        info = run(self.env, "xwininfo", "-id", window)
        get = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
        x, y = get("Absolute upper-left X"), get("Absolute upper-left Y")
        w, h = get("Width"), get("Height")
        extents = run(self.env, "xprop", "-id", window, "_NET_FRAME_EXTENTS")
        numbers = re.findall(r"\d+", extents.split("=")[-1]) if "=" in extents else []
        left, right, top, bottom = map(int, numbers) if len(numbers) == 4 else (0, 0, 0, 0)
        return (x - left, y - top, x + w + right, y + h + bottom)

    def windows(self, name):
        out = run(self.env, "xdotool", "search", "--onlyvisible", "--name", name)
        return out.split()

    def active(self):
        return run(self.env, "xdotool", "getactivewindow").strip()

    def title(self, window):
        return run(self.env, "xdotool", "getwindowname", window).strip()

    def stacking(self):
        line = run(self.env, "xprop", "-root", "_NET_CLIENT_LIST_STACKING")
        return [str(int(w, 16)) for w in re.findall(r"0x[0-9a-f]+", line)]


def write_settings(folder, sections):
    path = os.path.join(folder, "Velto")
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, "Zettaro.ini"), "w", encoding="utf-8") as ini:
        for section, values in sections.items():
            ini.write(f"[{section}]\n")
            for key, value in values.items():
                ini.write(f"{key}={value}\n")
            ini.write("\n")


class Start:
    """One start of the program with the given settings; ended (SIGTERM) when done."""

    def __init__(self, display, program, sections):
        self.display = display
        self.folder = tempfile.mkdtemp(prefix="zettaro-openbox.")
        # No assistant unless a case asks for it: it is a window of its own.
        settings = {"Assistent": {"DontShowAgain": "true"}}
        settings.update(sections)
        write_settings(self.folder, settings)
        env = dict(display.env, XDG_CONFIG_HOME=self.folder, LANG="de_DE.UTF-8")
        self.process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)

    def main_window(self):
        """The main window once the start is over: the splash gone, the place settled."""
        def found():
            if self.process.poll() is not None:
                raise AssertionError("the program ended: " + self.process.stderr.read().decode()[-400:])
            ids = [w for w in self.display.windows("^Zettaro$")]
            return ids[0] if ids and self.display.active() == ids[0] else None
        window = wait_for("the main window, active", found)
        # Placed at its first activation: wait until the frame stays put.
        last = None
        for _ in range(40):
            now = self.display.outer(window)
            if now == last:
                break
            last = now
            time.sleep(0.15)
        return window

    def close(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def inside(rect, area):
    return rect[0] >= area[0] and rect[1] >= area[1] and rect[2] <= area[2] and rect[3] <= area[3]


def placement_case(display, program, position):
    sections = {"Position": position} if position else {}
    start = Start(display, program, sections)
    try:
        outer = display.outer(start.main_window())
        area = display.work_area()
        print(f"  window with frame: x {outer[0]}..{outer[2]}, y {outer[1]}..{outer[3]};"
              f" work area {area}")
        assert inside(outer, area), f"the window {outer} runs out of the work area {area}"
    finally:
        start.close()


def missing_logo_case(display, program):
    logo = os.path.join(tempfile.gettempdir(), "zettaro-gone", "logo.png")
    start = Start(display, program, {
        "Daten\\Default": {"VorNachname": "Anna Probe", "Logodatei": logo},
    })
    try:
        def box():
            if start.process.poll() is not None:
                raise AssertionError("the program ended without its message")
            active = display.active()
            return active if active and display.title(active) not in ("", "Zettaro") else None
        window = wait_for("the message box as the active window", box)
        time.sleep(0.3)
        assert display.active() == window, "the message box lost the focus"
        stacking = display.stacking()
        # Only the program's own windows are on this screen: the box is the topmost.
        assert stacking and stacking[-1] == window, \
            f"a window lies over the message box: stacking {stacking}, box {window}"
        outer = display.outer(window)
        assert inside(outer, display.work_area()), f"the message box {outer} is off the screen"
        print(f"  message box '{display.title(window)}' active and on top at {outer}")
        run(display.env, "xdotool", "key", "--window", window, "Return")
        start.main_window()
    finally:
        start.close()


CASES = {
    "first-start": lambda d, p: placement_case(d, p, None),
    "restored-top-200": lambda d, p: placement_case(
        d, p, {"WindowState": 0, "Left": 285, "Top": 200, "Width": 795, "Height": 725}),
    "stored-on-2x": lambda d, p: placement_case(
        d, p, {"WindowState": 0, "Left": 285, "Top": 50, "Width": 795, "Height": 725}),
    "missing-logo": missing_logo_case,
}


def main():
    args = sys.argv[1:]
    cases = list(CASES)
    if len(args) >= 2 and args[0] == "--case":
        cases = [args[1]]
        args = args[2:]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    program = args[0]
    for tool in ("Xvfb", "openbox", "xwininfo", "xprop", "xdotool"):
        if not shutil.which(tool):
            skip(f"{tool} is not installed (Debian packages xvfb, openbox, x11-utils, xdotool)")
    display = Display(SCREEN)
    failed = 0
    try:
        for name in cases:
            print(f"{name}:")
            try:
                CASES[name](display, program)
            except AssertionError as error:
                failed += 1
                print(f"  FAILED: {error}")
    finally:
        display.close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
