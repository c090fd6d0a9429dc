#!/usr/bin/env bash
# Builds everything and runs every test: the native engine tests (also under
# ASan and UBSan), then the Windows builds (x64 and x86) under Wine.
# Exits non-zero when anything fails.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
"$repo/scripts/install-deps.sh" || exit 1

status=0
summary=()
run_preset() {
  local preset=$1
  echo "=== $preset: configure and build"
  if ! cmake --preset "$preset" >"build/configure-$preset.log" 2>&1; then
    cat "build/configure-$preset.log"; summary+=("$preset: CONFIGURE FAILED"); status=1; return
  fi
  if ! cmake --build --preset "$preset" -j "$(nproc)"; then
    summary+=("$preset: BUILD FAILED"); status=1; return
  fi
  echo "=== $preset: tests"
  local out
  out=$(mktemp)
  # Under Wine a test program now and then fails to start at all when the
  # machine is loaded ("ShellExecuteEx failed"); such a case gets up to two
  # more tries. A test that fails on its merits fails all three.
  local repeat=()
  case $preset in win*) repeat=(--repeat until-pass:3) ;; esac
  ctest --preset "$preset" "${repeat[@]}" 2>&1 | tee "$out"
  local rc=${PIPESTATUS[0]}
  summary+=("$preset: $(grep -E 'tests passed|tests failed' "$out" | tail -1)")
  [ "$rc" = 0 ] || status=1
  rm -f "$out"
}

mkdir -p build
for preset in ${TV_PRESETS:-native native-asan win64 win32}; do
  case $preset in
    win*) source scripts/wine-env.sh; tv_wine_prefix_ready ;;
  esac
  run_preset "$preset"
done

echo
echo "=== summary"
printf '%s\n' "${summary[@]}"
exit $status
