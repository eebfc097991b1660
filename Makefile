# Entry points for people and CI. Every target runs the setup step first.
PRESET ?= debug
JOBS ?= $(shell nproc)

.PHONY: setup build play test thread-test quick asan tsan bench tour crash crash-autoplay fuzz clean web web-serve web-test

setup:
	@./tools/setup.sh

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	@./build/$(PRESET)/src/app/factile $(ARGS)

# The test command: the debug build and all its tests; then ThreadSanitizer over the tests that
# cross threads (label "threads": the analytics readiness check, the remote fetch, the main-thread
# queue and the background work), building only the programs those need; then the browser
# build's tests (web-test, below).
test: build
	@ctest --preset $(PRESET) -j $(JOBS)
	@if [ "$(PRESET)" = debug ]; then \
		$(MAKE) --no-print-directory thread-test && $(MAKE) --no-print-directory web-test; fi

# ThreadSanitizer over the tests labelled "threads" only (`make tsan` runs every test there).
thread-test: setup
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan --target thread_tests -j $(JOBS)
	@ctest --preset tsan -j $(JOBS) -L threads

# A developer's quick run: the debug build and its tests, without the ThreadSanitizer and
# browser passes.
quick: build
	@ctest --preset $(PRESET) -j $(JOBS)

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

tsan:
	@$(MAKE) --no-print-directory test PRESET=tsan

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@./build/release/bench/bench $(ARGS)

# The screenshot tour: every screen and panel, offscreen at 540 x 960, in English and French,
# written to build/tour/<language>/NN-<screen>.png.
tour: build
	@./tools/tour.sh ./build/$(PRESET)/src/app/factile build/tour English French

# The browser build: a static site under build/web/site, made with Debian's Emscripten from
# Debian's sources of the libraries (built once into build/web-deps by tools/web/build-deps.sh).
WEB_DIR := build/web
WEB_ENV := NODE_PATH=/usr/share/nodejs
PORT ?= 8080

web: setup
	@JOBS=$(JOBS) ./tools/web/build-deps.sh
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_DIR) --target factile_site -j $(JOBS)
	@echo "web: the site is in $(WEB_DIR)/site (make web-serve serves it on 127.0.0.1:$(PORT))"

web-serve: web
	@node tools/web/serve.js $(WEB_DIR)/site $(PORT)

# The unit tests built with Emscripten and run under node, then the browser check of the site
# in headless Chromium against the desktop's offscreen screenshot.
web-test: web build
	@$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS)
	@$(WEB_ENV) ctest --test-dir $(WEB_DIR) -j $(JOBS) --output-on-failure
	@node tools/web/browser_check.js --site $(WEB_DIR)/site --desktop build/$(PRESET)/src/app/factile

# The long crash run: the player killed 250 times, at random moments and at chosen store calls.
KILLS ?= 250
crash: build
	@./build/$(PRESET)/tests/crash_test --kills $(KILLS) --seed $${SEED:-1}

# The whole game played by its autoplay and killed at random moments, restarted each time.
AUTOPLAY_KILLS ?= 200
crash-autoplay: build
	@./build/$(PRESET)/tests/autoplay_crash_check --factile ./build/$(PRESET)/src/app/factile \
		--kills $(AUTOPLAY_KILLS) --seed $${SEED:-1}

# Each fuzz target for FUZZ_SECONDS, from the committed corpus and the shipped files; what it
# finds goes to build/fuzz/corpus/<target> (new inputs) and build/fuzz/crashes/<target>.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = catalogue string_file saved_level remote_document markup_layout format html_color percent_decode
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p build/fuzz/corpus/$$t build/fuzz/crashes/$$t; \
		seeds="fuzz/corpus/$$t"; \
		case $$t in catalogue) seeds="$$seeds assets/Datas";; string_file) seeds="$$seeds assets/Localizations";; esac; \
		echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
		./build/fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			-artifact_prefix=build/fuzz/crashes/$$t/ build/fuzz/corpus/$$t $$seeds 2>&1 \
			| grep -E "^(stat::number_of_executed_units|stat::new_units_added|==.*ERROR|SUMMARY|fuzz: broken)" ; \
	done
	@if [ -n "$$(find build/fuzz/crashes -type f)" ]; then \
		echo "fuzz: inputs that broke a target are in build/fuzz/crashes"; exit 1; fi

clean:
	@rm -rf build
