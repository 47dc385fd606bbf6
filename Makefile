# The two commands of the README: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The builds below (and cmake's own makes) keep quiet about the directories they enter.
MAKEFLAGS += --no-print-directory

.PHONY: deps configure build play test release bench balance sanitize soak clean web web-serve web-test

deps:
	@scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Builds only the game, then plays it.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target racer
	@scripts/play.sh $(BUILD)

# The tests, then the checks that keep the code clean: no include circle between game folders,
# the tree formatted, every header compiling on its own, no clang-tidy finding.
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@scripts/include_cycles.py
	@scripts/check_format.sh
	@cmake --build $(BUILD) -j $(JOBS) --target header_check
	@scripts/tidy.py $(BUILD) $(JOBS)

# The shipped optimisation (Release, warnings as errors) built and tested in its own tree; CI runs it
# after `make test`.
release:
	@$(MAKE) build BUILD=build-release CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Release -DRACER_BUILD_BENCH=OFF"
	@cd build-release && ctest --output-on-failure -j $(JOBS)

bench: build
	@scripts/bench.sh $(BUILD)

# Every level raced at a sweep of reaction delays: CSV and chart under $(BUILD)/balance.
balance: build
	@$(BUILD)/racer-balance --out $(BUILD)/balance

# The tests once more with address and undefined-behaviour sanitizers.
sanitize:
	@$(MAKE) build BUILD=build-asan CMAKE_FLAGS="-DRACER_SANITIZE=ON -DRACER_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug"
	@cd build-asan && ctest --output-on-failure -j $(JOBS)

# SOAK_RACES (default 300) autoplayed races in one process under the address and leak sanitizers (the
# sanitize tree): fails on a leak, a report, an unexpected result, or resident memory after the last
# race more than 10 % above race 30's.
SOAK_RACES ?= 300
soak: deps
	@cmake -S . -B build-asan -DRACER_SANITIZE=ON -DRACER_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build build-asan -j $(JOBS) --target racer_soak
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 build-asan/racer_soak $(SOAK_RACES)

# libFuzzer targets (clang, sources instrumented with address and undefined-behaviour sanitizers),
# each run for FUZZ_SECONDS (default 60). Not part of `make test`, which runs the kept corpora once.
FUZZ_SECONDS ?= 60
fuzz: deps
	@CXX=clang++ cmake -S . -B build-fuzz -DRACER_FUZZ=ON -DRACER_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_tables fuzz_save fuzz_content fuzz_text fuzz_image
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz.sh build-fuzz

# The game for a browser page, built with emcc into build-web (index.html, racer.js, racer.wasm and
# racer.data, the packed content); Bullet comes from Debian's source package, built once and kept there.
web:
	@scripts/deps.sh web
	@scripts/web/build.sh build-web $(JOBS)

# Serves build-web on http://127.0.0.1:$${PORT:-8080}/.
web-serve: web
	@scripts/web/serve.py build-web

# The web build in headless Chromium: home screen, a race, a vehicle change, the save after a reload.
web-test: web
	@/usr/bin/python3 tests/web/browser_test.py build-web

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-release build-web
