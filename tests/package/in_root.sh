#!/bin/sh
# The checks in the clean root, run by package_check.sh as the ordinary user
# "player" from a login shell: every program from PATH, the user's files in
# the user's folders and nothing written anywhere else.
set -u
failed=0
ok() { echo "ok: $*"; }
bad() {
    echo "FAIL: $*"
    failed=1
}
# expect STATUS COMMAND...: runs it, keeps its output in $out.
expect() {
    want=$1
    shift
    out=$(cd "$HOME" && "$@" 2>&1)
    got=$?
    [ "$got" -eq "$want" ] || bad "$* ended with $got, not $want: $out"
}
cd "$HOME" || exit 1
touch "$HOME/.start"
data=$HOME/.local/share/zinewerks

for program in pyrocat whirl whirlhlp lenshelp lens zineshell; do
    command -v "$program" >/dev/null || bad "$program is not on PATH ($PATH)"
done
[ "$(command -v pyrocat)" = /usr/games/pyrocat ] || bad "pyrocat is not /usr/games/pyrocat"

expect 1 pyrocat /VER
[ "$out" = "PYROCATACLYSM   Version 1.10   Revision 7" ] && ok "pyrocat /VER: $out" || bad "pyrocat /VER: $out"

# A headless game that resets the top ten and quits: the table is written.
expect 1 env ZINE_FRONTEND=headless ZINE_SCRIPT=/checks/top_ten.txt pyrocat
if [ -f "$data/PYROCAT.HGH" ] && [ "$(wc -l <"$data/PYROCAT.HGH")" -eq 20 ]; then
    ok "pyrocat wrote its top ten to $data/PYROCAT.HGH"
else
    bad "no top ten in $data: $(ls -la "$data" 2>&1)"
fi
ls /usr/games /usr/share/zinewerks | grep -q HGH && bad "a top ten under /usr"

expect 0 lens /NOPAUSE
echo "$out" | grep -q 'STANDARD MEMORY AREA' && ok "lens /NOPAUSE: $(echo "$out" | wc -l) lines of report" ||
    bad "lens /NOPAUSE: $out"

for help in lenshelp whirlhlp; do
    expect 0 "$help" /VER
    echo "$out" | grep -q 'Help version 1.00' && ok "$help /VER: $out" || bad "$help /VER: $out"
done

# The help viewer from a folder without its texts: they come from the
# installed data.
mkdir -p "$HOME/empty"
out=$(cd "$HOME/empty" && ZINE_FRONTEND=headless ZINE_SCRIPT=/checks/help_page.txt lenshelp 2>&1)
got=$?
[ "$got" -eq 0 ] || bad "lenshelp from an empty folder ended with $got: $out"
if grep -q 'RamLens Help' "$HOME/empty/page.txt" 2>/dev/null && grep -q 'RUNNING IT' "$HOME/empty/page.txt"; then
    ok "lenshelp from an empty folder shows its main text"
else
    bad "lenshelp's page: $(cat "$HOME/empty/page.txt" 2>&1)"
fi

# The saver's settings dialog, headless: OK writes control.ini.
expect 0 env ZINE_FRONTEND=headless ZINE_SCRIPT=/checks/saver_settings.txt whirl
ini=$HOME/.config/zinewerks/windows/control.ini
if grep -q 'ScreenSaver.Whirligram' "$ini" 2>/dev/null && [ -s "$HOME/settings.png" ]; then
    ok "whirl: the settings dialog drawn, and saved to $ini"
else
    bad "whirl's settings: $out $(ls -la "$HOME" "$HOME/.config/zinewerks/windows" 2>&1)"
fi

# The menu shell finds the game in its own folder.
expect 1 zineshell pyrocat /VER
[ "$out" = "PYROCATACLYSM   Version 1.10   Revision 7" ] && ok "zineshell pyrocat /VER" || bad "zineshell pyrocat /VER: $out"

# Nothing written outside the user's home.
written=$(find /usr /etc /opt /var /srv -newer "$HOME/.start" 2>/dev/null | head -5)
[ -z "$written" ] && ok "nothing written outside $HOME" || bad "written outside $HOME: $written"
exit $failed
