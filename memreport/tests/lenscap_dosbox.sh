#!/usr/bin/env bash
# Records both DOSBox machines afresh with this build's LENSCAP.COM and checks
# that lens reports on them exactly as on the committed fixtures, and that
# DOSBox's MEM said the same as then. Skipped (77) without dosbox.
set -u
root=$1
build=$2
command -v dosbox >/dev/null || { echo "dosbox is not installed: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
LENS_FIXTURE_DIR=$tmp "$root/tools/record-dosbox-fixtures.sh" "$build" || exit 1
status=0
for name in ems-umb plain; do
    if ! LENS_IMAGE=$tmp/dosbox-$name.img ZINE_FRONTEND=headless "$build/bin/lens" >"$tmp/$name.txt"; then
        echo "$name: lens failed on the fresh image"
        status=1
    fi
    diff -u "$root/memreport/tests/golden/dosbox-$name.txt" "$tmp/$name.txt" || status=1
    diff -u "$root/memreport/tests/fixtures/dosbox-$name.mem" "$tmp/dosbox-$name.mem" || status=1
done
[ $status = 0 ] && echo "fresh DOSBox recordings match the fixtures"
exit $status
