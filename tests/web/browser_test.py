#!/usr/bin/env python3
"""The web build in headless Chromium: the served page reaches the home screen, mouse clicks at the
buttons' places go into a race, a vehicle change is recorded in the analytics kept in the browser's
storage, and after a reload the stored progress is still there. Keeps a picture of the race.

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


# What the browser does when the page goes out of sight (another tab, the phone's home screen).
HIDE_PAGE = """
Object.defineProperty(document, 'hidden', {value: true, configurable: true});
Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
document.dispatchEvent(new Event('visibilitychange'));
"""


class Page:
    def __init__(self, driver):
        self.driver = driver
        self.canvas = None

    def output(self):
        return self.driver.execute_script("return window.racerOutput || []")

    def state(self):
        text = self.driver.execute_script(
            "try { return Module.ccall('racer_buttons', 'string', [], []); } catch (e) { return null; }")
        return json.loads(text) if text else None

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
        raise AssertionError(f"no {what} within {seconds} s; output: {self.output()[-10:]}")

    def click(self, point):
        """A mouse click at a point in screen pixels from the canvas's bottom-left corner."""
        canvas = self.driver.find_element(By.ID, "canvas")
        size = self.driver.execute_script(
            "const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();"
            "return [c.width, c.height, r.width, r.height];")
        width, height, css_width, css_height = size
        x = point[0] / width * css_width
        y = (height - point[1]) / height * css_height
        ActionChains(self.driver).move_to_element_with_offset(
            canvas, int(x - css_width / 2), int(y - css_height / 2)).click().perform()

    def logins(self):
        """The launches the save has counted, as the game's analytics lines report them."""
        return max((int(n) for line in self.output() for n in LOGINS.findall(line)), default=0)

    def saved(self):
        return self.driver.execute_script(READ_SAVE)

    def changes(self):
        return sum(text.count(CHANGE_EVENT) for path, text in self.saved().items() if "analytics" in path)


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
    service = Service(os.environ.get("CHROMEDRIVER") or shutil.which("chromedriver") or "chromedriver")
    return webdriver.Chrome(service=service, options=options)


def playable(state):
    return state and (state.get("home") or state.get("racing"))


def screen(state):
    return "the home screen" if state.get("home") else "the race"


def play_until_change(page, seconds):
    """Taps what the screen offers (dialogs, the guide, the start area, the vehicle buttons) until a
    vehicle change is recorded."""
    deadline = time.monotonic() + seconds
    vehicle = 0
    fps = None
    while time.monotonic() < deadline:
        state = page.state() or {}
        if state.get("racing") and fps is None:
            first, start = state["frames"], time.monotonic()
            time.sleep(3)
            fps = (page.state()["frames"] - first) / (time.monotonic() - start)
            page.driver.save_screenshot(os.path.join(page.build, "browser-test.png"))
            continue
        if state.get("guide"):
            page.click(state["guide"])
        elif state.get("dialog"):
            page.click(state["dialog"])
        elif state.get("racing") and state.get("vehicles"):
            buttons = [b for b in state["vehicles"] if b["at"]]
            if buttons:
                page.click(buttons[vehicle % len(buttons)]["at"])
                vehicle += 1
        elif state.get("home") and state.get("start"):
            page.click(state["start"])
        time.sleep(0.6)
        if page.changes() > 0:
            return fps
    raise AssertionError(f"no vehicle change recorded within {seconds} s; last state {page.state()}")


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
    server = start_server(build)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    profile = tempfile.mkdtemp(prefix="racer-chromium-")
    driver = start_browser(profile)
    try:
        page = Page(driver)
        page.build = build
        began = time.monotonic()
        driver.get(url)
        # A new player's first level is the guided race, straight after the start-up; later ones
        # start from the home screen.
        page.wait("first screen", lambda: playable(page.state()), 180)
        print(f"browser test: {screen(page.state())} after {time.monotonic() - began:.1f} s")
        fps = play_until_change(page, 240)
        print(f"browser test: a vehicle change recorded; {fps or 0:.1f} frames per second in the race")
        # The player leaves the page as from a phone's browser: it is hidden, the game saves at once
        # and the save goes to the browser's storage.
        saves = driver.execute_script("return Module.racerSaves")
        driver.execute_script(HIDE_PAGE)
        page.wait("stored save", lambda: driver.execute_script(
            "return !Module.racerSyncing && Module.racerSaves > arguments[0]", saves), 30)
        before = page.saved()
        changes = page.changes()
        logins = page.logins()
        driver.refresh()
        began = time.monotonic()
        page.wait("first screen after the reload", lambda: playable(page.state()), 180)
        print(f"browser test: after the reload, {screen(page.state())} after {time.monotonic() - began:.1f} s")
        after = page.saved()
        assert page.changes() >= changes, f"the recorded changes went from {changes} to {page.changes()}"
        assert page.logins() == logins + 1, f"the launch count went from {logins} to {page.logins()}"
        lost = [path for path in before if path not in after]
        assert not lost, f"files lost by the reload: {lost}"
        print(f"browser test: {len(after)} saved files, {changes} vehicle change(s) and the launch count"
              f" ({logins} -> {page.logins()}) survived the reload")
        return 0
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
