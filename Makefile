# Plain entry points. `make test` installs what the build needs (if missing),
# configures, builds and runs every test.
BUILD ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: setup configure build test bench bench-whole run clean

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

# Whole-program figures of the reminder on a private Xvfb, next to a bare SDL2
# window: start-up to the first complete frame, idle CPU, resident memory.
bench-whole: build
	mainwindow/bench/measure_quillet.sh $(BUILD)

# The reminder on sample data in a demo folder (see scripts/run-demo); without
# a display it runs on a private virtual one and leaves a screenshot.
run: build
	scripts/run-demo $(BUILD)

clean:
	rm -rf $(BUILD)
