#!/usr/bin/env bash
# Builds the native engine and runs its benchmark (jet/bench/jet_bench.cc):
# a large sentence database, the engine's export against mdb-export and cat,
# and the browser's queries, with times, peak memory and ratios.
# Arguments go to jet_bench (--sentences N --catalogue N --runs N --keep DIR).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
cmake --preset native >/dev/null
cmake --build --preset native --target jet_bench -j "$(nproc)"
exec "$repo/build/native/jet/bench/jet_bench" "$@"
