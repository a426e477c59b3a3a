#!/usr/bin/env bash
# Builds the benchmarks and runs them over the branch and large sample years.
#
#   scripts/bench.sh [benchmark options, e.g. --benchmark_filter=NextTRANo]
#
# The sample years are generated once into $LUMO_BENCH_DATA (default <build>/bench-data) and
# reused; LUMO_BENCH_SCALES=branch runs the branch year only. The run ends with a table of each
# figure beside its floor and their ratio; it exits non-zero when a figure is over its limit.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${LUMO_BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DLUMO_BENCH=ON
cmake --build "$BUILD" -j2 --target lumo_bench
export LUMO_BENCH_DATA="${LUMO_BENCH_DATA:-$BUILD/bench-data}"
exec "$BUILD/bin/lumo_bench" "$@"
