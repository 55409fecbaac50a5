#!/usr/bin/python3
"""The CPU a Chromium tab of the web edition takes, for tools/bench-compare.sh.

  tools/bench/web_tab.py SITE play|saver|floor SECONDS

Serves SITE on 127.0.0.1 and opens it in Chromium (a window on $DISPLAY,
headless without one), with a fresh profile: `play` starts the game and its
first level (Space past the title, F4, Enter) as the bench does with the
native window; `saver` runs the saver full window with the bench's settings
(Both curves, speed 5); `floor` shows no program but what any page showing
the saver costs the tab at least: a canvas as large as the saver's, drawn
as the page draws it, with one 16x16 square changed at each of the PC
clock's ticks (18.2 a second, the saver's pace). After it has settled, prints the CPU the tab's
renderer processes and Chromium's GPU process took over SECONDS, in percent
of one core:  renderer R gpu G
"""

import base64
import glob
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import site_test  # noqa: E402  (the test's server)
from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.options import Options  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

HZ = os.sysconf("SC_CLK_TCK")
FLOOR_PAGE = """<!doctype html><html><head><meta charset="utf-8"><title>floor</title></head>
<body style="margin:0;background:#000;overflow:hidden">
<canvas id="c" style="display:block"></canvas>
<script>
const c = document.getElementById('c');
c.width = innerWidth; c.height = innerHeight;
const g = c.getContext('2d', { alpha: false, desynchronized: true });
const square = new ImageData(16, 16);
let n = 0;
window.zine = { running: [1] };
setInterval(() => {
  n++;
  square.data.fill(n & 1 ? 255 : 64);
  g.putImageData(square, (n * 97) % (c.width - 16), (n * 61) % (c.height - 16));
}, 1000 / 18.2);
</script></body></html>
"""
SAVER_INI = "[ScreenSaver.Whirligram]\r\nModuleIndex=5\r\nSpeed=5\r\nPauseTime=4\r\n"


def browser(profile):
    o = Options()
    o.binary_location = site_test.CHROMIUM
    args = ["--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--window-size=1280,1024", "--window-position=0,0", "--autoplay-policy=no-user-gesture-required",
            "--user-data-dir=" + profile]
    if not os.environ.get("DISPLAY"):
        args.append("--headless")
    for a in args:
        o.add_argument(a)
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service(site_test.DRIVER), options=o)


def descendants(root):
    """PIDs of every process under `root`, started by any of their threads."""
    out, todo = [], [root]
    while todo:
        pid = todo.pop()
        for task in glob.glob(f"/proc/{pid}/task/*/children"):
            try:
                with open(task) as f:
                    kids = [int(k) for k in f.read().split()]
            except OSError:
                continue
            out += kids
            todo += kids
    return out


def chromium_processes(root):
    """PIDs of the renderers and of the GPU process under `root`."""
    found = {"renderer": [], "gpu": []}
    for pid in descendants(root):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                cmd = f.read().replace(b"\0", b" ")  # Chromium rewrites its own
        except OSError:
            continue
        if b"--type=renderer" in cmd and b"--extension-process" not in cmd:
            found["renderer"].append(pid)
        if b"--type=gpu-process" in cmd:
            found["gpu"].append(pid)
    return found


def ticks(pids):
    """The CPU ticks (user + system) the processes `pids` have taken."""
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def keys(d, *ks, pause=0.8):
    for k in ks:
        ActionChains(d).send_keys(k).perform()
        time.sleep(pause)


def main():
    site, what, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    floor = None
    if what == "floor":
        floor = tempfile.mkdtemp(prefix="zine-floor-")
        with open(os.path.join(floor, "index.html"), "w") as f:
            f.write(FLOOR_PAGE)
        site = floor
    server = site_test.serve(site)
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    profile = tempfile.mkdtemp(prefix="zine-bench-")
    d = browser(profile)
    try:
        if what == "play":
            d.get(base + "?run=pyrocat")
            time.sleep(2)
            keys(d, Keys.SPACE, Keys.F4)
            keys(d, Keys.ENTER, pause=2)
        elif what == "floor":
            d.get(base)
            time.sleep(3)
        else:
            d.get(base)
            bundle = {"zinewerks": 1, "files": [{"folder": "windows", "name": "control.ini",
                                                 "data": base64.b64encode(SAVER_INI.encode()).decode()}]}
            path = os.path.join(profile, "files.json")
            with open(path, "w") as f:
                json.dump(bundle, f)
            d.find_element(By.ID, "restore-pick").send_keys(path)
            time.sleep(1)
            d.get(base + "?run=whirl")
            time.sleep(3)
        procs = chromium_processes(d.service.process.pid)
        r0, g0 = ticks(procs["renderer"]), ticks(procs["gpu"])
        time.sleep(seconds)
        r1, g1 = ticks(procs["renderer"]), ticks(procs["gpu"])
        running = d.execute_script("return zine.running.length")
        if not running:
            print("the program was not running at the end", file=sys.stderr)
            sys.exit(1)
        pct = lambda t: 100.0 * t / HZ / seconds  # noqa: E731
        print(f"renderer {pct(r1 - r0):.2f} gpu {pct(g1 - g0):.2f}")
    finally:
        d.quit()
        shutil.rmtree(profile, ignore_errors=True)
        server.shutdown()
        if floor:
            shutil.rmtree(floor, ignore_errors=True)


if __name__ == "__main__":
    main()
