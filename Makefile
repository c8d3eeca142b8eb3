# Two commands on a fresh machine:
#   make demo      main job: build, install into .venv, run the quickstart and
#                  render every pattern into gallery/
#   make test      build everything and run every test (native and Python)
# Each target sets itself up: it finds CPython 3.13, creates .venv, installs
# what it needs from PyPI and, as root, the Debian packages it lacks.

SHELL := /bin/bash
VENV := .venv
PY := $(VENV)/bin/python
BUILD := build/wheel
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
export CMAKE_BUILD_PARALLEL_LEVEL := $(JOBS)

.PHONY: all demo gallery test install native-deps bench digests clean sanitize checked-deps valgrind fuzz

all: test

$(VENV)/.ready: requirements/dev.txt requirements/gallery.txt
	@py=$$(tools/find-python313.sh) || exit 1; \
	  if [ ! -x $(PY) ] || ! $(PY) -c 'import sys; sys.exit(sys.version_info[:2] != (3, 13))' 2>/dev/null; then \
	    rm -rf $(VENV) && "$$py" -m venv $(VENV) || { echo "could not create $(VENV) with $$py (is its venv module installed?)" >&2; exit 1; }; \
	  fi
	$(PY) -m pip install --quiet --upgrade pip
	@tools/need-debian-packages.sh libasound2-dev pkg-config
	$(PY) -m pip install --quiet -r requirements/dev.txt
	@touch $@

# GoogleTest (and Google Benchmark for `make bench`) come from Debian, and so
# does the python3 of the package test's plain C++ build.
native-deps:
	@tools/need-debian-packages.sh libgtest-dev python3

# Builds the extension with the native tests in one CMake tree and installs
# the module into .venv. The build tree is kept, so rebuilds are incremental.
install: $(VENV)/.ready native-deps
	$(PY) -m pip install --quiet --no-build-isolation --no-deps \
	  -Cbuild-dir=$(BUILD) -Ccmake.define.VELMORA_BUILD_TESTS=ON .

test: install checked-deps
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(PY) -m pytest -q -n $(JOBS) -m 'not realtime' tests/python
	$(PY) -m pytest -q -m realtime tests/python
	$(run_valgrind)
	tools/sanitize.sh $(PY)

# ---- checked runs -------------------------------------------------------------
# `make test` ends with these two; each also runs on its own.
#   sanitize   AddressSanitizer + UBSan build in build/asan, both suites (tools/sanitize.sh)
#   valgrind   memcheck over the native tests and tests/valgrind/workload.py
#   fuzz       libFuzzer over the native constructors for FUZZ_SECONDS (clang)
VALGRIND := valgrind --quiet --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite \
  --show-leak-kinds=definite --error-exitcode=1 --num-callers=40 --suppressions=tests/valgrind/python.supp
FUZZ_SECONDS ?= 60

checked-deps:
	@tools/need-debian-packages.sh libasan8 libubsan1 valgrind

define run_valgrind
$(VALGRIND) $(BUILD)/tests/native/velmora_native_tests --gtest_brief=1
PYTHONMALLOC=malloc $(VALGRIND) $(PY) tests/valgrind/workload.py
PYTHONMALLOC=malloc $(VALGRIND) --suppressions=tests/valgrind/numpy.supp $(PY) tests/valgrind/workload_bulk.py
endef

sanitize: $(VENV)/.ready native-deps checked-deps
	tools/sanitize.sh $(PY)

valgrind: install checked-deps
	$(run_valgrind)

fuzz: $(VENV)/.ready
	@tools/need-debian-packages.sh clang libclang-rt-dev
	mkdir -p build/fuzz/corpus
	PATH="$(CURDIR)/$(VENV)/bin:$$PATH" cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPython_EXECUTABLE=$(CURDIR)/$(PY) -DVELMORA_BUILD_FUZZ=ON \
	  -DVELMORA_SANITIZE=address,undefined >build/fuzz.configure.log
	PATH="$(CURDIR)/$(VENV)/bin:$$PATH" cmake --build build/fuzz --target velmora_fuzz
	build/fuzz/tests/fuzz/velmora_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=build/fuzz/ build/fuzz/corpus

define render_gallery
$(PY) -m pip install --quiet -r requirements/gallery.txt
$(PY) tools/gallery.py --out gallery
endef

demo: install
	$(PY) examples/quickstart.py
	$(render_gallery)
	$(VENV)/bin/velmora-live render examples/show.toml --beats 8 --out build/show.csv

gallery: install
	$(render_gallery)

# Regenerate the committed table digests after a deliberate change to a table.
digests: $(VENV)/.ready
	$(PY) src/packs/gen/generate.py --packs all --write-digests src/packs/tables.sha256

bench: $(VENV)/.ready
	@tools/need-debian-packages.sh libbenchmark-dev valgrind
	$(PY) -m pip install --quiet --no-build-isolation --no-deps \
	  -Cbuild-dir=build/bench -Ccmake.define.VELMORA_BUILD_BENCH=ON .
	cmake --build build/bench --target velmora_bench_native velmora_bench_floor velmora_bench_bulk_native
	$(PY) bench/bench_calls.py --floor-dir build/bench/bench --callgrind
	build/bench/bench/velmora_bench_native
	$(PY) bench/bench_bulk.py --native build/bench/bench/velmora_bench_bulk_native
	$(PY) bench/bench_live.py

clean:
	rm -rf build gallery $(VENV)
