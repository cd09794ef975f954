BUILD ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build run test bench screenshots package clean

deps:
	@scripts/install-deps.sh

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	@cmake --build $(BUILD)

run: build
	$(BUILD)/program/quillset

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 300

bench: build
	cmake --build $(BUILD) --target benchmarks

screenshots: build
	cmake --build $(BUILD) --target screenshots

package: build
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD)
