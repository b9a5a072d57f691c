# make play: set up, build and start the game.  make test: set up, build and run every test
# (the web build's browser tests too), then the same suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
# make install PREFIX=DIR: build and install under DIR (default /usr/local; DESTDIR is honoured).
# make package: build the Debian package into $(BUILD)/.
# make web: build the game as a static web site into build-web/site/; make web-serve: serve it
# on 127.0.0.1:8080 to try it.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local

.PHONY: play test deps build build-asan test-main test-asan bench clean install package web web-serve

play: build
	./$(BUILD)/app/veravoz play $(ARGS)

test: test-main test-asan

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERAVOZ_WEB_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVERAVOZ_SANITIZE=ON -DVERAVOZ_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-main: build web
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

web: deps
	JOBS=$(JOBS) web/build.sh $(BUILD)

web-serve: web
	web/serve.py $(or $(PORT),8080)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-web
