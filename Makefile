# Wrappers around CMake/CTest. `make play` and `make test` are the two commands
# the README names; both set up the machine first.
JOBS ?= $(shell nproc)
BUILD ?= build/relwithdebinfo
SAN_BUILD ?= build/sanitize
ARGS ?=

.PHONY: setup configure build play test sanitize-test bench clean

setup:
	bash scripts/setup.sh

configure:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: setup build
	bash scripts/play.sh $(BUILD) $(ARGS)

test: setup build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

sanitize-test: setup
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=sanitize
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -L 'unit|integration' --timeout 900

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf build
