# Two set-up commands: `make run` and `make test`. Both install what is missing first.
RELEASE_DIR := build/release
TEST_DIR    := build/test
FUZZ_DIR    := build/fuzz
FUZZ_SECONDS ?= 300
JOBS        ?= $(shell nproc)

.PHONY: deps release run test bench fuzz install clean

deps:
	@scripts/deps.sh

release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRIN_TESTS=OFF -DTAVRIN_BENCH=ON >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

run: release
	@scripts/run.sh $(RELEASE_DIR)

test: deps
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# A benchmark whose data is missing says where it looked and exits 77: it
# is reported as skipped, not as run.
bench: release
	@skipped=; for b in $(RELEASE_DIR)/bench/*_bench; do \
		[ -x "$$b" ] || continue; \
		"$$b"; status=$$?; \
		if [ $$status -eq 77 ]; then skipped="$$skipped $${b##*/}"; elif [ $$status -ne 0 ]; then exit $$status; fi; \
	done; \
	if [ -n "$$skipped" ]; then echo "Skipped, their data missing:$$skipped"; fi

# Runs each fuzz target in FUZZ_TARGETS (all by default; name one with
# `make fuzz FUZZ_TARGETS=results_database_fuzz`) for FUZZ_SECONDS (clang,
# libFuzzer, ASan and UBSan); an allocation above 64 MB or an input running
# 30 seconds counts as a finding.
# Each target grows its corpus in $(FUZZ_DIR)/corpus/<target> for the next
# run, starting from the seeds its build leaves in $(FUZZ_DIR)/fuzz/seeds.
FUZZ_TARGETS ?= archive_reader_fuzz results_database_fuzz results_cases_fuzz emf_picture_fuzz element_block_fuzz document_reader_fuzz graph_data_fuzz \
	ieee_cdf_run_fuzz card_deck_run_fuzz column80_run_fuzz card_fields_fuzz scenario_files_fuzz load_characteristics_fuzz host_records_fuzz \
	one_port_block_fuzz grid_paste_fuzz \
	listing_reader_fuzz remote_results_fuzz \
	nested_picture_fuzz \
	document_measured_fuzz settings_file_fuzz solver_options_fuzz \
	remote_receiver_fuzz pv_curve_table_fuzz replacement_names_fuzz
fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DTAVRIN_TESTS=OFF -DTAVRIN_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(FUZZ_TARGETS)
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_DIR)/corpus/$$t $(FUZZ_DIR)/fuzz/seeds/$$t && \
		$(FUZZ_DIR)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -malloc_limit_mb=64 -timeout=30 -close_fd_mask=1 -print_final_stats=1 \
			-artifact_prefix=$(FUZZ_DIR)/$$t- $(FUZZ_DIR)/corpus/$$t $(FUZZ_DIR)/fuzz/seeds/$$t || exit 1; \
	done

# Installs the release build under PREFIX: the programs in bin, their
# libraries in lib, the sample in share/tavrin/examples, the desktop entry
# and its icon (`sudo make install` for the default /usr/local).
PREFIX ?= /usr/local
install: release
	@cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

clean:
	rm -rf build
