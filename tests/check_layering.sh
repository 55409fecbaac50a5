#!/usr/bin/env bash
# The layering both ways. Program folders reach the host only through
# platform/: no SDL, curses or POSIX headers, and no direct reads of the host
# clock. And platform/ never reaches up into a program: it includes no
# program header, and no program's main lives in it (only its tests, tools
# and demos have one), and no program or front end ends a run by exit.
# Then the X headers, and the build files' globs, include paths and
# dependencies.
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

# The X headers belong to the desktop window's display part alone
# (x_window.*): their names (None, Bool, Status) clash with other headers.
bad=$(grep -rnE '#include *<X11/' platform game helpfront memreport saver shell site \
      --include='*.cpp' --include='*.h' | grep -vE '^platform/front/desktop/x_window\.(cpp|h):')
if [ -n "$bad" ]; then
  echo "X headers outside platform/front/desktop/x_window:"
  echo "$bad"
  status=1
fi

# The build files: every library's sources are named in its sources.cmake
# or CMakeLists.txt (no globs); no build puts the top of the tree on the
# include path, so includes reach only the include roots of linked
# libraries; and nothing under platform/ waits for a program to be built.
cmake_files=$(git ls-files 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake' 2>/dev/null ||
              find . \( -name CMakeLists.txt -o -name '*.cmake' \) | grep -vE '^\./(build|obj-)')
# shellcheck disable=SC2086 # one name a line, no spaces in the tree's paths
bad=$(grep -nE 'file *\( *GLOB' $cmake_files)
if [ -n "$bad" ]; then
  echo "globs in the build files:"
  echo "$bad"
  status=1
fi
# shellcheck disable=SC2086
bad=$(grep -nE 'include_directories *\(.*\$\{(ZINE_ROOT|CMAKE_SOURCE_DIR|PROJECT_SOURCE_DIR|WHIRL_REPO_DIR)\}(/\.\.)?[ )]' $cmake_files)
if [ -n "$bad" ]; then
  echo "the top of the tree on the include path:"
  echo "$bad"
  status=1
fi
bad=$(grep -rnE 'add_dependencies *\([^)]*[ (](pyrocat|whirlhlp|lenshelp|lens|whirl|zineshell)[ )]' platform \
      --include=CMakeLists.txt --include='*.cmake')
if [ -n "$bad" ]; then
  echo "a library under platform/ waits for a program:"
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
