# Quadrimosaic: the two commands a player or a maintainer needs, and a few more.
#   make play      set up what the game needs, build it and start it in a window
#   make test      set up what the tests need too, build everything and run every test
#   make install   a release build of both programs, installed stripped under PREFIX
#   make package   a release build as a Debian package (.deb) in build-release/
#   make play-web  the game in a web browser, served on this machine
BUILD ?= build
RELEASE ?= build-release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: play test build bootstrap web play-web test-sanitize fuzz soak screenshots bench-headless release install package \
	clean format

# Runs a build step with its chatter in LOG; shows the chatter only when the step fails.
#   $(call quietly,LOG,COMMANDS)
quietly = mkdir -p $(dir $(1)) && { $(2); } >$(1) 2>&1 || { cat $(1) >&2; echo "failed: see $(1)" >&2; exit 1; }

bootstrap:
	@scripts/bootstrap test

# The game only: no test tool is installed or built.
play:
	@scripts/bootstrap game
	@echo "Building the game in $(BUILD)/ ..."
	@$(call quietly,$(BUILD)/play.log,cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TESTS=OFF && \
		cmake --build $(BUILD) -j $(JOBS) --target quadrimosaic)
	@$(BUILD)/quadrimosaic

build: bootstrap
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The game for web browsers: a static site in build-web/site/ that any web server can serve.
web:
	@scripts/bootstrap web
	@scripts/build-web

# The site served on this machine only, by Python's own web server.
WEB_PORT ?= 8000
play-web: web
	@echo "Quadrimosaic is at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	@python3 -m http.server --bind 127.0.0.1 --directory build-web/site $(WEB_PORT)

test: build web
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-sanitize

test-sanitize: bootstrap
	@cmake -S . -B build-sanitize -DQM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# The saved-game reader under libFuzzer for FUZZ_SECONDS, from a copy of the seed corpus (the copy
# grows; the committed seeds stay small).
FUZZ_SECONDS ?= 60
fuzz: bootstrap
	@cmake -S . -B build-fuzz -DQM_FUZZ=ON -DQM_WINDOW=OFF -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target load_game_fuzzer
	@rm -rf build-fuzz/corpus && mkdir -p build-fuzz/corpus && cp fuzz/corpus/* build-fuzz/corpus/
	@cd build-fuzz && ./fuzz/load_game_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
		-max_len=4096 corpus

# The long soak: SOAK_EVENTS random keys, mouse moves and buttons through every screen of the game,
# under the sanitizers.
SOAK_EVENTS ?= 1000000
soak: bootstrap
	@cmake -S . -B build-sanitize -DQM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build build-sanitize -j $(JOBS) --target qm_tests
	@QM_SOAK_EVENTS=$(SOAK_EVENTS) build-sanitize/tests/qm_tests --gtest_filter='Soak.*'

# The script runner's speed over a 9 x 9 game at the highest mix-up level, its shuffle and 100 slides:
# CPU time of the whole process, the median of 21 runs (and the instructions, with valgrind installed).
bench-headless: bootstrap
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target quadrimosaic-script
	@bench/headless_bench.sh $(BUILD)/quadrimosaic-script

# The README's pictures, taken by the script runner from docs/screenshots/*.script; a fixed time
# of day gives the same shuffle every run. The game is still playing when a script ends (status 3).
# The browser's picture comes from headless Chromium on the web build.
screenshots: build web
	@cd docs/screenshots && for s in *.script; do \
		st=0; ../../$(BUILD)/quadrimosaic-script --time 09:00:00 $$s >/dev/null || st=$$?; \
		[ $$st = 3 ] || { echo "screenshots: $$s failed ($$st)" >&2; exit 1; }; \
	done
	@node docs/screenshots/in_browser.js

# Both programs in release form; installing and packaging set up nothing on the machine. A
# compiler's new warning must not stop someone installing the game, so warnings stay warnings.
release:
	@echo "Building the release in $(RELEASE)/ ..."
	@$(call quietly,$(RELEASE)/release.log,cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release \
		-DQM_TESTS=OFF -DQM_WERROR=OFF && cmake --build $(RELEASE) -j $(JOBS))

install: release
	@cmake --install $(RELEASE) --prefix $(PREFIX) --strip

package: release
	@$(call quietly,$(RELEASE)/package.log,cpack --config $(RELEASE)/CPackConfig.cmake -B $(RELEASE))
	@ls $(RELEASE)/*.deb

# The house style (.clang-format) on the lines of C++ a change touches, against FORMAT_BASE (the
# last commit unless told): nobody wraps a line by hand, and lines nobody touched stay as they are.
FORMAT_BASE ?= HEAD
format:
	@command -v clang-format-diff >/dev/null || { echo "format: clang-format is not installed" >&2; exit 1; }
	@git diff -U0 --no-color $(FORMAT_BASE) -- '*.cpp' '*.h' | clang-format-diff -p1 -i

clean:
	rm -rf $(BUILD) $(RELEASE) build-sanitize build-fuzz build-web
