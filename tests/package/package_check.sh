#!/usr/bin/env bash
# The Debian package, built from a copy of the checkout and installed into a
# clean Debian 12 root, where an ordinary user runs every program from PATH.
#   package_check.sh SOURCE BUILD
#
# 1. The package, built the README's way: the lines between its markers, run
#    as they stand by an ordinary user with sudo, in a copy of the checkout's
#    files in a Debian 12 root (BUILD/package/root-build) that has only sudo
#    and xscreensaver besides; then whirl --xscreensaver-add there. The .debs
#    land in BUILD/package. Skipped when no file that goes into it changed
#    since the last build.
# 2. lintian on the result, desktop-file-validate on the menu entries (and
#    each entry's icon found), appstreamcli on the metainfo, man -l on every
#    manual page.
# 3. The clean root: the minimal Debian 12 of step 1 (BUILD/package/root),
#    with the package's runtime dependencies installed from the archive once
#    per dependency list and an ordinary user. Each run lays a fresh, empty layer over it (overlayfs, in a mount
#    namespace of its own), installs the .deb with dpkg, runs the checks of
#    in_root.sh as that user, and throws the layer away.
#
# Needs root (debootstrap, chroot, mounts) and the tools of tools/deps.txt's
# test group; exit status 77 (skipped) says what is missing.
set -uo pipefail
src=$(realpath "$1")
build=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
pkg=$build/package
log=$pkg/logs
mirror=${ZINE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
start=$SECONDS
step() { echo "[$((SECONDS - start))s] $*"; }
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
skip() {
    echo "skipped: $*"
    exit 77
}

[ "$(id -u)" -eq 0 ] || skip "debootstrap, chroot and mounts need root; run make test as root"
for tool in dpkg-buildpackage lintian debootstrap desktop-file-validate appstreamcli man unshare git; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (tools/deps.txt, test group)"
done
git -C "$src" rev-parse --git-dir >/dev/null 2>&1 || skip "$src is not a git checkout"
mkdir -p "$pkg" "$log"

# --- 1. the package, the README's way -----------------------------------------
# A minimal Debian 12 made by debootstrap once per build folder; the clean root
# of step 3 starts from it too.
base=$pkg/root
if [ ! -e "$base/.made" ]; then
    step "clean root: debootstrap bookworm (once per build folder)"
    rm -rf "$base"
    debootstrap --variant=minbase bookworm "$base" "$mirror" >"$log/debootstrap.log" 2>&1 ||
        fail "debootstrap (see $log/debootstrap.log)"
    touch "$base/.made"
fi
# The builder: that root with sudo, xscreensaver and an ordinary user who may
# use sudo, as a fresh desktop machine has them. What the README's lines
# install stays in it, so a later build finds the build dependencies there.
builder=$pkg/root-build
in_builder() {
    unshare --mount --pid --fork --mount-proc="$builder/proc" chroot "$builder" "$@"
}
if [ ! -e "$builder/.made" ]; then
    step "builder: sudo, xscreensaver and a user in a copy of the root (once per build folder)"
    rm -rf "$builder"
    cp -a "$base" "$builder"
    cp /etc/resolv.conf "$builder/etc/resolv.conf"
    in_builder sh -c "
        set -e
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends sudo xscreensaver
        apt-get clean
        useradd --create-home --shell /bin/sh builder
        echo 'builder ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/builder" >"$log/builder.log" 2>&1 ||
        fail "making the builder (see $log/builder.log)"
    touch "$builder/.made"
fi
# Every file of the checkout that git knows or would add, by name and content.
files() { git -C "$src" ls-files -z -co --exclude-standard; }
inputs=$(cd "$src" && files | xargs -0 sha256sum | sha256sum | cut -d' ' -f1)
if [ "$(cat "$pkg/inputs" 2>/dev/null)" = "$inputs" ] && ls "$pkg"/zinewerks_*.deb >/dev/null 2>&1; then
    step "package: inputs unchanged, $(basename "$pkg"/zinewerks_*.deb) kept"
else
    step "package: built in the builder by the README's lines, as its user"
    rm -f "$pkg"/*.deb "$pkg"/*.changes "$pkg"/*.buildinfo "$pkg/inputs"
    home=$builder/home/builder
    rm -rf "$home/zinewerks" "$home"/zinewerks[_-]*
    mkdir "$home/zinewerks"
    (cd "$src" && files | xargs -0 cp -p --parents -t "$home/zinewerks") || fail "copying the checkout"
    # The indented lines between the README's two markers of the package build.
    sed -n '/^<!-- The package check .* runs these lines as they stand. -->$/,/^<!-- End of the package build. -->$/p' \
        "$src/README.md" | sed -n 's/^    //p' >"$home/readme-lines.sh"
    [ -s "$home/readme-lines.sh" ] || fail "no package build lines between the README's markers"
    sed 's/^/  README: /' "$home/readme-lines.sh"
    in_builder chown -R builder:builder /home/builder
    in_builder runuser -l builder -c "cd zinewerks && set -ex && . ../readme-lines.sh" \
        >"$log/readme-build.log" 2>&1 ||
        fail "the README's package build (see $log/readme-build.log): $(tail -5 "$log/readme-build.log")"
    cp "$home"/zinewerks*.deb "$home"/zinewerks_*.changes "$home"/zinewerks_*.buildinfo "$pkg/" ||
        fail "the README's package build left no package"
    # The saver into xscreensaver's list, as whirl(6) and the README say.
    said=$(in_builder runuser -l builder -c "whirl --xscreensaver-add" 2>&1) ||
        fail "whirl --xscreensaver-add in the builder: $said"
    in_builder runuser -l builder -c "grep -q 'whirl --root' .xscreensaver" ||
        fail "whirl --xscreensaver-add left no entry in ~/.xscreensaver: $said"
    in_builder runuser -l builder -c "rm -f .xscreensaver"
    step "whirl --xscreensaver-add in the builder: $said"
    echo "$inputs" >"$pkg/inputs"
    step "package: built $(basename "$pkg"/zinewerks_*.deb)"
fi
deb=$(ls "$pkg"/zinewerks_*_*.deb | grep -v dbgsym)
changes=$(ls "$pkg"/zinewerks_*.changes)

# --- 2. what the desktop and Debian's tools say of it -------------------------
lintian --info --pedantic --fail-on error,warning,info "$changes" >"$log/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v 'root privileges' "$log/lintian.log")"
grep -v 'root privileges' "$log/lintian.log" | sed 's/^/lintian: /'
step "lintian: clean (overrides: debian/zinewerks.lintian-overrides)"
contents=$pkg/contents
rm -rf "$contents" && dpkg-deb -x "$deb" "$contents"
for f in "$contents"/usr/share/applications/*.desktop; do
    desktop-file-validate "$f" || fail "desktop-file-validate $(basename "$f")"
    # Its icon comes with the package, or with the stock theme every desktop has.
    icon=$(sed -n 's/^Icon=//p' "$f")
    ls "$contents"/usr/share/icons/hicolor/*/apps/"$icon".png >/dev/null 2>&1 ||
        find /usr/share/icons/hicolor /usr/share/icons/Adwaita -name "$icon.*" 2>/dev/null | grep -q . ||
        fail "$(basename "$f"): no icon $icon in the package, hicolor or Adwaita"
done
appstreamcli validate --no-net --pedantic "$contents"/usr/share/metainfo/*.xml >"$log/appstream.log" 2>&1 ||
    fail "appstreamcli: $(cat "$log/appstream.log")"
pages=0
for page in "$contents"/usr/share/man/man*/*; do
    # A page that only points at another (.so) is read from the manual's top.
    warnings=$(cd "$contents/usr/share/man" && man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -l $(basename "$page"): $warnings"
    text=$(cd "$contents/usr/share/man" && MANWIDTH=80 man -l "$page" 2>/dev/null)
    grep -q '^EXIT STATUS' <<<"$text" || fail "man -l $(basename "$page"): no EXIT STATUS section"
    pages=$((pages + 1))
done
step "desktop-file-validate, appstreamcli validate, man -l ($pages pages): clean"

# --- 3. the clean root -------------------------------------------------------
depends=$(dpkg-deb -f "$deb" Depends)
deps_key=$(sha256sum <<<"$depends" | cut -c1-16)
layer=$pkg/root-deps-$deps_key
if [ ! -e "$layer/.made" ]; then
    step "clean root: the package's dependencies from the archive (once per dependency list)"
    rm -rf "$pkg"/root-deps-*
    cp -a "$base" "$layer"
    cp /etc/resolv.conf "$layer/etc/resolv.conf"
    unshare --mount --pid --fork --mount-proc="$layer/proc" chroot "$layer" sh -c "
        set -e
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get satisfy -y -qq --no-install-recommends '$depends'
        apt-get clean
        useradd --create-home --shell /bin/sh player" >"$log/dependencies.log" 2>&1 ||
        fail "installing the dependencies (see $log/dependencies.log)"
    touch "$layer/.made"
fi

run=$(mktemp -d "$pkg/run.XXXXXX")
trap 'rm -rf "$run"' EXIT
mkdir "$run/upper" "$run/work" "$run/root" "$run/checks"
cp "$deb" "$here/in_root.sh" "$here/top_ten.txt" "$here/help_page.txt" "$here/saver_settings.txt" "$run/checks/"
chmod -R a+rX "$run/checks"
step "clean root: installing $(basename "$deb") and running the programs as an ordinary user"
unshare --mount --pid --fork sh -c '
    set -e
    mount -t overlay overlay -o lowerdir="$1",upperdir="$2/upper",workdir="$2/work" "$2/root"
    mount -t proc proc "$2/root/proc"
    mkdir -p "$2/root/checks" && mount --bind "$2/checks" "$2/root/checks"
    chroot "$2/root" dpkg -i "/checks/$(basename "$3")"
    chroot "$2/root" runuser -l player -c "sh /checks/in_root.sh"
' sh "$layer" "$run" "$deb" >"$log/in-root.log" 2>&1
status=$?
sed 's/^/  /' "$log/in-root.log" | grep -v '^  (Reading database' | tail -n 40
[ "$status" -eq 0 ] || fail "in the clean root (see $log/in-root.log)"
step "clean root: every program ran from PATH"
