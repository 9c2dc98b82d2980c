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

test-sanitize: bootstrap
	@cmake -S . -B build-sanitize -DQM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && ctest --output-on-failure -j $(JOBS)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf build build-sanitize build-fuzz
