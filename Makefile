# SPDX-License-Identifier: GPL-3.0-or-later
BUILD ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build run test bench screenshots package fuzz clean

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

# Each libFuzzer target for FUZZ_SECONDS, one after another, growing a corpus in the fuzz build
# from our seeds; a fault stops the run and leaves its input in $(FUZZ_BUILD)/artifacts.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_TARGETS = fuzz_info_file fuzz_dump_round_trip fuzz_xmp_update fuzz_append_update
# clang with its libFuzzer and sanitizer runtimes; llvm for readable crash reports.
FUZZ_PACKAGES = clang libclang-rt-dev llvm

fuzz:
	@scripts/install-deps.sh $(FUZZ_PACKAGES)
	@test -f $(FUZZ_BUILD)/build.ninja || \
		CXX=clang++ cmake -S tools/pdftk/fuzz -B $(FUZZ_BUILD) -G Ninja
	@cmake --build $(FUZZ_BUILD)
	@mkdir -p $(FUZZ_BUILD)/artifacts
	@for t in $(FUZZ_TARGETS); do \
		seeds=tools/pdftk/fuzz/corpus/$${t#fuzz_}; \
		mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
		echo "== $$t for $(FUZZ_SECONDS) s"; \
		$(FUZZ_BUILD)/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=2048 \
			-print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$t- \
			$(FUZZ_BUILD)/corpus/$$t $$seeds || exit 1; \
	done

clean:
	rm -rf $(BUILD)
