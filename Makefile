# The two set-up commands: `make run` and `make test`. Both install what is
# missing on Debian first.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz

.PHONY: run test deps build build-asan fuzz bench clean web

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZINE_SANITIZE=ON -DZINE_BENCH=OFF >/dev/null
	cmake --build $(ASAN_BUILD) -j$(JOBS)

# The main program: the game.
run: build
	@if [ -x $(BUILD)/bin/pyrocat ]; then cd $(BUILD)/bin && ./pyrocat; else $(BUILD)/bin/lens; fi

test: build build-asan
	cd $(BUILD) && ctest -j$(JOBS) --output-on-failure --timeout 600
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest -j$(JOBS) --output-on-failure --timeout 900

# libFuzzer targets (clang): make fuzz, then run build-fuzz/fuzz/NAME.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DZINE_FUZZ=ON -DZINE_BENCH=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j$(JOBS)

# The web edition: the site in build-web/site (tools/build-web.sh).
WEB_BUILD ?= build-web
web: build
	JOBS=$(JOBS) tools/build-web.sh $(BUILD) $(WEB_BUILD)

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
