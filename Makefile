# The two commands of the README, and a few more.
#   make demo     build the three programs, then open kelvard on a copy of the sample game directory
#   make test     build everything, then run every test
#   make install  install the programs, man pages and completions (PREFIX, DESTDIR)
#   make package  build the Debian package and check it with lintian
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
PACKAGE_BUILD ?= build-package
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

MAKEFLAGS += --no-print-directory
# The builds are the configure presets of CMakePresets.json (release,
# programs, sanitize); BUILD and SANITIZE_BUILD move them elsewhere. One
# line per target built; a compiler's own lines only when it has something
# to say.
CONFIGURE = cmake -S . -DCMAKE_RULE_MESSAGES=OFF -Wno-dev --log-level=WARNING

.PHONY: all demo programs build sanitize-build test fuzz bench install package clean

all: programs

# The three programs and what is installed beside them (the gzipped man
# pages and changelog, the completions).
programs:
	@scripts/bootstrap demo
	@$(CONFIGURE) --preset programs -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target installable

demo: programs
	@rm -rf $(BUILD)/demo-game
	@cp -r examples/game $(BUILD)/demo-game
	@echo "Opening kelvard on $(BUILD)/demo-game (S saves, C quits without saving)"
	@$(BUILD)/kelvard $(BUILD)/demo-game

build:
	@scripts/bootstrap test
	@$(CONFIGURE) --preset release -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# The suite runs twice: as built, and under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), with a short run of every fuzz target.
test: build sanitize-build
	@scripts/run-tests $(BUILD) $(JOBS)
	@scripts/run-tests $(SANITIZE_BUILD) $(JOBS)

sanitize-build:
	@scripts/bootstrap test
	@$(CONFIGURE) --preset sanitize -B $(SANITIZE_BUILD) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j$(JOBS)

# Every fuzz target for FUZZ_SECONDS (60 by default), with a report.
fuzz: sanitize-build
	@scripts/fuzz $(SANITIZE_BUILD) $(FUZZ_SECONDS)

# Figures of the terminal layer (bytes, latency, idle CPU), of the durable
# saves (min/median/max ms) and of kelvard --set run by a script; never a test.
bench: build
	@$(BUILD)/bench/terminal_bench $(BUILD)/kelvard
	@$(BUILD)/bench/save_bench
	@$(BUILD)/bench/script_bench

install: programs
	@cmake --install $(BUILD) --prefix $(PREFIX)

# A release build of its own, installed under /usr in the package.
package:
	@scripts/bootstrap package
	@$(CONFIGURE) -B $(PACKAGE_BUILD) -DVOSTREL_WERROR=OFF -DVOSTREL_TESTS=OFF -DVOSTREL_BENCH=OFF >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j$(JOBS)
	@cd $(PACKAGE_BUILD) && { cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }; }
	@scripts/check-package $(PACKAGE_BUILD)/*.deb

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(PACKAGE_BUILD)
