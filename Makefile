# The two commands: `make run` and `make test`. Both install what they need first.
DATOS  ?= $(CURDIR)/datos
PUERTO ?= 8080
JOBS   ?= $(shell nproc)

DEBUG_DIR   := build/debug
RELEASE_DIR := build/release

.PHONY: run test deps build-debug build-release unit e2e bench clean format

deps:
	@scripts/install-deps

build-release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE_DIR) --target tarvelo -j $(JOBS)

build-debug: deps
	@cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVELO_SANITIZE=ON >/dev/null
	@cmake --build $(DEBUG_DIR) -j $(JOBS)

run: build-release
	$(RELEASE_DIR)/tarvelo -datos "$(DATOS)" -puerto $(PUERTO)

# Unit tests (sanitized debug build), then the browser tests against that build.
test: build-debug
	@cd $(DEBUG_DIR) && ctest --output-on-failure -j $(JOBS)
	@if [ -x e2e/run ]; then e2e/run $(DEBUG_DIR)/tarvelo; fi

unit: build-debug
	@cd $(DEBUG_DIR) && ctest --output-on-failure -j $(JOBS)

e2e: build-debug
	@e2e/run $(DEBUG_DIR)/tarvelo

# Benchmarks are run by hand on an optimised build; they are not part of `make test`.
bench: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)
	@for b in $(RELEASE_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
