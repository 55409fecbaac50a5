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
if [ "$out" = "PYROCATACLYSM   Version 1.10   Revision 7" ]; then ok "pyrocat /VER: $out"; else bad "pyrocat /VER: $out"; fi

# A headless game that resets the top ten and quits: the table is written.
expect 1 env ZINE_FRONTEND=headless ZINE_SCRIPT=/checks/top_ten.txt pyrocat
if [ -f "$data/PYROCAT.HGH" ] && [ "$(wc -l <"$data/PYROCAT.HGH")" -eq 20 ]; then
    ok "pyrocat wrote its top ten to $data/PYROCAT.HGH"
else
    bad "no top ten in $data: $(ls -la "$data" 2>&1)"
fi
for f in /usr/games/*HGH* /usr/share/zinewerks/*HGH*; do [ -e "$f" ] && bad "a top ten under /usr: $f"; done

expect 0 lens /NOPAUSE
if echo "$out" | grep -q 'STANDARD MEMORY AREA'; then
    ok "lens /NOPAUSE: $(echo "$out" | wc -l) lines of report"
else
    bad "lens /NOPAUSE: $out"
fi

for help in lenshelp whirlhlp; do
    expect 0 "$help" /VER
    if echo "$out" | grep -q 'Help version 1.00'; then ok "$help /VER: $out"; else bad "$help /VER: $out"; fi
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
if [ "$out" = "PYROCATACLYSM   Version 1.10   Revision 7" ]; then
    ok "zineshell pyrocat /VER"
else
    bad "zineshell pyrocat /VER: $out"
fi

# The installed documents name only what is installed: every
# /usr/share/doc/zinewerks path in the manual pages, and every docs/ file the
# README names outside its list of the source tree's own documents.
doc=/usr/share/doc/zinewerks
missing=
for page in /usr/share/man/man1/lens.1.gz /usr/share/man/man1/lenshelp.1.gz /usr/share/man/man1/whirlhlp.1.gz \
            /usr/share/man/man1/zineshell.1.gz /usr/share/man/man6/pyrocat.6.gz /usr/share/man/man6/whirl.6.gz; do
    for path in $(zcat "$page" | grep -o "$doc/[A-Za-z0-9_./-]*[A-Za-z0-9_/-]" | sort -u); do
        [ -e "$path" ] || missing="$missing $path (${page##*/})"
    done
done
source_only=$(sed -n '/^In the source tree only/,/^## /p' "$doc/README.md" | grep -o 'docs/[a-z-]*\.md' | sort -u)
while read -r name; do
    echo "$source_only" | grep -qx "$name" || [ -e "$doc/$name" ] || missing="$missing $doc/$name (README.md)"
done <<EOF
$(grep -o 'docs/[a-z-]*\.md' "$doc/README.md" | sort -u)
EOF
if [ -z "$missing" ]; then ok "the documents name only installed files"; else bad "named but not installed:$missing"; fi

# pyrocat(6)'s example, run as it stands in a folder of its own.
mkdir -p "$HOME/example"
zcat /usr/share/man/man6/pyrocat.6.gz | sed -n '/^\.SH EXAMPLES/,/^\.SH /p' | sed -n '/^\.nf/,/^\.fi/p' |
    grep -v '^\.' | sed 's/\\\\/\\/g' >"$HOME/example.sh"
out=$(cd "$HOME/example" && sh "$HOME/example.sh" 2>&1)
got=$?
if [ "$got" -eq 1 ] && [ -s "$HOME/example/game.png" ]; then
    ok "pyrocat(6)'s example ran and wrote game.png"
else
    bad "pyrocat(6)'s example ended with $got: $out $(cat "$HOME/example.sh")"
fi

# Nothing written outside the user's home.
written=$(find /usr /etc /opt /var /srv -newer "$HOME/.start" 2>/dev/null | head -5)
if [ -z "$written" ]; then ok "nothing written outside $HOME"; else bad "written outside $HOME: $written"; fi
exit $failed
