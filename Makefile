# make play: set up, build and start the game.  make test: set up, build and run every test,
# then the same suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
# make install PREFIX=DIR: build and install under DIR (default /usr/local; DESTDIR is honoured).
# make package: build the Debian package into $(BUILD)/.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local

.PHONY: play test deps build build-asan test-main test-asan bench clean install package

play: build
	./$(BUILD)/app/veravoz play $(ARGS)

test: test-main test-asan

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVERAVOZ_SANITIZE=ON -DVERAVOZ_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-main: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
