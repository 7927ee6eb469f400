# The two commands of the README, and a few more for developers.
#   make demo   build, then open kelvard on a copy of the sample game directory
#   make test   build, then run every test
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all bootstrap build demo test clean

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

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD)
