#!/usr/bin/env bash
# Installs the Debian packages of tools/deps.txt that are missing: those of
# the run group (tools/install-deps.sh run), of run and web (web), or of
# every group (test, the default).
set -eu
cd "$(dirname "$0")/.."
want=${1:-test}
case "$want" in run | web | test) ;; *) echo "usage: tools/install-deps.sh [run|web|test]" >&2; exit 2 ;; esac
missing=()
group=
while read -r pkg _; do
  case "$pkg" in ''|'#'*) continue ;; '['*']') group=${pkg:1:-1}; continue ;; esac
  [ "$want" = test ] || [ "$group" = run ] || [ "$group" = "$want" ] || continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < tools/deps.txt
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
