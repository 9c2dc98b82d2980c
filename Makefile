# Quadrimosaic: the two commands a player or a maintainer needs, and a few more.
#   make            build the game in build/, nothing else (what make play builds, not started)
#   make play      set up what the game needs, build it and start it in a window
#   make test      set up what the tests need too, build everything and run every test
#   make install   a release build of both programs, installed stripped under PREFIX (in GAMESDIR)
#   make uninstall remove what make install put under PREFIX
#   make package   a release build as a Debian package (.deb) in build-release/
#   make play-web  the game in a web browser, served on this machine
BUILD ?= build
RELEASE ?= build-release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
# Where under PREFIX the programs go: games, as Debian keeps its games, or bin for a home install.
GAMESDIR ?= games

.PHONY: game play test build bootstrap bootstrap-bench web play-web test-sanitize fuzz soak screenshots \
	bench-headless bench-window bench-web release install uninstall package clean format

# Runs a build step with its chatter in LOG; shows the chatter only when the step fails.
#   $(call quietly,LOG,COMMANDS)
quietly = mkdir -p $(dir $(1)) && { $(2); } >$(1) 2>&1 || { cat $(1) >&2; echo "failed: see $(1)" >&2; exit 1; }

# The game only: no test tool is installed or built. The first target, so plain make builds it.
game:
	@scripts/bootstrap game
	@echo "Building the game in $(BUILD)/ ..."
	@$(call quietly,$(BUILD)/play.log,cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TESTS=OFF && \
		cmake --build $(BUILD) -j $(JOBS) --target quadrimosaic)

bootstrap:
	@scripts/bootstrap test

# What only the benches use (the peers, the window manager, valgrind, Lighthouse) besides the tests'.
bootstrap-bench:
	@scripts/bootstrap bench

play: game
	@$(BUILD)/quadrimosaic

# The tests' builds stop at any warning: a warning is a fault to mend before it is merged.
build: bootstrap
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TESTS=ON -DQM_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The game for web browsers: a static site in build-web/site/ that any web server can serve.
web:
	@scripts/bootstrap web
	@scripts/build-web

# The site served on this machine only, by Python's own web server.
WEB_PORT ?= 8000
play-web: web
	@scripts/serve-web build-web/site $(WEB_PORT)

test: build web
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-sanitize

test-sanitize: bootstrap
	@cmake -S . -B build-sanitize -DQM_SANITIZE=ON -DQM_WERROR=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# The saved-game reader and the script runner's reader under libFuzzer, FUZZ_SECONDS each, from
# copies of their seeds (the copies grow; the committed seeds stay small). The scripts' seeds are
# the end-to-end test scripts and a few of odd bytes.
FUZZ_SECONDS ?= 60
fuzz: bootstrap
	@cmake -S . -B build-fuzz -DQM_FUZZ=ON -DQM_WINDOW=OFF -DQM_WERROR=ON -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target load_game_fuzzer script_fuzzer
	@rm -rf build-fuzz/corpus build-fuzz/script_corpus && mkdir -p build-fuzz/corpus build-fuzz/script_corpus
	@cp fuzz/corpus/* build-fuzz/corpus/ && cp fuzz/script_corpus/* tests/scripts/*.script build-fuzz/script_corpus/
	@cd build-fuzz && ./fuzz/load_game_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
		-max_len=4096 corpus
	@cd build-fuzz && ./fuzz/script_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
		-max_len=4096 script_corpus

# The long soak: SOAK_EVENTS random keys, mouse moves and buttons through every screen of the game,
# under the sanitizers.
SOAK_EVENTS ?= 1000000
soak: bootstrap
	@cmake -S . -B build-sanitize -DQM_SANITIZE=ON -DQM_WERROR=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build build-sanitize -j $(JOBS) --target qm_tests
	@QM_SOAK_EVENTS=$(SOAK_EVENTS) build-sanitize/tests/qm_tests --gtest_filter='Soak.*'

# The script runner's speed over a 9 x 9 game at the highest mix-up level, its shuffle and 100 slides:
# CPU time of the whole process, the median of 21 runs (and the instructions, with valgrind installed).
bench-headless: bootstrap-bench
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target quadrimosaic-script
	@bench/headless_bench.sh $(BUILD)/quadrimosaic-script

# The window as a player sees it, beside the limit clients and the peers: on DESKTOP (desktop unless
# given: Xvfb with a window manager and a session bus), RUNS runs (7 unless given).
bench-window: bootstrap-bench build
	@bench/window_bench.sh $(BUILD)/quadrimosaic $(or $(RUNS),7) $(or $(DESKTOP),desktop)

# The page in headless Chromium (its paints, its CPU, slides at slowed-down CPUs, its size, Lighthouse's
# scores), then the window's bench beside it in the same run.
bench-web: bootstrap-bench build web
	@node bench/web_bench.js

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
		-DQM_TESTS=OFF -DQM_WERROR=OFF -DQM_INSTALL_GAMESDIR=$(GAMESDIR) && cmake --build $(RELEASE) -j $(JOBS))

# The Debian package's own files (its changelog, its word to lintian) stay out of an install.
install: release
	@cmake --install $(RELEASE) --prefix $(PREFIX) --strip --component game

# The files make install puts under PREFIX, found by installing into a scratch folder, are removed
# from PREFIX, and the folders of the game's own that they leave empty. Saved games stay.
uninstall: release
	@rm -rf $(RELEASE)/uninstall && DESTDIR=$(CURDIR)/$(RELEASE)/uninstall \
		cmake --install $(RELEASE) --prefix $(PREFIX) --component game >/dev/null
	@cd $(RELEASE)/uninstall/$(PREFIX) && find . ! -type d | while read -r f; do \
		[ ! -e "$(PREFIX)/$$f" ] || rm -v "$(PREFIX)/$$f"; done
	@rmdir --ignore-fail-on-non-empty $(PREFIX)/share/doc/quadrimosaic 2>/dev/null || true
	@rm -rf $(RELEASE)/uninstall

package: release
	@rm -f $(RELEASE)/*.deb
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
