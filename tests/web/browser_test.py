#!/usr/bin/env python3
"""The web build in headless Chromium, played as a new player would on a phone.

A new player's first two levels are guided races that start straight after the start-up; the home
screen first opens after them. So the test
 1. loads the page and taps through levels 1 and 2 with touch events, as a phone sends them (the guides
    and dialogs through the browser's input, the vehicle the road asks for from a quick finger in the
    page), until the home screen of level 3 opens; a vehicle change must be in the analytics kept in
    the browser's storage, and the first tap must have started the sound;
 2. hides the page (the game saves at once), reloads it and waits for the home screen, which a returning
    player now gets straight away; the level, the launch count, the recorded changes and the stored
    files must have survived;
 3. clicks (mouse) from the home screen into level 3's race, measures the frame rate, keeps a picture
    (build-web/browser-test.png) and waits for another recorded change;
 4. checks that the game stepped its quality level down only from frame rates under the level's
    target; on a machine fast enough for the first level, it slows the page's processor down as on a
    weak phone and waits for the step.
The browser's console must show no error of the sound or of the game.

usage: browser_test.py BUILD_WEB_DIR   (CHROMIUM / CHROMEDRIVER name other browsers than PATH's)
"""
import functools
import http.server
import json
import os
import re
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

CHANGE_EVENT = "qzr_pri_progress_change"
LOGINS = re.compile(r'"TotalLoginTimes":"(\d+)"')
HOME_LEVEL = 3  # the first level with the home screen
# Console lines that say the sound or the game went wrong.
CONSOLE_FAULT = re.compile(r"audio|sound|openal|\bAL\b|racer:|abort|exception", re.IGNORECASE)
# Reads every file the game wrote under the save folder (the browser's storage once synced).
READ_SAVE = """
const files = {};
const walk = (dir) => {
  for (const name of Module.FS.readdir(dir)) {
    if (name === '.' || name === '..') continue;
    const path = dir + '/' + name;
    const stat = Module.FS.stat(path);
    if (Module.FS.isDir(stat.mode)) walk(path);
    else files[path] = Array.from(Module.FS.readFile(path)).map((b) => String.fromCharCode(b)).join('');
  }
};
walk('/save');
return files;
"""

# A quick finger in the page: once a frame it looks at the race and touches the vehicle button the road
# asks for (touch events made in the page, at the button's place), as a player who knows the road would.
# The test's own taps, a frame or more away through the driver, come too late for the races to be won
# on a slow machine. Menus and guides are left to the test.
QUICK_FINGER = """
const canvas = document.getElementById('canvas');
let waitFrames = 0;
window.racerFingerTaps = 0;
const touch = (type, x, y) => {
  const point = new Touch({identifier: 7, target: canvas, clientX: x, clientY: y});
  const list = type === 'touchend' ? [] : [point];
  canvas.dispatchEvent(new TouchEvent(type, {touches: list, targetTouches: list, changedTouches: [point],
                                             bubbles: true, cancelable: true}));
};
const look = () => {
  if (window.racerFingerStop) return;
  requestAnimationFrame(look);
  if (waitFrames > 0) { --waitFrames; return; }
  let state;
  try { state = JSON.parse(Module.ccall('racer_buttons', 'string', [], [])); } catch (e) { return; }
  if (!state.racing || state.guide || state.dialog || !state.best || state.best === state.car) return;
  const button = (state.vehicles || []).find((b) => b.at && b.type === state.best);
  if (!button) return;
  const r = canvas.getBoundingClientRect();
  const x = r.left + button.at[0] / canvas.width * r.width;
  const y = r.top + (canvas.height - button.at[1]) / canvas.height * r.height;
  touch('touchstart', x, y);
  touch('touchend', x, y);
  window.racerFingerTaps += 1;
  waitFrames = 10;  // the change takes a few frames to show in the car's type
};
requestAnimationFrame(look);
"""

# What the browser does when the page goes out of sight (another tab, the phone's home screen).
HIDE_PAGE = """
Object.defineProperty(document, 'hidden', {value: true, configurable: true});
Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
document.dispatchEvent(new Event('visibilitychange'));
"""


class Page:
    def __init__(self, driver, build):
        self.driver = driver
        self.build = build
        self.touch = True
        self.console = []
        self.qualities = []  # the game's quality level and measured frame rate, at each look
        self.vehicle_taps = True  # the test taps the vehicle buttons (else the page's quick finger does)

    def output(self):
        return self.driver.execute_script("return window.racerOutput || []")

    def state(self):
        text = self.driver.execute_script(
            "try { return Module.ccall('racer_buttons', 'string', [], []); } catch (e) { return null; }")
        state = json.loads(text) if text else None
        if state and state.get("quality"):
            self.qualities.append(state["quality"])
        return state

    def races(self):
        """The race lines the game printed (one JSON object per race)."""
        return [json.loads(line) for line in self.output() if line.startswith('{"level"')]

    def read_console(self):
        self.console += self.driver.get_log("browser")

    def wait(self, what, predicate, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = predicate()
            if value:
                return value
            stopped = [line for line in self.output() if line.startswith("racer: ")]
            if stopped:
                raise AssertionError(f"the game stopped while waiting for {what}: {stopped}")
            time.sleep(0.25)
        raise AssertionError(f"no {what} within {seconds} s; output: {self.output()[-10:]}; state {self.state()}")

    def css_point(self, point):
        """A point in screen pixels from the canvas's bottom-left corner, in the page's CSS pixels."""
        left, top, width, height, css_width, css_height = self.driver.execute_script(
            "const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();"
            "return [r.left, r.top, c.width, c.height, r.width, r.height];")
        return left + point[0] / width * css_width, top + (height - point[1]) / height * css_height

    def tap(self, point):
        """A touch (a phone's finger) or a mouse click at `point` (screen pixels)."""
        x, y = self.css_point(point)
        if self.touch:
            finger = [{"x": x, "y": y, "id": 1}]
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": finger})
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            return
        canvas = self.driver.find_element(By.ID, "canvas")
        rect = canvas.rect
        ActionChains(self.driver).move_to_element_with_offset(
            canvas, int(x - rect["x"] - rect["width"] / 2), int(y - rect["y"] - rect["height"] / 2)).click().perform()

    def logins(self):
        """The launches the save has counted, as the game's analytics lines report them."""
        return max((int(n) for line in self.output() for n in LOGINS.findall(line)), default=0)

    def saved(self):
        return self.driver.execute_script(READ_SAVE)

    def changes(self):
        return sum(text.count(CHANGE_EVENT) for path, text in self.saved().items() if "analytics" in path)

    def sound(self):
        return self.driver.execute_script("return Module.racerSoundState()")

    def hide_and_store(self):
        """The player leaves the page as from a phone's browser: it is hidden, the game saves at once
        and the save goes to the browser's storage."""
        saves = self.driver.execute_script("return Module.racerSaves")
        self.driver.execute_script(HIDE_PAGE)
        self.wait("stored save", lambda: self.driver.execute_script(
            "return !Module.racerSyncing && Module.racerSaves > arguments[0]", saves), 30)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def start_server(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = os.environ.get("CHROMIUM") or shutil.which("chromium") or "chromium"
    for flag in ("--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                 "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=405,720",
                 f"--user-data-dir={profile}"):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium does not start as root otherwise
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(os.environ.get("CHROMEDRIVER") or shutil.which("chromedriver") or "chromedriver")
    return webdriver.Chrome(service=service, options=options)


def playable(state):
    return state and (state.get("home") or state.get("racing"))


def screen(state):
    return "the home screen" if state.get("home") else "the race"


def tap_screen(page, state):
    """One tap of what the screen offers: the guide, a dialog, the vehicle the road asks for; False
    when there is nothing to tap. A menu tap waits for the screen to move on, a vehicle tap for the
    frame that takes it."""
    if state.get("guide"):
        page.tap(state["guide"])
        time.sleep(0.5)
    elif state.get("dialog"):
        page.tap(state["dialog"])
        time.sleep(0.5)
    elif page.vehicle_taps and state.get("racing") and state.get("best") and state.get("best") != state.get("car"):
        wanted = [b["at"] for b in state.get("vehicles", []) if b["at"] and b["type"] == state["best"]]
        if not wanted:
            return False
        page.tap(wanted[0])
        time.sleep(0.2)
    else:
        return False
    return True


def play_to_home(page, seconds):
    """Taps through the guided races until the home screen opens; the page's quick finger changes the
    vehicles."""
    page.driver.execute_script(QUICK_FINGER)
    page.vehicle_taps = False
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        state = page.state() or {}
        if state.get("home"):
            page.driver.execute_script("window.racerFingerStop = true")
            page.vehicle_taps = True
            return state
        if not tap_screen(page, state):
            time.sleep(0.05)
        page.read_console()
    raise AssertionError(f"no home screen within {seconds} s; races {page.races()}; last state {page.state()}")


def race_from_home(page, seconds):
    """From the home screen into the race, and on until a new vehicle change is recorded; answers the
    race's frame rate (measured over 3 s, after which the picture is taken)."""
    deadline = time.monotonic() + seconds
    changes = page.changes()
    fps = None
    while time.monotonic() < deadline:
        state = page.state() or {}
        if state.get("racing") and fps is None:
            first, start = state["frames"], time.monotonic()
            time.sleep(3)
            fps = (page.state()["frames"] - first) / (time.monotonic() - start)
            page.driver.save_screenshot(os.path.join(page.build, "browser-test.png"))
            continue
        if not tap_screen(page, state):
            if state.get("home") and state.get("start"):
                page.tap(state["start"])
                time.sleep(0.5)
            time.sleep(0.05)
        if fps is not None and page.changes() > changes:
            return fps, state
    raise AssertionError(f"no new vehicle change within {seconds} s; last state {page.state()}")


def check_sound(page):
    state = page.state()
    assert state.get("sound", "").startswith("OpenAL"), f"the sound output is {state.get('sound')!r}"
    page.wait("running audio context", lambda: page.sound() == "running", 10)
    lines = [line for line in page.output() if line.startswith("Sound") or "plays silent" in line]
    assert not lines, f"the sound reported: {lines}"


def quality_steps(page):
    """The quality levels the game stepped through so far, each with the frame rate it measured last
    before the step and that level's target; the level only ever goes down in quality."""
    steps = []
    for before, after in zip(page.qualities, page.qualities[1:]):
        assert after["level"] >= before["level"], f"the quality went back up: {before} -> {after}"
        if after["level"] > before["level"]:
            steps.append((before["level"], after["level"], before["frameRate"], before["target"]))
    return steps


def check_quality(page, seconds):
    """The quality level follows the frame rate the game measures, as on a phone: a step down only after
    frames slower than the level's target. On a fast machine the page's processor is slowed as on a weak
    phone until the game steps down; the step is kept in the save data."""
    steps = quality_steps(page)
    quality = page.state()["quality"]
    if not steps and not quality["lowest"]:
        page.driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 8})
        try:
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline and not quality_steps(page):
                tap_screen(page, page.state() or {})
                time.sleep(0.2)
        finally:
            page.driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})
        steps = quality_steps(page)
        assert steps, f"no quality step at a slowed processor within {seconds} s: {page.qualities[-1]}"
    for start, level, fps, target in steps:
        assert fps < target, f"the quality stepped down from level {start} at {fps} fps (target {target})"
        print(f"browser test: at {fps} fps (under level {start}'s {target}) the quality stepped down to level {level}")
    state = page.state()
    assert state["savedQuality"] == state["quality"]["level"], f"the save data keeps quality {state['savedQuality']}"


def check_console(page, during):
    page.read_console()
    faults = [entry["message"] for entry in page.console
              if entry["level"] in ("SEVERE", "WARNING") and CONSOLE_FAULT.search(entry["message"])]
    assert not faults, f"the console reported during {during}: {faults[:5]}"


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
    server = start_server(build)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    profile = tempfile.mkdtemp(prefix="racer-chromium-")
    driver = start_browser(profile)
    try:
        page = Page(driver, build)
        began = time.monotonic()
        driver.get(url)
        page.wait("first screen", lambda: playable(page.state()), 180)
        print(f"browser test: a new player's first screen ({screen(page.state())}) after "
              f"{time.monotonic() - began:.1f} s")
        home = play_to_home(page, 360)
        assert home["level"] == HOME_LEVEL, f"the home screen opened at level {home['level']}"
        changes = page.changes()
        assert changes > 0, "no vehicle change recorded in the guided races"
        for race in page.races():
            print(f"browser test: level {race['level']}: {race['result']} in {race['raceSeconds']} s,"
                  f" {race['perfectChanges']} of {race['changes']} changes perfect")
        check_sound(page)
        check_console(page, "the guided races")
        print(f"browser test: touch taps through levels 1 and 2 ({changes} vehicle changes recorded) to the"
              f" home screen of level {home['level']}; sound {page.sound()}; quality level"
              f" {home['quality']['level']} at {home['quality']['frameRate']} fps")

        page.hide_and_store()
        before = page.saved()
        logins = page.logins()
        page.read_console()
        driver.refresh()
        began = time.monotonic()
        state = page.wait("home screen after the reload", lambda: (page.state() or {}).get("home") and page.state(),
                          180)
        print(f"browser test: after the reload, the home screen after {time.monotonic() - began:.1f} s")
        after = page.saved()
        assert state["level"] == HOME_LEVEL, f"the level went from {HOME_LEVEL} to {state['level']}"
        assert page.changes() >= changes, f"the recorded changes went from {changes} to {page.changes()}"
        assert page.logins() == logins + 1, f"the launch count went from {logins} to {page.logins()}"
        lost = [path for path in before if path not in after]
        assert not lost, f"files lost by the reload: {lost}"
        print(f"browser test: {len(after)} saved files, level {state['level']}, {changes} vehicle change(s) and"
              f" the launch count ({logins} -> {page.logins()}) survived the reload")

        check_console(page, "the reload")
        page.touch = False
        fps, state = race_from_home(page, 180)
        check_sound(page)
        check_console(page, "the race from the home screen")
        print(f"browser test: mouse clicks from the home screen into the race, a new vehicle change recorded;"
              f" {fps:.1f} frames per second in the race (the game measures {state['quality']['frameRate']},"
              f" quality level {state['quality']['level']})")
        check_quality(page, 60)
        check_console(page, "the quality check")
        return 0
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
