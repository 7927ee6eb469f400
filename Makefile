# The two commands of the README, and a few more for developers.
#   make demo   build, then open kelvard on a copy of the sample game directory
#   make test   build, then run every test
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: all bootstrap build sanitize-build demo test fuzz bench clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B $(BUILD) -DVOSTREL_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

demo: build
	@rm -rf $(BUILD)/demo-game
	@cp -r examples/game $(BUILD)/demo-game
	@echo "Opening kelvard on $(BUILD)/demo-game (S saves, C quits without saving)"
	@$(BUILD)/kelvard $(BUILD)/demo-game

# The whole suite twice: once as built for use, once under AddressSanitizer
# and UndefinedBehaviorSanitizer (clang), with a short run of every fuzz target.
test: build sanitize-build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	@cd $(SANITIZE_BUILD) && ctest --output-on-failure -j$(JOBS)

sanitize-build: bootstrap
	@CC=clang CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -DVOSTREL_WERROR=ON -DVOSTREL_SANITIZE=ON \
		-DVOSTREL_FUZZ=ON -DVOSTREL_BENCH=OFF >/dev/null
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

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
