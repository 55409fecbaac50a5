#!/usr/bin/env bash
# The layering both ways. Program folders reach the host only through
# platform/: no SDL, curses or POSIX headers, and no direct reads of the host
# clock. And platform/ never reaches up into a program: it includes no
# program header, and no program's main lives in it (only its tests, tools
# and demos have one). And no program or front end ends a run by exit.
set -u
root=${1:-.}
cd "$root" || exit 2
programs='game|helpfront|memreport|saver|shell'
status=0

bad=$(grep -rnE '#include *<(SDL|curses|ncurses|unistd\.h|sys/|termios)|std::chrono::(system|steady|high_resolution)_clock|[^a-z_]time\(nullptr\)|[^a-z_]time\(NULL\)|gettimeofday|clock_gettime|localtime' \
      game helpfront memreport saver shell 2>/dev/null \
      | grep -v '/tests/' | grep -v '^saver/win32/')
if [ -n "$bad" ]; then
  echo "host access outside platform/:"
  echo "$bad"
  status=1
fi

# platform/* other than the front ends stays free of SDL and curses.
bad=$(grep -rnE '#include *<(SDL|curses|ncurses)' platform --include='*.cpp' --include='*.h' | grep -v '^platform/front/')
if [ -n "$bad" ]; then
  echo "window or terminal headers outside platform/front:"
  echo "$bad"
  status=1
fi

# Nothing in platform/ includes a program's header, tests included: the
# platform's tests run without any program.
bad=$(grep -rnE "#include *[\"<]($programs)/" platform --include='*.cpp' --include='*.h')
if [ -n "$bad" ]; then
  echo "program headers included under platform/:"
  echo "$bad"
  status=1
fi

# A main under platform/ belongs to a test, a tool or a demo, never to a
# program.
bad=$(grep -rnE '(^|[^A-Za-z0-9_:.>])main *\(' platform --include='*.cpp' --include='*.h' \
      | grep -vE '^platform/([^:]*/)?(tests|tools|demo)/')
if [ -n "$bad" ]; then
  echo "a main under platform/ outside tests, tools and demos:"
  echo "$bad"
  status=1
fi

# A run ends by returning from main or by throwing pc::ExitRequest, which
# front::RunProgram (platform/front/start) catches; nothing outside the
# tests, tools and demos calls exit, so every front end is shut and every
# file written on the way out.
bad=$(grep -rnE '(std::|[^A-Za-z0-9_:.>]|^)(exit|quick_exit|_Exit) *\(' \
      platform game helpfront memreport saver shell --include='*.cpp' --include='*.h' \
      | grep -vE '^[^:]*/(tests|tools|demo)/' | grep -vE '^[^:]*:[0-9]+: *//')
if [ -n "$bad" ]; then
  echo "a run ended by exit instead of pc::ExitRequest:"
  echo "$bad"
  status=1
fi

[ $status -eq 0 ] && echo "layering: clean"
exit $status
