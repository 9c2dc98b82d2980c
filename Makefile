# Quadrimosaic: the two commands a player or a maintainer needs, and a few more.
#   make play   set up, build and start the game in a window
#   make test   set up, build and run every test
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: play test build bootstrap test-sanitize fuzz soak screenshots install clean

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@$(BUILD)/quadrimosaic

test: build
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

# The README's pictures, taken by the script runner from docs/screenshots/*.script; a fixed time
# of day gives the same shuffle every run. The game is still playing when a script ends (status 3).
screenshots: build
	@cd docs/screenshots && for s in *.script; do \
		st=0; ../../$(BUILD)/quadrimosaic-script --time 09:00:00 $$s >/dev/null || st=$$?; \
		[ $$st = 3 ] || { echo "screenshots: $$s failed ($$st)" >&2; exit 1; }; \
	done

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf build build-sanitize build-fuzz
