# Plain entry points. `make test` installs what the build needs (if missing),
# configures, builds and runs every test.
BUILD ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: setup configure build test bench bench-whole run clean sanitize fuzz package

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

# Whole-program figures on a private Xvfb, interleaved: a bare SDL2 window,
# the platform's idle clock program and the reminder (1000 items): start-up
# to the map and to the first frame, the CPU until then, idle CPU, memory,
# with ratios to the bare window. COMPARE=<build dir> adds that build's
# clock program; ROUNDS=, IDLE= change the defaults (10 rounds, 10 s).
bench-whole: build
	platform/display/sdl/bench/measure_whole.sh $(BUILD)

# The reminder on sample data in a demo folder (see scripts/run-demo); without
# a display it runs on a private virtual one and leaves a screenshot.
run: build
	scripts/run-demo $(BUILD)

# The Debian package build/quillet_<version>_<arch>.deb, for the prefix
# /usr: only what is installed is built, then CPack packs the install rules.
# Its files are stamped with SOURCE_DATE_EPOCH: as set, else the time of the
# last commit, else a fixed time (packaging/source_date_epoch.cmake), so the
# same sources give the same package.
package: setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(BUILD) --target dist platform_programs_stripped packaging_files
	epoch=$$(cmake -DSOURCES=$(CURDIR) -P packaging/source_date_epoch.cmake) && \
	  cd $(BUILD) && SOURCE_DATE_EPOCH=$$epoch cpack

clean:
	rm -rf $(BUILD)

# The whole suite under AddressSanitizer (leaks checked) and
# UndefinedBehaviorSanitizer, in its own build folder. Not part of `test`.
ASAN_BUILD ?= build-asan
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0

sanitize: setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure --timeout 900

# The libFuzzer targets (clang), each run for a few seconds as a test. A long
# run of one: build-fuzz/<folder>/fuzz/<name> -max_total_time=3600 <corpus dir>
FUZZ_BUILD ?= build-fuzz
FUZZ_TARGETS = dos_path_fuzz codepage_fuzz packet_fuzz load_store_fuzz progman_execute_fuzz groups_file_fuzz \
	help_file_fuzz

fuzz:
	scripts/setup scripts/packages.txt scripts/packages-fuzz.txt
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON
	cmake --build $(FUZZ_BUILD) --target $(FUZZ_TARGETS)
	cd $(FUZZ_BUILD) && ctest -R '^fuzz\.' --output-on-failure
