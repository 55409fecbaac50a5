#!/usr/bin/env bash
# Program folders reach the host only through platform/: no SDL, curses or
# POSIX headers, and no direct reads of the host clock.
set -u
root=${1:-.}
cd "$root" || exit 2
bad=$(grep -rnE '#include *<(SDL|curses|ncurses|unistd\.h|sys/|termios)|std::chrono::(system|steady|high_resolution)_clock|[^a-z_]time\(nullptr\)|[^a-z_]time\(NULL\)|gettimeofday|clock_gettime|localtime' \
      game helpfront memreport saver shell 2>/dev/null \
      | grep -v '/tests/' | grep -v '^saver/win32/')
if [ -n "$bad" ]; then
  echo "host access outside platform/:"
  echo "$bad"
  exit 1
fi
# platform/* other than the front ends stays free of SDL and curses.
bad=$(grep -rnE '#include *<(SDL|curses|ncurses)' platform --include='*.cpp' --include='*.h' | grep -v '^platform/front/')
if [ -n "$bad" ]; then
  echo "window or terminal headers outside platform/front:"
  echo "$bad"
  exit 1
fi
echo "layering: clean"
