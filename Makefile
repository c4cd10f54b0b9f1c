# Plain entry points. `make test` installs what the build needs (if missing),
# configures, builds and runs every test.
BUILD ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: setup configure build test bench clean

setup:
	scripts/setup

configure: setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 300

bench: build
	scripts/run-benchmarks $(BUILD)

clean:
	rm -rf $(BUILD)
