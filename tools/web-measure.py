#!/usr/bin/python3
"""Figures of the web edition, and screenshots to look at.

  tools/web-measure.py [SITE [OUT]]     (defaults build-web/site, out/web)

Serves SITE on 127.0.0.1 and reports:
  - the site's size and the game's part of it (its module, its data and the
    page that starts it);
  - pyrocat's first screen: milliseconds from opening its link to the title
    box drawn on the canvas, in headless Chromium with a fresh profile each time;
  - the CPU the tab takes with the game at its idle menu, over 20 s, beside
    the native window's at the same menu (under xvfb-run, when there);
and writes screenshots of the menu, the game in play, a help page and the
saver into OUT.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import site_test  # noqa: E402  (the test's browser and server set-up)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "bench"))
from web_tab import HZ, descendants, ticks  # noqa: E402  (the bench's process counting)
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SITE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-web", "site")
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "out", "web")
IDLE_SECONDS = 20


def size_of(paths):
    return sum(os.path.getsize(p) for p in paths if os.path.isfile(p))


def title_shown(d):
    s = d.execute_script(site_test.SCREEN_JS)
    return s and s.get("magenta", 0) > 5000


def main():
    os.makedirs(OUT, exist_ok=True)
    files = [p for p in glob.glob(os.path.join(SITE, "**"), recursive=True) if os.path.isfile(p)]
    page = [os.path.join(SITE, n) for n in ("index.html", "site.js", "site.css", "files.js")]
    game = page + [os.path.join(SITE, n) for n in ("pyrocat.js", "pyrocat.wasm")] + \
        glob.glob(os.path.join(SITE, "files", "pyrocat", "*"))
    print(f"site: {size_of(files) / 1e6:.2f} MB in {len(files)} files")
    print(f"game's part (page, pyrocat.js, pyrocat.wasm, its data): {size_of(game) / 1e6:.2f} MB")
    for n in ("pyrocat", "whirlhlp", "lenshelp", "lens", "whirl"):
        print(f"  {n}: {size_of([os.path.join(SITE, n + '.js')]) / 1e3:.0f} kB js + "
              f"{size_of([os.path.join(SITE, n + '.wasm')]) / 1e3:.0f} kB wasm")

    server = site_test.serve(SITE)
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"

    # First screen: a fresh profile every time, so nothing comes from a cache.
    times = []
    for _ in range(5):
        profile = tempfile.mkdtemp(prefix="zine-measure-")
        d = site_test.browser(profile)
        try:
            d.get(base + "?run=pyrocat")
            t = None
            for _ in range(1000):
                if title_shown(d):
                    # When the page drew it (the game's first picture is its
                    # title), not when this poll saw it.
                    t = d.execute_script("return zine.firstPictureAt()")
                    break
                time.sleep(0.005)
            times.append(t)
        finally:
            d.quit()
            shutil.rmtree(profile, ignore_errors=True)
    shown = sorted(t for t in times if t is not None)
    print("pyrocat first screen (ms from opening the link): " + ", ".join(f"{t:.0f}" for t in shown) +
          (f"; median {shown[len(shown) // 2]:.0f}" if shown else ""))

    # Screenshots, then the idle tab.
    profile = tempfile.mkdtemp(prefix="zine-measure-")
    d = site_test.browser(profile)
    try:
        d.get(base)
        time.sleep(0.5)
        d.save_screenshot(os.path.join(OUT, "menu.png"))
        d.get(base + "?run=whirlhlp")
        time.sleep(1.5)
        ActionChains(d).send_keys(Keys.SPACE).perform()  # past the note, into the help text
        time.sleep(0.5)
        d.save_screenshot(os.path.join(OUT, "help.png"))
        d.get(base + "?run=whirl")
        time.sleep(4)
        d.save_screenshot(os.path.join(OUT, "saver.png"))
        d.get(base + "?run=pyrocat")
        time.sleep(1.5)
        for k in (Keys.SPACE, Keys.F4, Keys.ENTER):
            ActionChains(d).send_keys(k).perform()
            time.sleep(0.8)
        for _ in range(6):
            ActionChains(d).send_keys(Keys.LEFT).perform()
            time.sleep(0.4)
        time.sleep(2.5)
        d.save_screenshot(os.path.join(OUT, "game.png"))
        ActionChains(d).send_keys(Keys.ESCAPE).perform()
        time.sleep(0.5)
        ActionChains(d).send_keys("y").perform()
        time.sleep(1)

        # The game at its idle menu (title passed, nothing pressed).
        d.get(base + "?run=pyrocat")
        time.sleep(1.5)
        ActionChains(d).send_keys(Keys.SPACE).perform()
        time.sleep(3)
        pids = descendants(d.service.process.pid)
        t0 = ticks(pids)
        time.sleep(IDLE_SECONDS)
        tab = 100 * (ticks(pids) - t0) / HZ / IDLE_SECONDS
        print(f"idle CPU, the game's menu in a Chromium tab (every Chromium process): "
              f"{tab:.1f}% of one core over {IDLE_SECONDS} s")
        d.get(base)
        time.sleep(3)
        t0 = ticks(pids)
        time.sleep(IDLE_SECONDS)
        menu = 100 * (ticks(pids) - t0) / HZ / IDLE_SECONDS
        print(f"idle CPU, the site's menu page alone: {menu:.1f}% of one core over {IDLE_SECONDS} s")
    finally:
        d.quit()
        shutil.rmtree(profile, ignore_errors=True)
        server.shutdown()

    native = os.path.join(ROOT, "build", "bin", "pyrocat")
    if shutil.which("xvfb-run") and shutil.which("xdotool") and os.path.exists(native):
        script = f"""
cd "{os.path.dirname(native)}"
./pyrocat & pid=$!
for i in $(seq 50); do xdotool search --name PYROCATACLYSM >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1.5; xdotool key space; sleep 3
t0=$(awk '{{print $14 + $15}}' /proc/$pid/stat)
sleep {IDLE_SECONDS}
t1=$(awk '{{print $14 + $15}}' /proc/$pid/stat)
echo $((t1 - t0))
xdotool key Escape; sleep 0.5; xdotool key y; sleep 0.5; kill $pid 2>/dev/null; wait $pid 2>/dev/null
"""
        r = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1200x900x24", "bash", "-c", script],
                           capture_output=True, text=True, env={**os.environ, "ZINE_FRONTEND": ""})
        try:
            taken = int(r.stdout.strip().splitlines()[-1])
            print(f"idle CPU, the game's menu in the native window (xvfb): "
                  f"{100 * taken / HZ / IDLE_SECONDS:.1f}% of one core over {IDLE_SECONDS} s")
        except (ValueError, IndexError):
            print("the native window could not be measured: " + r.stderr.strip()[-300:])
    print(f"screenshots in {OUT}")


if __name__ == "__main__":
    main()
