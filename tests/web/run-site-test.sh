#!/usr/bin/env bash
# The web edition in a real browser: builds the site (tools/build-web.sh,
# the host tools from the native build BIN), then drives it in headless
# Chromium through WebDriver (site_test.py). Exits 77 (skipped) when
# emscripten, Chromium, its driver or Selenium is missing.
#   tests/web/run-site-test.sh SOURCE BIN
set -u
src=${1:?source folder}
bin=${2:?native build folder}
skip() { echo "skipped: $1"; exit 77; }
command -v em++ >/dev/null 2>&1 || skip "em++ is missing (apt-get install emscripten)"
command -v chromium >/dev/null 2>&1 || skip "chromium is missing (apt-get install chromium)"
command -v chromedriver >/dev/null 2>&1 || [ -x /usr/bin/chromedriver ] || skip "chromedriver is missing (apt-get install chromium-driver)"
/usr/bin/python3 -c 'import selenium' 2>/dev/null || skip "Selenium is missing (apt-get install python3-selenium)"
site_build=${ZINE_WEB_BUILD:-$src/build-web}
"$src/tools/build-web.sh" "$bin" "$site_build" >"$bin/web-build.log" 2>&1 || {
  tail -40 "$bin/web-build.log"
  echo "the site did not build (log: $bin/web-build.log)"
  exit 1
}
ZINE_SITE="$site_build/site" ZINE_BIN="$bin/bin" exec /usr/bin/python3 "$src/tests/web/site_test.py" -v
