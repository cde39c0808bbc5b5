# Velmora: `make run` starts the program, `make test` builds and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps peers double configure build run test sanitize tsan bench clean

deps:
	@bash scripts/install-deps.sh

peers:
	@bash scripts/install-peers.sh

# The product-server double in the foreground, to try the program against it by hand (Ctrl+C ends it).
double: peers
	@node tests/peers/server-double/double.js --consent-page --banner

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/bin/velmora

test: build peers
	@bash scripts/headless-session.sh ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 300

# The core tests again under AddressSanitizer+UndefinedBehaviorSanitizer and ThreadSanitizer.
sanitize: deps peers
	@JOBS=$(JOBS) bash scripts/sanitizer-tests.sh

# Only the ThreadSanitizer part: the threaded tests, the input reader's and the tick's among them.
tsan: deps peers
	@JOBS=$(JOBS) bash scripts/sanitizer-tests.sh tsan

bench: build
	@bash scripts/run-benchmarks.sh $(BUILD_DIR)

clean:
	@rm -rf $(BUILD_DIR)
