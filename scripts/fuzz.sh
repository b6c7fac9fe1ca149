#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ (clang, ASan + UBSan) and runs each for SECONDS
# (default 60). Seeds: fuzz/corpus/<target> plus the shipped assets of its kind. A crash
# input is written to fuzz/regressions/<target>/, where the test suite replays it; fix the
# fault, keep the file. Exits non-zero when any target found something.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(saved_records scene_file prefab_file sound_file rich_text ad_network press_schedule)

if ! command -v clang++-14 >/dev/null; then
    echo "fuzz.sh: installing clang-14" >&2
    sudo_cmd=""
    [ "$(id -u)" = 0 ] || sudo_cmd=sudo
    $sudo_cmd apt-get update -qq && $sudo_cmd apt-get install -y -qq clang-14
fi

build=build-fuzz
if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANSY_FUZZ=ON -DTANSY_SANITIZE=ON -DTANSY_ASSERTS=ON -DTANSY_BENCH=OFF \
        ${CCACHE_DIR:+-DCMAKE_CXX_COMPILER_LAUNCHER=ccache}
fi
cmake --build "$build" -j"${FUZZ_JOBS:-3}" --target $(printf 'fuzz_%s ' "${targets[@]}")

# Seeds of each kind from what ships, copied next to the hand-written ones.
seed_assets() {
    case "$1" in
        scene_file) find assets/scenes -name '*.json' ;;
        prefab_file) find assets/prefabs -name '*.json' ;;
        sound_file) find assets/sounds -name '*.json' ;;
        rich_text) find assets/i18n -name '*.json' ;;
    esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
failed=()
for t in "${targets[@]}"; do
    corpus="$build/corpus/$t"
    mkdir -p "$corpus" "fuzz/regressions/$t"
    cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
    while IFS= read -r f; do cp -n "$f" "$corpus/$(echo "$f" | tr '/ ' '__')"; done < <(seed_assets "$t")
    dict=fuzz/dict/json.dict
    case "$t" in rich_text | press_schedule) dict=fuzz/dict/text.dict ;; esac
    echo "== $t: ${seconds}s"
    if ! "$build/fuzz_$t" -max_total_time="$seconds" -dict="$dict" -timeout=30 -rss_limit_mb=2560 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="fuzz/regressions/$t/" "$corpus" \
        >"$build/$t.log" 2>&1; then
        failed+=("$t")
        echo "   found a fault; see $build/$t.log and fuzz/regressions/$t/" >&2
    fi
    grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$build/$t.log" | tail -2 || true
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz.sh: faults in ${failed[*]}" >&2
    exit 1
fi
echo "fuzz.sh: no faults in ${targets[*]} (${seconds}s each)"
