# The two set-up commands: `make run` and `make test`. Both install what is
# missing on Debian first.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
RELEASE_BUILD ?= build-release
FUZZ_BUILD ?= build-fuzz

.PHONY: run test deps deps-run deps-web lint build build-asan build-release fuzz bench format format-check clean web

# tools/deps.txt in three groups: what the game needs (run), what the web
# site adds (web), and the rest.
deps:
	@tools/install-deps.sh test

deps-run:
	@tools/install-deps.sh run

deps-web:
	@tools/install-deps.sh web

# Our own builds make warnings errors (ZINE_WERROR); a packager's build with
# the compiler's defaults leaves them warnings.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINE_BENCH=ON -DZINE_WERROR=ON >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZINE_SANITIZE=ON -DZINE_BENCH=OFF -DZINE_WERROR=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j$(JOBS)

# The Release type, as a package is built, with warnings as errors too.
build-release: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DZINE_BENCH=OFF -DZINE_WERROR=ON >/dev/null
	cmake --build $(RELEASE_BUILD) -j$(JOBS)

# The main program: the game, and only what it needs built. It ends with
# status 1 (0 when its window is closed twice), which is no failure here.
run: deps-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINE_BENCH=OFF -DZINE_WERROR=ON >/dev/null
	cmake --build $(BUILD) -j$(JOBS) --target pyrocat
	@cd $(BUILD)/bin && ./pyrocat; status=$$?; [ $$status -le 1 ] || exit $$status

# The sanitizer run checks for leaks too. tests/lsan.supp names the system
# libraries whose leaks are not ours; matching them needs whole stacks, hence
# the slow unwinder.
LSAN_OPTIONS_TEST = suppressions=$(CURDIR)/tests/lsan.supp:fast_unwind_on_malloc=0

# The Release build runs the suite too, all but the checks whose subject is
# the same whatever the type here: whirl.scr (a cross build of its own), the
# Debian package and the web site (each built once, from the plain build).
RELEASE_SKIP = ^(whirl_scr_wine|package_clean_root|web_site)$$

test: build build-asan build-release
	tools/check-format.sh
	tools/lint.sh $(BUILD)
	cd $(BUILD) && ctest -j$(JOBS) --output-on-failure --timeout 600
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=$(LSAN_OPTIONS_TEST) \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest -j$(JOBS) --output-on-failure --timeout 900
	cd $(RELEASE_BUILD) && ctest -j$(JOBS) --output-on-failure --timeout 600 -E '$(RELEASE_SKIP)'

# libFuzzer targets (clang): make fuzz, then run build-fuzz/fuzz/NAME.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DZINE_FUZZ=ON -DZINE_BENCH=OFF -DZINE_WERROR=ON >/dev/null
	cmake --build $(FUZZ_BUILD) -j$(JOBS)

# clang-format over every tracked C++ file: `format` rewrites them,
# `format-check` only reports what differs.
format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

format-check:
	tools/check-format.sh

# shellcheck over every shell script, clang-tidy over the production code
# (tools/lint.sh; the checks are in .clang-tidy).
lint: build
	tools/lint.sh $(BUILD)

# The web edition: the site in build-web/site (tools/build-web.sh), with
# only what it needs installed and built: the web group of tools/deps.txt,
# and of the native build the three host tools that make its data.
WEB_BUILD ?= build-web
web: deps-web
	JOBS=$(JOBS) tools/build-web.sh $(BUILD) $(WEB_BUILD)

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
