"""The web edition in headless Chromium, driven through WebDriver.

The site (ZINE_SITE, as tools/build-web.sh leaves it) is served on
127.0.0.1. Every program is started from a link and from the menu and must
show its first screen (pixels of its canvas, or its text in the page); keys
reach it; a lost game's name survives a reload in the top ten; a print from
the game's viewer lands in the printer panel; the saver draws and its
dialogs are the native ones; the storage confirms, serialises and merges
writes between tabs, says when it is full and takes back only the
programs' files; keys and copying work wherever the focus is; and the
browser's console holds no errors.
"""

import base64
import functools
import subprocess
import http.server
import json
import math
import os
import shutil
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.common.exceptions import JavascriptException, TimeoutException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SITE = os.environ.get("ZINE_SITE", "build-web/site")
CHROMIUM = os.environ.get("ZINE_CHROMIUM", "/usr/bin/chromium")
DRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"
NATIVE_BIN = os.path.abspath(os.environ.get("ZINE_BIN", "build/bin"))  # the native programs, to compare with
SOURCE = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(profile):
    o = Options()
    o.binary_location = CHROMIUM
    for a in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--window-size=1200,900",
              "--autoplay-policy=no-user-gesture-required", "--user-data-dir=" + profile]:
        o.add_argument(a)
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")
    o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(DRIVER), options=o)


# What the page shows of the program on top: the picture's size and how many
# of its pixels are lit and of a few colours, the text screen, the console.
SCREEN_JS = """
const p = zine.running[zine.running.length - 1];
if (!p) return null;
const out = {program: p.program.name, text: p.textScreen.hidden ? '' : p.textScreen.innerText,
             console: p.console.textContent, width: p.width || 0, height: p.height || 0};
if (p.width && !p.canvas.hidden) {
  const d = p.source.getContext('2d').getImageData(0, 0, p.width, p.height).data;
  let lit = 0, magenta = 0, navy = 0;
  for (let i = 0; i < d.length; i += 4) {
    if (d[i] | d[i + 1] | d[i + 2]) lit++;
    if (d[i] === 255 && d[i + 1] === 85 && d[i + 2] === 255) magenta++;
    if (d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 128) navy++;
  }
  out.lit = lit; out.magenta = magenta; out.navy = navy;
  out.crc = Array.from(d.filter((v, i) => i % 97 === 0)).join(',').length + ':' +
            d.reduce((a, v, i) => (a * 31 + v * (i % 13 + 1)) % 1000000007, 7);
}
return out;
"""


# How many dialogs' title bars the picture shows: bands of at least 10 rows
# that each hold a stretch of the caption's navy 180 pixels or more long
# (bridging the title's letters). The saver's curves make none, a selected
# item is narrower, and these dialogs never share rows of their title bars.
TITLE_BARS_JS = """
const p = zine.running[zine.running.length - 1];
if (!p || !p.width || p.canvas.hidden) return 0;
const d = p.source.getContext('2d').getImageData(0, 0, p.width, p.height).data;
let bars = 0, band = 0;
for (let y = 0; y <= p.height; y++) {
  let longest = 0, start = -100, last = -100;
  for (let x = 0; y < p.height && x < p.width; x++) {
    const i = 4 * (y * p.width + x);
    if (d[i] !== 0 || d[i + 1] !== 0 || d[i + 2] !== 128) continue;
    if (x - last > 9) start = x;
    last = x;
    longest = Math.max(longest, last - start + 1);
  }
  if (longest >= 180) { band++; continue; }
  if (band >= 10) bars++;
  band = 0;
}
return bars;
"""

# A file the page keeps in its storage, as text (null when there is none).
STORED_JS = """
const done = arguments[arguments.length - 1];
const req = indexedDB.open('zinewerks', 1);
req.onsuccess = () => {
  const get = req.result.transaction('files').objectStore('files').get(arguments[0]);
  get.onsuccess = () => done(get.result ? new TextDecoder().decode(get.result.data) : null);
  get.onerror = () => done(null);
};
req.onerror = () => done(null);
"""

# What a Download button hands the browser, as text: [file name, contents].
DOWNLOADED_JS = """
const done = arguments[arguments.length - 1];
window.download = (name, blob) => blob.text().then((t) => done([name, t]));
document.getElementById(arguments[0]).click();
"""

# The saver's settings run on a desktop the size of its dialog, on the page
# as in the desktop's window; the native headless shots are taken so too.
SETTINGS_SCREEN = "352x220"

# How many pixels of the program's desktop differ from the PNG at
# arguments[0] (a data URL), or -1 when their sizes differ.
DIFFER_JS = """
const done = arguments[arguments.length - 1];
const img = new Image();
img.onload = () => {
  const p = zine.running[zine.running.length - 1];
  if (!p || p.width !== img.width || p.height !== img.height) { done(-1); return; }
  const c = document.createElement('canvas');
  c.width = img.width; c.height = img.height;
  const g = c.getContext('2d');
  g.drawImage(img, 0, 0);
  const want = g.getImageData(0, 0, c.width, c.height).data;
  const got = p.source.getContext('2d').getImageData(0, 0, p.width, p.height).data;
  let n = 0;
  for (let i = 0; i < want.length; i += 4)
    if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) n++;
  done(n);
};
img.onerror = () => done(-2);
img.src = arguments[0];
"""

# A record of the earlier form for "old", as the earlier writer stored it
# (the same one the native unit tests open).
OLD_RECORD = "$z1$a1b2c3d4e5f60718$77b78beee84f9db28bf472864280cc45a82e03463b7f6e7f06f9b103c362f9ef"


def password_ini(record):
    return f"[ScreenSaver]\r\nPassword={record}\r\n\r\n[ScreenSaver.Whirligram]\r\nPWProtected=1\r\n"


def high_score_table(tenth, tenth_name):
    rows = "".join(f"{100 - 10 * k}\r\n{'ABCDEFGHI'[k]}\r\n" for k in range(9))
    return rows + f"{tenth}\r\n{tenth_name}\r\n"


# A standard gamepad the test holds the buttons of, in place of the browser's.
FAKE_GAMEPAD_JS = """
window.zineTestPad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
  axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => [window.zineTestPad] });
window.dispatchEvent(new Event('gamepadconnected'));
"""


class SiteTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(os.path.join(SITE, "index.html")):
            raise unittest.SkipTest(f"no site in {SITE}")
        cls.server = serve(SITE)
        cls.base = f"http://127.0.0.1:{cls.server.server_address[1]}/"

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()

    def setUp(self):
        self.profile = tempfile.mkdtemp(prefix="zine-web-")
        self.d = browser(self.profile)
        self.d.set_script_timeout(30)

    def tearDown(self):
        try:
            errors = [e for e in self.d.get_log("browser") if e.get("level") == "SEVERE"]
            self.assertEqual(errors, [], "the browser's console has errors")
        finally:
            self.d.quit()
            shutil.rmtree(self.profile, ignore_errors=True)

    # ---- helpers
    def open(self, query=""):
        self.d.get(self.base + "index.html" + query)

    def screen(self):
        return self.d.execute_script(SCREEN_JS)

    def wait_for(self, what, timeout=15, message=""):
        try:
            return WebDriverWait(self.d, timeout, poll_frequency=0.05).until(lambda d: what())
        except TimeoutException:
            self.fail(f"timed out waiting: {message} (screen: {self.brief()})")

    def brief(self):
        try:
            s = self.screen()
        except JavascriptException:
            return "?"
        if not s:
            if not self.menu_shown():
                return "nothing"
            return "the menu, noting: " + self.d.execute_script("return document.getElementById('note').textContent")
        return {k: (v[:300] if isinstance(v, str) else v) for k, v in s.items()}

    def menu_shown(self):
        return self.d.execute_script("return !document.getElementById('menu').hidden")

    def keys(self, *keys, pause=0.15):
        for k in keys:
            ActionChains(self.d).send_keys(k).perform()
            time.sleep(pause)

    def alt(self, letter):
        """Alt held with a letter: a dialog's hot letter."""
        ActionChains(self.d).key_down(Keys.ALT).send_keys(letter).key_up(Keys.ALT).perform()
        time.sleep(0.15)

    def click_screen(self, x, y):
        """Clicks screen pixel x, y of the program's 320x200 picture."""
        canvas = self.d.execute_script("return zine.running[zine.running.length - 1].canvas")
        r, pic = self.d.execute_script(
            "const p = zine.running[zine.running.length - 1]; const r = p.canvas.getBoundingClientRect();"
            "return [[r.width, r.height], p.picture];")
        px = pic["x"] + (x + 0.5) * pic["w"] / 320
        py = pic["y"] + (y + 0.5) * pic["h"] / 200
        ActionChains(self.d).move_to_element_with_offset(canvas, int(px - r[0] / 2), int(py - r[1] / 2)) \
            .click().perform()

    def stage_size(self, width, height):
        """Sizes the window so the programs' stage is width x height."""
        for _ in range(3):
            got = self.d.execute_script("const r = document.getElementById('screens').getBoundingClientRect();"
                                        "return [r.width, r.height]")
            if abs(got[0] - width) < 1 and abs(got[1] - height) < 1:
                return
            size = self.d.get_window_size()
            self.d.set_window_size(size["width"] + width - got[0], size["height"] + height - got[1])
        self.fail(f"the stage is {got}, not {width}x{height}")

    # ---- a phone: its screen and touches, through DevTools
    def phone(self, width=390, height=844):
        self.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})
        self.d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def touch(self, kind, x=0, y=0):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y}]
        self.d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, x, y, hold=0.0):
        self.touch("touchStart", x, y)
        time.sleep(hold)
        self.touch("touchEnd")

    def swipe(self, x, y0, y1):
        self.touch("touchStart", x, y0)
        for k in range(1, 6):
            self.touch("touchMove", x, y0 + (y1 - y0) * k / 5)
            time.sleep(0.02)
        self.touch("touchEnd")

    def tap_element(self, css, hold=0.0):
        r = self.d.execute_script("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                                  "return [r.left + r.width / 2, r.top + r.height / 2];", css)
        self.tap(r[0], r[1], hold)

    def tap_key(self, key, hold=0.0, pause=0.3):
        """Taps the on-screen key that gives DOM key `key`."""
        self.tap_element(f"#keypad .pad-key[data-key='{key}']", hold)
        time.sleep(pause)

    def screen_point(self, x, y):
        """Where screen pixel x, y of the program's 320x200 picture is on the page."""
        r, pic = self.d.execute_script(
            "const p = zine.running[zine.running.length - 1]; const r = p.canvas.getBoundingClientRect();"
            "return [[r.left, r.top], p.picture];")
        return r[0] + pic["x"] + (x + 0.5) * pic["w"] / 320, r[1] + pic["y"] + (y + 0.5) * pic["h"] / 200

    def title_bars(self):
        return self.d.execute_script(TITLE_BARS_JS)

    def pad_press(self, button, hold=0.15):
        """Presses button `button` (its place in the standard layout) of the fake pad."""
        self.d.execute_script(f"zineTestPad.buttons[{button}].pressed = true")
        time.sleep(hold)
        self.d.execute_script(f"zineTestPad.buttons[{button}].pressed = false")
        time.sleep(0.3)

    def restore(self, folder, name, text):
        """Lays a file into the page's storage through Restore, as a user would."""
        return self.restore_entries([{"folder": folder, "name": name,
                                      "data": base64.b64encode(text.encode()).decode()}])

    def restore_entries(self, entries, raw=None):
        """Restores a file of saved files holding `entries` (or the text
        `raw`); answers the page's note on it."""
        path = os.path.join(self.profile, "files.json")
        with open(path, "w") as f:
            f.write(raw if raw is not None else json.dumps({"zinewerks": 1, "files": entries}))
        self.d.execute_script("document.getElementById('note').textContent = ''")
        self.d.find_element(By.ID, "restore-pick").send_keys(path)
        return self.wait_for(lambda: (t := self.d.find_element(By.ID, "note").text) and
                             ("restored" in t or "saved files" in t) and t, message="the restore")

    def stored(self, key):
        """A file the page keeps in its storage, as text (None when there is none)."""
        self.d.execute_async_script("zine.settled().then(arguments[0])")
        return self.d.execute_async_script(STORED_JS, key)

    def origin(self):
        return self.base.rstrip("/")

    def native_shot(self, script_lines, shots, windir):
        """Runs the native saver's settings headless with a script; answers
        the PNG files it wrote, as data URLs."""
        native = os.path.join(NATIVE_BIN, "whirl")
        if not os.path.exists(native):
            self.skipTest("the native whirl is not built")
        script = os.path.join(windir, "script")
        with open(script, "w") as f:
            f.write("\n".join(script_lines) + "\n")
        subprocess.run([native, "/c"], capture_output=True, timeout=60, check=True, cwd=windir,
                       env={**os.environ, "ZINE_FRONTEND": "headless", "ZINE_SCRIPT": script,
                            "ZINE_WINDIR": windir, "ZINE_SCREEN": SETTINGS_SCREEN})
        out = []
        for name in shots:
            with open(os.path.join(windir, name), "rb") as f:
                out.append("data:image/png;base64," + base64.b64encode(f.read()).decode())
        return out

    def pixels_unlike(self, png_url):
        """How many pixels of the page's desktop differ from a PNG's."""
        return self.d.execute_async_script(DIFFER_JS, png_url)

    def start_settings(self):
        self.open("?run=whirl&args=/c")
        self.wait_for(lambda: self.title_bars() == 1, timeout=40, message="the settings dialog")

    def settings_in_two_tabs(self):
        """Opens the saver's settings in this tab and in a new one, then sets
        a password in the first, which is left current; returns both tabs."""
        first = self.d.current_window_handle
        self.start_settings()
        self.d.switch_to.new_window("tab")
        second = self.d.current_window_handle
        self.start_settings()
        self.d.switch_to.window(first)
        self.set_password("zine")
        self.wait_for(lambda: self.title_bars() == 1, message="the settings after Change Password")
        return first, second

    def set_password(self, password):
        """In the saver's settings: Password Protected, Set Password..., the
        new password twice."""
        self.alt("p")
        self.alt("s")
        self.wait_for(lambda: self.title_bars() == 2, message="the Change Password dialog")
        self.keys(*password, Keys.TAB, *password, pause=0.05)
        self.keys(Keys.ENTER)

    def start_protected_saver(self):
        """Starts the saver and presses a key: the password prompt comes up."""
        self.open("?run=whirl")
        self.wait_for(lambda: (s := self.screen()) and s["program"] == "whirl" and s.get("lit", 0) > 300,
                      timeout=20, message="curves on the screen")
        self.assertEqual(self.title_bars(), 0, "a dialog over the curves before any key")
        ActionChains(self.d).send_keys("a").perform()
        self.wait_for(lambda: self.title_bars() == 1, message="the password prompt")
        self.assertFalse(self.menu_shown(), "the saver ended on a key with a password set")

    def leave_held_console(self, text, code):
        """The console of a program that has ended stays on the screen with
        `text` and its exit status until Enter leaves it for the menu."""
        self.wait_for(lambda: self.d.execute_script("return zine.consoleHeld()"), message="the console kept")
        held = self.d.find_element(By.CSS_SELECTOR, ".program.held")
        self.assertIn(text, held.find_element(By.CLASS_NAME, "console").text)
        self.assertIn(f"exit status {code}", held.find_element(By.CLASS_NAME, "held-bar").text)
        time.sleep(1)
        self.assertFalse(self.menu_shown(), "the console went by itself")
        self.keys(Keys.ENTER)
        self.wait_for(self.menu_shown, message="the menu after the kept console")

    def first_screen(self, name, screen):
        """Whether `screen` is the first screen of program `name`."""
        if not screen or screen["program"] != name:
            return False
        if name == "pyrocat":  # the title box: magenta on black
            return screen.get("lit", 0) > 5000 and screen.get("magenta", 0) > 5000
        if name == "whirlhlp":
            return "Zinewerks" in screen["text"] and "Whirligram" in screen["text"] and "More" in screen["text"]
        if name == "lenshelp":
            return "Zinewerks" in screen["text"] and "RamLens" in screen["text"]
        if name == "lens":
            return "Report generated by RAM LENS" in screen["console"]
        return False

    # ---- the tests
    def test_menu_lists_the_five_programs_with_a_line_each(self):
        self.open()
        items = self.d.find_elements(By.CSS_SELECTOR, "#programs li")
        self.assertEqual([i.get_attribute("data-program") for i in items],
                         ["pyrocat", "whirlhlp", "lenshelp", "lens", "whirl"])
        for i in items:
            self.assertGreater(len(i.find_element(By.TAG_NAME, "p").text), 20)

    def test_each_program_from_a_link_shows_its_first_screen_and_takes_keys(self):
        for name in ["pyrocat", "whirlhlp", "lenshelp", "lens"]:
            with self.subTest(name):
                self.open(f"?run={name}")
                first = self.wait_for(lambda: self.first_screen(name, self.screen()) and self.screen(),
                                      message=f"{name}'s first screen")
                if name == "pyrocat":
                    # On a wide, low stage: the largest whole multiple of 320x240 that fits, centred.
                    self.stage_size(900, 450)
                    picture = self.wait_for(lambda: (p := self.d.execute_script(
                        "return zine.running[0].picture")) and p["w"] == 320 and p, message="the picture at 1x")
                    self.assertEqual((picture["w"], picture["h"]), (320, 240))
                    self.assertAlmostEqual(picture["x"], 290, delta=1)
                    self.assertAlmostEqual(picture["y"], 105, delta=1)
                    canvas = self.d.execute_script(
                        "const r = zine.running[0].canvas.getBoundingClientRect(); return [r.width, r.height]")
                    self.assertAlmostEqual(canvas[0], 900, delta=1)
                    self.assertAlmostEqual(canvas[1], 450, delta=1)
                    self.keys(Keys.SPACE)  # past the title box to the game's screen
                    self.wait_for(lambda: self.screen()["magenta"] != first["magenta"], message="the game's screen")
                elif name == "whirlhlp":
                    self.keys(Keys.PAGE_DOWN)
                    self.wait_for(lambda: self.screen()["text"] != first["text"], message="the next page")
                elif name == "lenshelp":  # past the note before the help
                    self.keys(Keys.SPACE)
                    self.wait_for(lambda: self.screen()["text"] != first["text"], message="the help's first page")
                else:  # lens pauses its report; a key goes on until it ends
                    self.wait_for(lambda: "Press a key to continue" in self.screen()["console"],
                                  message="the report's pause")
                    for _ in range(20):
                        if self.d.execute_script("return zine.lastRun()"):
                            break
                        self.keys(Keys.SPACE, pause=0.3)
                    self.assertEqual(self.d.execute_script("return zine.lastRun()"), {"name": "lens", "code": 0})
                    self.leave_held_console("FREE EXTENDED (XMS) MEMORY", 0)

    def test_help_screens_are_the_headless_front_ends_text(self):
        # The same first screen as the headless front end's text dump of it.
        for name in ["whirlhlp", "lenshelp"]:
            with self.subTest(name):
                native = os.path.join(NATIVE_BIN, name)
                if not os.path.exists(native):
                    self.skipTest(f"the native {name} is not built")
                with tempfile.TemporaryDirectory() as tmp:
                    script, shot = os.path.join(tmp, "script"), os.path.join(tmp, "shot.txt")
                    with open(script, "w") as f:
                        f.write(f"wait 300\nshot {shot}\n")
                    subprocess.run([native], cwd=NATIVE_BIN, capture_output=True, timeout=30,
                                   env={**os.environ, "ZINE_FRONTEND": "headless", "ZINE_SCRIPT": script})
                    with open(shot, encoding="utf-8") as f:
                        want = [line.rstrip() for line in f.read().splitlines()]
                self.open(f"?run={name}")
                self.wait_for(lambda: self.first_screen(name, self.screen()), message=f"{name}'s first screen")
                got = [line.rstrip() for line in self.screen()["text"].replace("\u00a0", " ").splitlines()]
                self.assertEqual(got, want)

    def test_a_print_from_the_help_lands_in_the_printer_panel(self):
        self.open("?run=whirlhlp")
        self.wait_for(lambda: self.first_screen("whirlhlp", self.screen()), message="the help's first screen")
        # The frame's block characters: each row as tall as their glyphs, a
        # whole number of pixels, one row straight after the other (no seams).
        rows = self.d.execute_script("""
            const p = zine.running[0], probe = document.createElement('span');
            probe.textContent = '\u2588';
            p.rowElements[0].appendChild(probe);
            const glyph = probe.getBoundingClientRect().height;
            probe.remove();
            return [glyph, p.rowElements.map(r => r.getBoundingClientRect()).map(r => [r.top, r.height])];""")
        glyph, tops = rows
        for (top, height), (next_top, _) in zip(tops, tops[1:]):
            self.assertEqual(height, round(height), f"a row {height} px high")
            self.assertAlmostEqual(next_top, top + height, delta=0.01)
            self.assertLessEqual(abs(glyph - height), 1, f"block glyphs {glyph} px high in rows of {height} px")
        self.keys(Keys.F5)
        self.wait_for(lambda: "Get printer ready" in self.screen()["text"], message="the printer question")
        self.keys(Keys.SPACE)
        self.wait_for(lambda: "Whirligram is a screen saver" in self.d.find_element(By.ID, "printout").text,
                      message="the help text in the printer panel")
        # The page as printed: as many lines on the screen as in the text (none
        # wrapped), the panel scrolling sideways to show them.
        lines, height, line, sideways = self.d.execute_script("""
            const page = document.querySelector('#printout .page'), cs = getComputedStyle(page);
            const out = document.getElementById('printout');
            return [page.textContent.replace(/\\n$/, '').split('\\n').length,
                    page.clientHeight - parseFloat(cs.paddingTop) - parseFloat(cs.paddingBottom),
                    parseFloat(cs.lineHeight), out.scrollWidth > out.clientWidth];""")
        self.assertAlmostEqual(height / line, lines, delta=0.6, msg="printout lines wrap")
        self.assertTrue(sideways, "the printout's 80 columns do not scroll sideways")
        # Printed again: each form feed ends a page of the panel, and the text file keeps them.
        feeds = lambda: self.d.execute_script("return zine.printerText()").count("\f")
        self.wait_for(lambda: feeds() == 1, message="the form feed at the end of the print")
        self.keys(Keys.F5)
        self.wait_for(lambda: "Get printer ready" in self.screen()["text"], message="the printer question again")
        self.keys(Keys.SPACE)
        self.wait_for(lambda: feeds() == 2, message="the form feed at the end of the second print")
        # Read in one go: the panel draws its pages anew as they come.
        page_texts = lambda: self.d.execute_script(
            "return Array.from(document.querySelectorAll('#printout .page'), (p) => p.innerText)")
        self.wait_for(lambda: (t := page_texts()) and len(t) == 2 and t[0] == t[1],
                      message="two printed pages alike")
        name, text = self.d.execute_async_script(DOWNLOADED_JS, "printer-download")
        self.assertEqual(name, "printout.txt")
        self.assertEqual(text.count("\f"), 2)

    def test_a_link_hands_over_the_switches(self):
        # /C forces CGA graphics: the title box comes out in CGA's colours.
        self.open("?run=pyrocat&args=/C")
        cga = self.wait_for(lambda: (s := self.screen()) and s.get("lit", 0) > 5000 and s, message="the CGA title")
        self.open("?run=pyrocat&args=/E")
        ega = self.wait_for(lambda: (s := self.screen()) and s.get("lit", 0) > 5000 and s, message="the EGA title")
        self.assertNotEqual(cga["crc"], ega["crc"], "the /C and /E title screens are the same")

    def test_the_mouse_reaches_the_game(self):
        self.open("?run=pyrocat")
        title = self.wait_for(lambda: self.first_screen("pyrocat", self.screen()) and self.screen(),
                              message="the title")
        self.click_screen(160, 143)  # Continue on the title
        game = self.wait_for(lambda: (s := self.screen())["crc"] != title["crc"] and s, message="the game's screen")
        time.sleep(0.3)
        self.click_screen(40, 100)  # F4 Play
        self.wait_for(lambda: self.screen()["crc"] != game["crc"], message="the start box")

    def test_an_instant_click_or_a_tap_presses_continue(self):
        # Move, press and release in one go, while the game is busy (just
        # after the pointer moved): each must reach it.
        def instant_click(x, y):
            self.d.execute_async_script(
                "const [x, y, done] = arguments, c = zine.running[0].canvas;"
                "const send = (type, x) => c.dispatchEvent(new MouseEvent(type, {clientX: x, clientY: y, bubbles: true}));"
                "send('mousemove', x - 40);"
                "setTimeout(() => { for (const t of ['mousemove', 'mousedown', 'mouseup']) send(t, x); done(); }, 60);",
                x, y)

        def tap(x, y):
            self.d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
            self.tap(x, y)

        for what, press in [("an instant move and click", instant_click), ("a tap", tap)]:
            with self.subTest(what):
                self.open("?run=pyrocat")
                title = self.wait_for(lambda: self.first_screen("pyrocat", self.screen()) and self.screen(),
                                      message="the title")
                time.sleep(0.5)
                for _ in range(3):  # 3 of 3
                    press(*self.screen_point(160, 143))
                    # The game's screen: the backdrop lit all over, not the title box alone.
                    self.wait_for(lambda: self.screen()["lit"] > 1.5 * title["lit"], timeout=5, message=f"{what} on Continue")
                    self.keys(Keys.ESCAPE, pause=0.6)  # Quit? No: back to the game, and on to the title again
                    self.open("?run=pyrocat")
                    title = self.wait_for(lambda: self.first_screen("pyrocat", self.screen()) and self.screen(),
                                          message="the title")
                    time.sleep(0.5)

    def test_every_screen_fits_the_space_it_has(self):
        cases = [  # what, window size, link, what to do first
            ("the game on a 900x450 stage", (900, 450), "?run=pyrocat", None),
            ("the saver's settings on a small phone", (320, 568), "?run=whirl&args=/c", None),
            ("the help's 80 columns on a phone", (390, 844), "?run=whirlhlp", None),
            ("the help's 80 columns beside the Printer panel", (1000, 700), "?run=whirlhlp", "print"),
        ]
        fits = """
            const p = zine.running[zine.running.length - 1], box = p.box.getBoundingClientRect();
            const el = p.textScreen.hidden ? p.canvas : p.textScreen, r = el.getBoundingClientRect();
            const pic = p.picture ? {x: r.left + p.picture.x, y: r.top + p.picture.y, w: p.picture.w, h: p.picture.h}
                                  : {x: r.left, y: r.top, w: el.scrollWidth, h: el.scrollHeight};
            return {box: [box.left, box.top, box.width, box.height], pic: [pic.x, pic.y, pic.w, pic.h],
                    smooth: p.canvas.classList.contains('smooth')};
        """
        for what, (w, h), link, first in cases:
            with self.subTest(what):
                self.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                       {"width": w, "height": h, "deviceScaleFactor": 1, "mobile": w < 600})
                self.open(link)
                self.wait_for(lambda: (s := self.screen()) and (s["width"] or s["text"]), message=what)
                if "900x450" in what:  # the stage itself 900x450: the window taller by the page's bar
                    bar = h - self.d.execute_script("return zine.running[0].box.getBoundingClientRect().height")
                    self.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                           {"width": w, "height": math.ceil(h + bar), "deviceScaleFactor": 1, "mobile": False})
                if first == "print":  # the Printer panel comes up beside the help
                    self.keys(Keys.ENTER, pause=0.3)
                    self.keys(Keys.F5)
                    self.wait_for(lambda: "Get printer ready" in self.screen()["text"], message="the printer question")
                    self.keys(Keys.SPACE)
                    self.wait_for(lambda: self.d.find_element(By.ID, "printer").is_displayed(), message="the panel")
                time.sleep(0.5)
                f = self.d.execute_script(fits)
                bx, by, bw, bh = f["box"]
                x, y, pw, ph = f["pic"]
                self.assertTrue(bx - 0.5 <= x and y >= by - 0.5 and x + pw <= bx + bw + 0.5 and y + ph <= by + bh + 0.5,
                                f"{what}: the screen {f['pic']} is cut off by its space {f['box']}")
                if "900x450" in what:
                    self.assertEqual(bw, 900)
                    self.assertAlmostEqual(bh, 450, delta=1)
                    n = min(int(bw // 320), int(bh // 240))
                    self.assertEqual((pw, ph), (320 * n, 240 * n))
                if "saver" in what:  # the dialog's 352 pixels on a screen 320 wide
                    self.assertLess(pw, 352)
                    self.assertTrue(f["smooth"], "a desktop scaled below 1x is not smoothed")
                if "80 columns" in what:  # the text as large as the space allows
                    self.assertGreater(max(pw / bw, ph / bh), 0.9, f"{what}: the text is smaller than its space")

    def test_full_screen_shows_the_program_alone_and_says_how_to_leave(self):
        self.open("?run=pyrocat")
        self.wait_for(lambda: self.first_screen("pyrocat", self.screen()), message="the title")
        button = self.d.find_element(By.ID, "stage-full")
        self.assertEqual(button.text, "Full screen")
        button.click()
        self.wait_for(lambda: self.d.execute_script("return !!document.fullscreenElement"), message="full screen")
        self.assertFalse(self.d.find_element(By.ID, "stage-bar").is_displayed(), "the page's bar in full screen")
        self.assertIn("Esc", self.d.find_element(By.ID, "full-hint").text)
        self.assertEqual(button.get_attribute("textContent"), "Leave full screen")
        self.d.execute_script("document.exitFullscreen()")
        self.wait_for(lambda: button.text == "Full screen", message="the label after leaving full screen")
        self.assertFalse(self.d.find_element(By.ID, "full-hint").is_displayed())

    def test_the_speaker_plays(self):
        # The pause box sweeps the speaker down and leaves it off.
        self.open("?run=pyrocat")
        self.wait_for(lambda: self.first_screen("pyrocat", self.screen()), message="the title")
        self.keys(Keys.SPACE, pause=0.5)
        self.keys(Keys.F4, pause=1.0)
        self.keys(Keys.ENTER, pause=0.5)
        before = self.d.execute_script("return zine.tonesPlayed()")

        # On a busy machine the level may not be in play yet when the first
        # click comes: click Pause again until the box sounds.
        def paused_with_sound():
            if self.d.execute_script("return zine.tonesPlayed()") > before:
                return True
            self.click_screen(40, 175)  # Pause
            time.sleep(0.5)
            return self.d.execute_script("return zine.tonesPlayed()") > before

        self.wait_for(paused_with_sound, timeout=20, message="the pause box made no sound")
        time.sleep(1)
        self.assertEqual(self.d.execute_script("return Speaker.hz"), 0, "the speaker stayed on")

    def test_a_gamepad_plays_the_game(self):
        # A pad faked in the page, read as the browser's own would be: its
        # buttons go the way the keyboard's keys go.
        self.open("?run=pyrocat")
        self.wait_for(lambda: self.first_screen("pyrocat", self.screen()), message="the title")
        self.d.execute_script(FAKE_GAMEPAD_JS)
        press = self.pad_press
        title = self.screen()
        press(2)  # X: Space, past the title
        game = self.wait_for(lambda: (s := self.screen())["crc"] != title["crc"] and s, message="the game's screen")
        press(4, hold=0.3)  # the left shoulder: F4, a game
        self.wait_for(lambda: self.screen()["crc"] != game["crc"], message="the start box")
        press(5)  # the right shoulder: Enter, the level begins
        time.sleep(0.5)
        before = self.d.execute_script("return zine.tonesPlayed()")

        # Start pauses: the pause box sweeps the speaker (pressed again while
        # a busy machine has the level not yet in play).
        def paused_with_sound():
            if self.d.execute_script("return zine.tonesPlayed()") > before:
                return True
            press(9)
            time.sleep(0.4)
            return self.d.execute_script("return zine.tonesPlayed()") > before

        self.wait_for(paused_with_sound, timeout=20, message="Start on the pad did not pause")
        paused = self.screen()
        time.sleep(0.6)
        self.assertEqual(self.screen()["crc"], paused["crc"], "the game went on under the pause box")
        press(9)  # Start again resumes
        self.wait_for(lambda: self.screen()["crc"] != paused["crc"], message="the game going on after Start")
        press(8)  # Back: Esc, "Quit?"
        press(3)  # Y: yes
        self.wait_for(self.menu_shown, message="the menu after quitting with the pad")

    def test_a_gamepad_pages_the_help_and_leaves_it(self):
        self.open("?run=whirlhlp")
        first = self.wait_for(lambda: self.first_screen("whirlhlp", s := self.screen()) and s,
                              message="the first screen")
        self.d.execute_script(FAKE_GAMEPAD_JS)
        self.pad_press(5)  # the right shoulder: Enter, a page on, to the note's end
        end = self.wait_for(lambda: (s := self.screen())["text"] != first["text"] and s, message="the note's end")
        self.pad_press(5)  # and on to the help text
        page = self.wait_for(lambda: (s := self.screen())["text"] != end["text"] and s, message="the help text")
        self.pad_press(13)  # d-pad down: a line on
        lined = self.wait_for(lambda: (s := self.screen())["text"] != page["text"] and s, message="a line on")
        self.pad_press(12)  # d-pad up: back
        self.wait_for(lambda: self.screen()["text"] == page["text"], message="the line back")
        self.assertNotEqual(lined["text"], page["text"])
        self.pad_press(8)  # Back: Esc leaves
        self.wait_for(self.menu_shown, message="the menu after the help")

    def test_shell_mouse_off_reaches_the_game(self):
        # Without the mouse the title box has no Continue button to click.
        titles = {}
        for mouse in [True, False]:
            self.open()
            if self.d.find_element(By.ID, "mouse").is_selected() != mouse:
                self.d.find_element(By.ID, "mouse").click()
            self.d.find_element(By.CSS_SELECTOR, "li[data-program=pyrocat] .start").click()
            titles[mouse] = self.wait_for(lambda: self.first_screen("pyrocat", self.screen()) and self.screen(),
                                          message="the title")["crc"]
        self.assertNotEqual(titles[True], titles[False], "the shell's mouse-off flag did not reach the game")

    def test_shell_settings_reach_the_programs_through_the_record(self):
        # The display kind set on the menu: the help comes up monochrome and
        # the game in CGA, as with their own switches.
        self.open("?run=pyrocat&args=/C")
        cga = self.wait_for(lambda: (s := self.screen()) and s.get("lit", 0) > 5000 and s,
                            message="the game's title with /C")
        self.open()
        self.assertTrue(self.d.find_element(By.ID, "sound").is_selected(), "sound off on a first visit")
        self.d.execute_script("document.getElementById('display').value = '2';"
                              "document.getElementById('display').dispatchEvent(new Event('change'))")
        self.d.find_element(By.CSS_SELECTOR, "li[data-program=pyrocat] .start").click()
        shell = self.wait_for(lambda: (s := self.screen()) and s.get("lit", 0) > 5000 and s,
                              message="the game's title from the shell")
        handed = self.d.execute_script("return Array.from(zine.running[0].module.FS.readFile('/zine/shell.rec'))")
        self.assertFalse(handed[8 + 6] & 0x02, "the record handed to the game says the sound is off")
        self.assertEqual(shell["crc"], cga["crc"], "the shell's CGA setting did not reach the game")
        self.keys(Keys.SPACE, pause=0.5)
        self.keys(Keys.ESCAPE, pause=0.5)
        self.keys("y")
        self.wait_for(self.menu_shown, message="the menu")
        self.d.execute_script("document.getElementById('display').value = '1';"
                              "document.getElementById('display').dispatchEvent(new Event('change'))")
        self.d.find_element(By.CSS_SELECTOR, "li[data-program=whirlhlp] .start").click()
        self.wait_for(lambda: self.first_screen("whirlhlp", self.screen()), message="the help from the shell")
        # The monochrome scheme: black, greys and white only.
        looks = set(self.d.execute_script(
            "return Array.from(zine.running[0].textScreen.querySelectorAll('span')).map(s => s.className)"))
        colours = {c for look in looks for c in look.split() if c[0] in "fb"}
        self.assertLessEqual(colours, {"f0", "f7", "f8", "fF", "b0", "b7"}, "the help is not monochrome")

    def test_lens_reports_on_a_picked_image_as_the_native_program_does(self):
        image = os.path.join(SOURCE, "memreport", "tests", "fixtures", "dosbox-plain.img")
        native = os.path.join(NATIVE_BIN, "lens")
        if not os.path.exists(native):
            self.skipTest("the native lens is not built")
        want = subprocess.run([native, "/NOPAUSE"], env={**os.environ, "LENS_IMAGE": image, "ZINE_FRONTEND": ""},
                              capture_output=True, text=True, check=True).stdout
        self.open()
        self.d.find_element(By.CSS_SELECTOR, "li[data-program=lens] .args").send_keys("/NOPAUSE")
        self.d.find_element(By.CSS_SELECTOR, "li[data-program=lens] .image").send_keys(image)
        # The menu stays up until the program has loaded: wait for its end.
        self.wait_for(lambda: self.d.execute_script("return zine.lastRun()"), message="the end of the report")
        self.leave_held_console("STANDARD EXTENDED MEMORY", 0)
        got = self.d.execute_script("return document.querySelector('#screens') && zine.lastConsole()")
        drop_date = lambda t: [l for l in t.splitlines() if not l.startswith("Report generated by")]
        self.assertEqual(drop_date(got), drop_date(want))

    def test_output_left_at_a_programs_end_stays_on_screen_until_dismissed(self):
        bad_image = os.path.join(self.profile, "BAD.IMG")
        with open(bad_image, "wb") as f:
            f.write(b"not a machine image, just some bytes" * 4)
        cases = [  # what, how it is started, what the console keeps, exit status
            ("a report without pauses", lambda: self.open("?run=lens&args=/NOPAUSE"), "FREE EXTENDED (XMS) MEMORY", 0),
            ("a bad machine image",
             lambda: self.d.find_element(By.CSS_SELECTOR, "li[data-program=lens] .image").send_keys(bad_image),
             "not a machine image", 1),
            ("the game on a bad top ten",
             lambda: (self.restore("pyrocat", "PYROCAT.HGH", "100\r\nA\r\nxx\r\nB\r\n"), self.open("?run=pyrocat")),
             "Runtime error 106", 106),
        ]
        for what, start, text, code in cases:
            with self.subTest(what):
                self.open()
                start()
                self.wait_for(lambda: self.d.execute_script("return zine.lastRun()"), message=f"the end of {what}")
                self.leave_held_console(text, code)
                # Left once, it does not come back.
                self.assertFalse(self.d.execute_script("return zine.consoleHeld()"))

    def test_a_phone_plays_with_taps_and_the_keys_on_the_screen(self):
        self.phone()
        self.open()
        menu, page, width = self.d.execute_script(
            "return [document.getElementById('menu').getBoundingClientRect().width,"
            " document.documentElement.scrollWidth, innerWidth]")
        self.assertEqual((menu, page), (width, width), "the menu is not full width, or the page scrolls sideways")
        self.restore("pyrocat", "PYROCAT.HGH", high_score_table(-1, "J"))
        self.tap_element("li[data-program=pyrocat] .start")
        title = self.wait_for(lambda: self.first_screen("pyrocat", self.screen()) and self.screen(), message="the title")
        # The keys: a thumb's size, all on the screen, none over the picture.
        keys, picture_bottom = self.d.execute_script(
            "const p = zine.running[0], c = p.canvas.getBoundingClientRect();"
            "return [Array.from(document.querySelectorAll('#keypad .pad-key')).map(b => {"
            "  const r = b.getBoundingClientRect(); return [b.dataset.key, r.width, r.height, r.top, r.bottom]; }),"
            " c.top + p.picture.y + p.picture.h];")
        self.assertEqual({k[0] for k in keys} >= {"ArrowLeft", "ArrowRight", "ArrowDown", "Home", "ArrowUp", " ", "Tab",
                                                  "F1", "F2", "F4", "F6", "F9", "Escape"}, True, keys)
        for key, w, h, top, bottom in keys:
            self.assertGreaterEqual(min(w, h), 44, f"key {key!r} is smaller than a thumb")
            self.assertGreaterEqual(top, picture_bottom, f"key {key!r} covers the picture")
            self.assertLessEqual(bottom, 844, f"key {key!r} is off the screen")
        self.tap(*self.screen_point(160, 143))  # Continue on the title
        game = self.wait_for(lambda: (s := self.screen())["lit"] > 1.5 * title["lit"] and s, message="the game after the tap")
        self.tap_key("F4", pause=1.0)
        self.wait_for(lambda: self.screen()["crc"] != game["crc"], message="the start box")
        self.tap_key("Enter", pause=0.8)
        # A held key repeats.
        before = self.d.execute_script("return zine.padPresses()")
        self.tap_key("ArrowLeft", hold=1.2)
        self.assertGreater(self.d.execute_script("return zine.padPresses()") - before, 5, "a held key did not repeat")
        self.assertFalse(self.d.execute_script("return zine.unsavedWork()"))
        for _ in range(45):  # drop pieces until the chimney is blocked
            self.tap_key(" ", pause=0.7)
        # The name, typed on the device's keyboard (text comes without keys).
        self.tap_key("Home", pause=0.1)
        self.tap_key("type", pause=0.2)
        self.assertEqual(self.d.execute_script("return document.activeElement.id"), "type-line")
        self.d.execute_cdp_cmd("Input.insertText", {"text": "Tester"})
        time.sleep(0.5)
        self.tap_key("Enter", pause=0.8)
        self.assertTrue(self.d.execute_script("return zine.unsavedWork()"), "no top ten waiting to be written")
        warned = self.d.execute_script(
            "const e = new Event('beforeunload', {cancelable: true}); window.dispatchEvent(e); return e.defaultPrevented")
        self.assertTrue(warned, "closing the tab on an unsaved top ten gives no warning")
        for letter in "cn":  # Continue under the top ten; Try again? No
            self.d.execute_cdp_cmd("Input.insertText", {"text": letter})
            time.sleep(0.6)
        self.wait_for(self.menu_shown, message="the menu after the game")
        self.assertFalse(self.d.execute_script("return zine.unsavedWork()"))
        self.d.execute_async_script("zine.settled().then(arguments[0])")
        self.assertIn("\r\nTester         \r\n", self.d.execute_async_script(STORED_JS, "pyrocat/PYROCAT.HGH"))

        # The help viewer, paged by swipes.
        self.open("?run=whirlhlp")
        self.wait_for(lambda: self.first_screen("whirlhlp", self.screen()), message="the help's first screen")
        def past_the_note():
            t = self.screen()["text"]
            if "NOTE BEFORE" not in t and "go on to the full help" not in t:
                return t
            self.tap_key("Enter", pause=0.5)
            return None
        first = self.wait_for(past_the_note, message="the help's first page")
        self.swipe(200, 500, 250)  # up: the next page
        second = self.wait_for(lambda: (t := self.screen()["text"]) != first and t, message="the page after a swipe up")
        self.swipe(200, 250, 500)  # down: the page before
        self.wait_for(lambda: self.screen()["text"] == first, message="the page before after a swipe down")
        self.assertNotEqual(first, second)

    def test_a_second_visit_with_no_network_starts_every_program(self):
        # A site of its own, on a server that is stopped after the first visit.
        copy = os.path.join(self.profile, "site")
        shutil.copytree(SITE, copy)
        server = serve(copy)
        base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
        try:
            self.d.get(base)
            self.wait_for(lambda: self.d.execute_script("return Offline.ready"), timeout=30,
                          message="the site in the cache")
            manifest = self.d.execute_cdp_cmd("Page.getAppManifest", {})
            self.assertEqual(manifest.get("errors"), [], manifest)
            self.assertIn('"standalone"', manifest.get("data", ""))
            installable = self.d.execute_cdp_cmd("Page.getInstallabilityErrors", {})
            self.assertEqual(installable.get("installabilityErrors"), [], installable)
        finally:
            server.shutdown()
            server.server_close()
        self.d.execute_cdp_cmd("Network.enable", {})
        self.d.execute_cdp_cmd("Network.emulateNetworkConditions",
                               {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        for name in ["pyrocat", "whirlhlp", "lenshelp", "lens", "whirl"]:
            with self.subTest(name):
                self.d.get(base + f"?run={name}")
                if name == "whirl":
                    self.wait_for(lambda: (s := self.screen()) and s["program"] == "whirl" and s.get("lit", 0) > 300,
                                  timeout=20, message="the saver's curves offline")
                else:
                    self.wait_for(lambda: self.first_screen(name, self.screen()), message=f"{name} offline")

    def test_a_new_build_of_the_site_replaces_the_cache_whole(self):
        copy = os.path.join(self.profile, "site")
        shutil.copytree(SITE, copy)
        server = serve(copy)
        base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
        caches = "const done = arguments[0]; caches.keys().then(done)"
        try:
            self.d.get(base)
            self.wait_for(lambda: self.d.execute_script("return Offline.ready"), timeout=30, message="the first cache")
            old = self.d.execute_async_script(caches)
            self.assertEqual(len(old), 1, old)
            # The next build: another page and so another worker and cache name.
            with open(os.path.join(copy, "index.html")) as f:
                page = f.read()
            with open(os.path.join(copy, "index.html"), "w") as f:
                f.write(page.replace("<h1>Zinewerks</h1>", "<h1>Zinewerks</h1><p id='next-build'>next</p>"))
            with open(os.path.join(copy, "sw.js")) as f:
                worker = f.read()
            with open(os.path.join(copy, "sw.js"), "w") as f:
                f.write(worker.replace(old[0], "zinewerks-nextbuild"))
            self.d.get(base)  # the old build, whole, while the new one comes in; then the new one
            self.wait_for(lambda: self.d.execute_script("return !!document.getElementById('next-build')"), timeout=30,
                          message="the new build's page")
            self.wait_for(lambda: self.d.execute_async_script(caches) == ["zinewerks-nextbuild"], timeout=10,
                          message="the old cache gone")
        finally:
            server.shutdown()
            server.server_close()

    def test_the_saver_draws_curves_over_the_whole_window_and_ends_on_a_key(self):
        self.open("?run=whirl")
        s = self.wait_for(lambda: (s := self.screen()) and s["width"] > 0 and s, message="the saver's desktop")
        self.assertEqual((s["width"], s["height"]), tuple(self.d.execute_script(
            "return [window.innerWidth, window.innerHeight]")))
        self.wait_for(lambda: self.screen()["lit"] > 300, timeout=20, message="curves on the screen")
        # A blur the saver's page never had the focus before leaves it running.
        self.d.execute_script("window.dispatchEvent(new Event('blur'))")
        time.sleep(0.5)
        self.assertFalse(self.menu_shown(), "a blur without a focus before it ended the saver")
        ActionChains(self.d).send_keys("x").perform()
        self.wait_for(self.menu_shown, message="the menu after a key ended the saver")
        # Switching away once the page had the focus ends it.
        self.open("?run=whirl")
        self.wait_for(lambda: (s := self.screen()) and s.get("lit", 0) > 300, timeout=20, message="curves again")
        self.d.execute_script("window.dispatchEvent(new Event('focus')); window.dispatchEvent(new Event('blur'))")
        self.wait_for(self.menu_shown, message="the menu after switching away")

    def test_the_saver_settings_dialog_from_the_menu(self):
        self.open()
        self.d.find_element(By.CSS_SELECTOR, "li[data-program=whirl] .setup").click()
        s = self.wait_for(lambda: (s := self.screen()) and s.get("navy", 0) > 2000 and s,
                          message="the dialog's title bar")
        # The dialog alone, as the desktop's settings window shows it.
        self.assertEqual((s["width"], s["height"]), (352, 220))
        self.keys(Keys.ESCAPE)  # Cancel
        self.wait_for(self.menu_shown, message="the menu after Cancel")

    def test_a_password_set_in_the_saver_settings_is_asked_for_by_the_saver(self):
        self.open()
        self.d.find_element(By.CSS_SELECTOR, "li[data-program=whirl] .setup").click()
        self.wait_for(lambda: self.title_bars() == 1, message="the settings dialog")
        self.alt("p")  # Password Protected
        self.alt("s")  # Set Password...
        self.wait_for(lambda: self.title_bars() == 2, message="the Change Password dialog")
        # No password yet: the new one has the keyboard.
        self.keys(*"zine", Keys.TAB, *"zine", pause=0.05)
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.title_bars() == 1, message="the settings after Change Password")
        self.keys(Keys.ENTER)  # OK
        self.wait_for(self.menu_shown, message="the menu after OK")
        self.d.execute_async_script("zine.settled().then(arguments[0])")
        ini = self.d.execute_async_script(STORED_JS, "windows/control.ini")
        self.assertIsNotNone(ini, "no control.ini kept")
        self.assertIn("PWProtected=1", ini)
        self.assertNotIn("zine", ini, "the password stored in clear text")
        record = next((l[len("Password="):] for l in ini.splitlines() if l.startswith("Password=")), "")
        self.assertRegex(record, r"^\$pbkdf2-sha256\$225000\$[0-9a-f]{32}\$[0-9a-f]{64}$")
        native = os.path.join(NATIVE_BIN, "..", "tests", "password_record")
        if os.path.exists(native):  # the native build opens the page's record
            self.assertEqual(subprocess.run([native, "check", "zine", record]).returncode, 0,
                             f"the native build refused the page's record {record}")
            self.assertEqual(subprocess.run([native, "check", "nope", record]).returncode, 1)

        self.start_protected_saver()
        self.keys(*"nope", pause=0.05)
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.title_bars() == 2, message="the wrong-password notice")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.title_bars() == 0, message="the saver again after the notice")
        time.sleep(0.5)
        self.assertFalse(self.menu_shown(), "a wrong password ended the saver")
        ActionChains(self.d).send_keys("b").perform()
        self.wait_for(lambda: self.title_bars() == 1, message="the prompt on the next key")
        self.keys(*"zine", pause=0.05)
        self.keys(Keys.ENTER)
        self.wait_for(self.menu_shown, message="the menu after the right password")

    def test_password_records_from_a_native_install_open_the_saver_on_the_page(self):
        native = os.path.join(NATIVE_BIN, "..", "tests", "password_record")
        if not os.path.exists(native):
            self.skipTest("the native password_record is not built")
        made = subprocess.run([native, "make", "linux"], capture_output=True, text=True, check=True).stdout.strip()

        cases = [  # what, record, its password
            ("today's form, made by the native build", made, "linux"),
            ("the earlier form", OLD_RECORD, "old"),
        ]
        for what, record, password in cases:
            with self.subTest(what):
                self.open()
                self.restore("windows", "control.ini", password_ini(record))
                self.start_protected_saver()
                self.keys(*password, pause=0.05)
                self.keys(Keys.ENTER)
                self.wait_for(self.menu_shown, timeout=20, message=f"the menu after the password of {what}")

    def test_shell_starts_the_game_with_tovu_and_takes_it_back(self):
        self.open()
        self.d.find_element(By.CSS_SELECTOR, "li[data-program=pyrocat] .start").click()
        self.wait_for(lambda: self.first_screen("pyrocat", self.screen()), message="the game's title")
        self.keys(Keys.SPACE)
        time.sleep(0.5)
        self.keys(Keys.ESCAPE)
        time.sleep(0.5)
        self.keys("y")  # Quit? Yes
        self.wait_for(self.menu_shown, message="the menu after Returning to Shell")
        record = self.d.execute_script("return Array.from(zine.shellRecord)")
        self.assertEqual(bytes(record[:8]), b"MoonByte")
        self.assertTrue(record[8 + 6] & 0x10, "the game did not attach to the shell's record")

    def test_help_from_the_menu_starts_its_product_on_leaving(self):
        # whirlhlp, started by the shell, runs the saver's settings when it ends.
        self.open()
        self.d.find_element(By.CSS_SELECTOR, "li[data-program=whirlhlp] .start").click()
        self.wait_for(lambda: self.first_screen("whirlhlp", self.screen()), message="the help's first screen")
        for _ in range(30):
            s = self.screen()
            if s and s["program"] == "whirl":
                break
            self.keys(Keys.SPACE, pause=0.3)
        self.wait_for(lambda: (s := self.screen()) and s["program"] == "whirl" and s.get("navy", 0) > 2000,
                      message="the saver's settings started by the help")
        self.keys(Keys.ESCAPE)
        self.wait_for(self.menu_shown, message="the menu after the help and its product")

    def test_a_lost_games_name_survives_a_reload_in_the_top_ten(self):
        self.open()
        # A top ten whose tenth entry is below zero, restored from a file, so
        # a game lost without points enters it.
        self.restore("pyrocat", "PYROCAT.HGH", high_score_table(-1, "J"))
        self.open("?run=pyrocat")
        self.wait_for(lambda: self.first_screen("pyrocat", self.screen()), message="the title")
        self.keys(Keys.SPACE, pause=0.5)
        self.keys(Keys.F4, pause=1.0)
        self.keys(Keys.ENTER, pause=0.5)
        for _ in range(45):  # drop pieces until the chimney is blocked
            self.keys(Keys.SPACE, pause=0.7)
        self.keys(Keys.HOME, *"Tester", pause=0.1)
        self.keys(Keys.ENTER, pause=0.8)
        self.keys("c", pause=0.5)  # Continue under the top ten
        # The storage refuses the first write, as a full one does: the game
        # says it could not save and offers Retry, the page names the file.
        self.d.execute_script(
            "const update = Store.update; Store.update = function (...a) {"
            "  Store.update = update; return Promise.resolve({error: {name: 'QuotaExceededError'}}); };")
        self.keys("n")  # Try again? No: the game ends and writes its top ten
        self.wait_for(lambda: "PYROCAT.HGH could not be saved" in self.d.find_element(By.ID, "storage-note").text,
                      message="the page's note on the refused top ten")
        self.assertFalse(self.menu_shown(), "the game ended as if its top ten were saved")
        self.keys("r")  # Retry
        self.wait_for(self.menu_shown, message="the menu after the game")
        self.d.execute_async_script("zine.settled().then(arguments[0])")
        self.open()  # the page loaded afresh
        self.wait_for(lambda: "pyrocat/PYROCAT.HGH" in self.d.execute_script(
            "return document.getElementById('saved').textContent"),
                      message="the top ten among the saved files after the reload")
        # The programs' own marks in the folder are not the user's files.
        marks = {"pyrocat", "whirlhlp", "lenshelp", "lens", "whirl"}
        listed = self.d.execute_script(
            "return Array.from(document.querySelectorAll('#saved li')).map((l) => l.textContent)")
        self.assertTrue([l for l in listed if l.startswith("pyrocat/PYROCAT.HGH ")], listed)
        self.assertEqual([l for l in listed if l.split("/")[1].split(" ")[0] in marks], [])
        name, bundle = self.d.execute_async_script(DOWNLOADED_JS, "download-files")
        kept = [(f["folder"], f["name"]) for f in json.loads(bundle)["files"]]
        self.assertIn(("pyrocat", "PYROCAT.HGH"), kept)
        self.assertEqual([f for f in kept if f[1] in marks], [])
        self.open("?run=pyrocat")
        self.wait_for(lambda: self.first_screen("pyrocat", self.screen()), message="the title after the reload")
        # The game's entry, whatever it scored before the chimney was blocked
        # (on a slow machine a few drops can match first), in place of the
        # old tenth.
        held = self.d.execute_script(
            "return new TextDecoder().decode(zine.running[0].module.FS.readFile('/zine/pyrocat/PYROCAT.HGH'))")
        self.assertTrue(held.startswith("100\r\nA\r\n90\r\nB\r\n"), held)
        self.assertIn("\r\nTester         \r\n", held)
        self.assertNotIn("\r\nJ\r\n", held)
        self.assertEqual(held.count("\r\n"), 20, held)

    def test_a_print_from_the_games_viewer_lands_in_the_printer_panel(self):
        self.open("?run=pyrocat")
        self.wait_for(lambda: self.first_screen("pyrocat", self.screen()), message="the title")
        self.keys(Keys.SPACE, pause=0.5)
        self.keys(Keys.F1, pause=0.5)
        self.keys(Keys.F5)
        self.wait_for(lambda: "How to play" in self.d.find_element(By.ID, "printout").text, timeout=20,
                      message="the help text in the printer panel")
        text = self.d.execute_script("return zine.printerText()")
        self.assertIn("PYROCATACLYSM", text)
        self.assertNotIn("\r", text)

    def test_the_saver_about_box_opens_and_is_the_native_one(self):
        # The dialog and its About box, pixel for pixel as the native
        # headless front end draws them; the box opens by Alt+A and by a
        # click on its button.
        with tempfile.TemporaryDirectory() as windir:
            want_dialog, want_about = self.native_shot(
                ["wait 500", "shot dialog.png", "key Alt+a", "wait 500", "shot about.png", "key Enter",
                 "wait 300", "key Esc", "wait 300"], ["dialog.png", "about.png"], windir)
        self.start_settings()
        time.sleep(0.5)
        self.assertEqual(self.pixels_unlike(want_dialog), 0, "the settings dialog differs from the native one")
        for how in ["Alt+A", "a click"]:
            with self.subTest(how):
                if how == "Alt+A":
                    self.alt("a")
                else:  # the About button, at 267..339, 105..129 of the dialog's desktop
                    canvas = self.d.execute_script("return zine.running[0].canvas")
                    w, h, k = self.d.execute_script(
                        "const c = zine.running[0].canvas;"
                        "return [c.width, c.height, c.getBoundingClientRect().width / c.width]")
                    ActionChains(self.d).move_to_element_with_offset(
                        canvas, int((303 - w / 2) * k), int((117 - h / 2) * k)).click().perform()
                self.wait_for(lambda: self.pixels_unlike(want_about) == 0, timeout=5,
                              message=f"the native About box after {how} "
                                      f"({self.pixels_unlike(want_about)} pixels differ)")
                self.keys(Keys.ENTER)  # OK: the box goes (a click leaves the focus on About)
                self.wait_for(lambda: self.pixels_unlike(want_about) > 1000, message="the dialog after the box")

    def test_two_tabs_build_on_each_others_saves(self):
        # The saver's settings open in two tabs; the first sets a password
        # and presses OK, then the second presses OK: the record and the
        # protection stay.
        self.open()
        first, second = self.settings_in_two_tabs()
        self.keys(Keys.ENTER)  # OK
        self.wait_for(self.menu_shown, message="the menu after OK in the first tab")
        self.d.switch_to.window(second)
        self.keys(Keys.ENTER)  # OK, with the settings the tab read before
        self.wait_for(self.menu_shown, message="the menu after OK in the second tab")
        ini = self.stored("windows/control.ini") or ""
        self.assertIn("PWProtected=1", ini, ini)
        self.assertRegex(ini, r"Password=\$pbkdf2-sha256\$", "the second tab's OK lost the password")

        # Two games end in the two tabs, each with a name in the top ten
        # read before the other's: both names are kept, ordered by score,
        # the later of two equal scores first, as at one PC.
        self.restore("pyrocat", "PYROCAT.HGH", high_score_table(-1, "J"))
        for tab in [first, second]:
            self.d.switch_to.window(tab)
            self.open("?run=pyrocat")
            self.wait_for(lambda: self.first_screen("pyrocat", self.screen()), message="the title")
        for tab, entry in [(first, "50\r\nAnna"), (second, "50\r\nBert")]:
            self.d.switch_to.window(tab)
            self.d.execute_script(
                "const p = zine.running[0]; const FS = p.module.FS;"
                "const t = new TextDecoder().decode(FS.readFile('/zine/pyrocat/PYROCAT.HGH')).split('\\r\\n');"
                "t.splice(10, 0, ...arguments[0].split('\\r\\n')); t.splice(20, 2);"
                "FS.writeFile('/zine/pyrocat/PYROCAT.HGH', t.join('\\r\\n')); p.keepFiles();", entry)
            self.stored("pyrocat/PYROCAT.HGH")
        table = self.stored("pyrocat/PYROCAT.HGH").split("\r\n")
        self.assertEqual(table[10:16], ["50", "Bert", "50", "Anna", "50", "F"], table)
        self.assertEqual(len(table), 21, table)

        # The site's data cleared under the open page: a later save is kept,
        # with no errors on the console.
        self.d.close()
        self.d.switch_to.window(first)
        self.start_settings()
        self.d.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": self.origin(), "storageTypes": "all"})
        time.sleep(0.5)
        self.alt("p")  # Password Protected off
        self.keys(Keys.ENTER)
        self.wait_for(self.menu_shown, message="the menu after OK")
        self.assertIn("PWProtected=0", self.stored("windows/control.ini") or "", "the save after the clearing was lost")

    def test_a_full_storage_is_said_and_fails_the_programs_save(self):
        self.open()
        self.d.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": self.origin(), "quotaSize": 1})
        try:
            # Restore counts only what the storage took, and names the rest.
            files = [{"folder": "pyrocat", "name": f"FILE{k}.TXT", "data": base64.b64encode(b"x" * 5000).decode()}
                     for k in range(5)]
            note = self.restore_entries(files)
            kept = sum(self.stored(f"pyrocat/FILE{k}.TXT") is not None for k in range(5))
            self.assertIn(f"{kept} saved file{'' if kept == 1 else 's'} restored", note)
            self.assertLess(kept, 5, "the storage took every file in spite of the quota")
            self.assertIn("full", note)
            # The saver's OK: its own "could not be saved" box, the dialog
            # stays, and the page says which file and why.
            self.start_settings()
            self.keys(Keys.ENTER)
            self.wait_for(lambda: self.title_bars() == 2, message="the saver's could-not-be-saved box")
            note = self.d.find_element(By.ID, "storage-note")
            self.assertTrue(note.is_displayed(), "the page said nothing")
            self.assertIn("windows/control.ini", note.text)
            self.assertIn("full", note.text)
            self.keys(Keys.ENTER)
            self.wait_for(lambda: self.title_bars() == 1, message="the settings after the box")
            self.assertFalse(self.menu_shown(), "the settings closed as if saved")
        finally:
            self.d.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": self.origin()})

    def test_restore_takes_only_the_programs_files_and_saved_files_can_be_removed(self):
        self.open()
        b64 = lambda t: base64.b64encode(t.encode()).decode()
        entries = [
            {"folder": "pyrocat", "name": "PYROCAT.HGH", "data": b64(high_score_table(5, "J"))},
            {"folder": "pyrocat", "name": ".", "data": b64("x")},
            {"folder": "pyrocat", "name": "..", "data": b64("x")},
            None,
            {"folder": "printer", "name": "LPT1.PRN", "data": b64("x")},
            {"folder": "zzz", "name": "A", "data": b64("x")},
            {"folder": "constructor", "name": "A", "data": b64("x")},
            {"folder": "pyrocat", "name": "pyrocat", "data": b64("x")},
            {"folder": "pyrocat", "name": "../x", "data": b64("x")},
            {"folder": "windows", "name": "control.ini", "data": 7},
            {"folder": "lenshelp", "name": "lenshelp.tll", "data": b64("x" * (1 << 20) + "y")},
        ]
        note = self.restore_entries(entries)
        self.assertIn("1 saved file restored", note)
        for refused in ['"pyrocat/."', '"pyrocat/.."', "entry 4", '"printer/LPT1.PRN"', '"zzz/A"',
                        '"constructor/A"', '"pyrocat/pyrocat"', '"pyrocat/../x"', '"windows/control.ini"',
                        '"lenshelp/lenshelp.tll"']:
            self.assertIn(refused, note)
        # The top ten's limit is the game's 64 KiB; a file of saved files
        # larger than any set of them is not read at all.
        note = self.restore_entries([{"folder": "pyrocat", "name": "PYROCAT.HGH",
                                      "data": b64("1\r\nA\r\n" * 11000)}])
        self.assertIn("0 saved files restored", note)
        self.assertIn("64 KiB", note)
        note = self.restore_entries(None, raw=json.dumps({"zinewerks": 1, "files": []}) + " " * (17 << 20))
        self.assertIn("larger than any set of saved files", note)
        self.assertEqual(self.stored("pyrocat/PYROCAT.HGH"), high_score_table(5, "J"))

        # A top ten the game cannot read ends it at its start: the menu names
        # the file and offers to delete it; then the game starts again.
        self.restore("pyrocat", "PYROCAT.HGH", "ten\r\nA\r\n")
        self.d.find_element(By.CSS_SELECTOR, "li[data-program=pyrocat] .start").click()
        self.leave_held_console("Runtime error 106", 106)
        self.wait_for(lambda: self.menu_shown() and self.d.execute_script("return zine.lastRun()"),
                      message="the game's end")
        button = self.wait_for(lambda: self.d.find_elements(By.CSS_SELECTOR, "#note .delete-saved"),
                               message="the offer to delete the file")[0]
        self.assertIn("pyrocat/PYROCAT.HGH", button.text)
        button.click()
        self.wait_for(lambda: self.stored("pyrocat/PYROCAT.HGH") is None, message="the file deleted")
        self.d.find_element(By.CSS_SELECTOR, "li[data-program=pyrocat] .start").click()
        self.wait_for(lambda: self.first_screen("pyrocat", self.screen()), message="the title once the file is gone")

        # Each saved file has a Delete; Remove all gives the shipped state.
        self.open()
        self.restore("pyrocat", "PYROCAT.HLP", "Not the shipped help\r\n")
        self.restore("windows", "control.ini", password_ini(OLD_RECORD))
        self.d.find_element(By.CSS_SELECTOR, "#saved li[data-file='pyrocat/PYROCAT.HLP'] .delete-saved").click()
        self.wait_for(lambda: self.stored("pyrocat/PYROCAT.HLP") is None, message="the help deleted")
        self.assertIsNotNone(self.stored("windows/control.ini"))
        self.d.find_element(By.ID, "remove-files").click()
        self.wait_for(lambda: self.stored("windows/control.ini") is None, message="every file removed")
        self.wait_for(lambda: not self.d.find_elements(By.CSS_SELECTOR, "#saved li"), message="an empty list")

    def test_keys_stay_with_the_program_and_a_selection_is_copied(self):
        self.open("?run=whirlhlp")
        first = self.wait_for(lambda: self.first_screen("whirlhlp", self.screen()) and self.screen(),
                              message="the help's first screen")
        # A print shows the printer panel; its Download takes the focus.
        self.keys(Keys.F5)
        self.wait_for(lambda: "Get printer ready" in self.screen()["text"], message="the printer question")
        self.keys(Keys.SPACE)
        self.wait_for(lambda: "Whirligram" in self.d.find_element(By.ID, "printout").text, message="the printout")
        self.wait_for(lambda: self.screen()["text"] == first["text"], message="the page after the print")
        self.d.find_element(By.ID, "printer-download").click()
        self.keys(Keys.PAGE_DOWN)
        self.wait_for(lambda: self.screen()["text"] != first["text"], message="the next page after the click")

        # Ctrl+C and the context menu: with a selection they copy it, without
        # one Ctrl+C is the program's.
        self.d.execute_script(
            "window.copied = null; document.addEventListener('copy', () => { window.copied = String(getSelection()); });"
            "window.given = []; const p = zine.running[0], push = p.events.push;"
            "p.events.push = (...e) => { given.push(...e.filter(x => x.kind === 1).map(x => x.key)); return push(...e); };")
        select = ("const r = document.createRange(); r.selectNodeContents(zine.running[0].rowElements[arguments[0]]);"
                  "getSelection().removeAllRanges(); getSelection().addRange(r);")
        menu = ("const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});"
                "zine.running[0].textScreen.dispatchEvent(e); return e.defaultPrevented;")
        self.d.execute_script(select, 0)
        ActionChains(self.d).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
        self.wait_for(lambda: self.d.execute_script("return window.copied"), message="the copy")
        self.assertIn(self.d.execute_script("return window.copied").strip()[:10], self.screen()["text"])
        self.assertNotIn("c", self.d.execute_script("return given"), "the program got the copying Ctrl+C")
        self.assertFalse(self.d.execute_script(menu), "the context menu was held back over a selection")
        self.d.execute_script("getSelection().removeAllRanges(); window.copied = null;")
        ActionChains(self.d).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
        self.wait_for(lambda: "c" in self.d.execute_script("return given"), message="Ctrl+C for the program")
        self.assertIsNone(self.d.execute_script("return window.copied"))
        self.assertTrue(self.d.execute_script(menu), "the context menu shown over the program without a selection")

    def test_passwords_on_a_page_without_web_crypto(self):
        # As on a plain-http page of another machine: no crypto.subtle.
        self.d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "Object.defineProperty(window.crypto, 'subtle', {get: () => undefined});"})
        self.start_settings()
        note = self.d.find_element(By.ID, "stage-note")
        self.assertTrue(note.is_displayed(), "the page did not say that passwords need a secure page")
        self.assertIn("secure page", note.text)
        # Set Password's OK says why nothing can be set, over its dialog.
        self.set_password("zine")
        # On the dialog's own desktop the box covers Change Password's title
        # bar: what it says goes to the console as well.
        self.wait_for(lambda: "Passwords need a secure page" in self.screen()["console"],
                      message="the box over Change Password")
        time.sleep(0.5)
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.title_bars() == 2, message="Change Password after the box")
        self.keys(Keys.ESCAPE)
        self.wait_for(lambda: self.title_bars() == 1, message="the settings")
        self.keys(Keys.ESCAPE)
        # What the box said went to the console too, which stays to be read.
        self.leave_held_console("Passwords need a secure page", 0)
        # A stored record: the right password is not called wrong.
        self.restore("windows", "control.ini", password_ini(OLD_RECORD))
        self.start_protected_saver()
        self.keys(*"old", pause=0.05)
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.title_bars() == 2, message="the box after the password")
        self.assertIn("Passwords need a secure page", "\n".join(self.d.execute_script(
            "return zine.running[0].consoleLines")))


if __name__ == "__main__":
    unittest.main(verbosity=2)
