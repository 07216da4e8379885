# The two commands: `make run` and `make test`. Each installs what is missing, then builds.
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 120

.PHONY: all deps build test run demo package bench fuzz clean

all: build

DEPS_GROUP = build
deps:
	@scripts/deps.sh $(DEPS_GROUP)

build: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

# The tests need more packages than the programs do, and a build tree first made without them
# (by `make run`) is told to build them now.
test:
	@scripts/deps.sh test
	cmake -S . -B $(BUILD) -G Ninja -DONDELLE_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The player, in a working folder of its own: its data files land there, not in the tree. The
# first time, that folder gets an album of the demo tracks that the build makes.
run: build
	scripts/run-folder.sh $(BUILD) $(BUILD)/run-player
	cd $(BUILD)/run-player && ../player/ondelle

# wavtag at work on a demo tone that the build makes.
demo: build
	scripts/demo.sh $(BUILD)

# A Debian package of the three programs, in $(BUILD)/.
# (A target's variable reaches its prerequisites: the package's tools are installed with the rest.)
package: DEPS_GROUP = package
package: build
	cmake --build $(BUILD) --target package

bench:
	@scripts/deps.sh bench
	@[ -f build-bench/build.ninja ] || cmake -S . -B build-bench -G Ninja \
		-DCMAKE_BUILD_TYPE=Release -DONDELLE_TESTS=OFF -DONDELLE_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	bench/run.sh build-bench

fuzz:
	@scripts/deps.sh fuzz
	@[ -f build-fuzz/build.ninja ] || CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DONDELLE_TESTS=OFF -DONDELLE_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-bench build-fuzz
