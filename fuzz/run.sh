#!/usr/bin/env bash
# Runs each fuzz target for a bounded time on seeds from the game's real files.
#   fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET] [TARGET...]
# Fails on any crash, hang, leak or sanitizer report; the input that did it is kept in
# BUILD_DIR/fuzz/findings/ and its log is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build dir}
seconds=${2:-20}
shift $(( $# >= 2 ? 2 : $# ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_scene fuzz_prefs fuzz_script fuzz_assets)

root=$PWD
out=$build/fuzz
seeds=$out/seeds
mkdir -p "$out/findings"

# Seeds are gathered afresh each run, so new scenes and scripts join by themselves. Each target
# has its own folder, so that runs of different targets can go side by side.
gather() {
    local dir=$seeds/$1
    rm -rf "$dir"
    mkdir -p "$dir"
    case $1 in
        fuzz_scene) cp scenes/*.json scenes/templates/*.json tests/fixtures/broken/*.json "$dir/" ;;
        fuzz_script) find tests/scenarios -name '*.script' -exec cp {} "$dir/" \; ;;
        fuzz_prefs) cp fuzz/seeds/prefs/* "$dir/" ;;
        fuzz_assets) cp "$build"/assets/textures/*.png "$build"/assets/audio/* tests/fixtures/audio/* fuzz/seeds/assets/* "$dir/" ;;
    esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# Targets run side by side, as many at a time as there are cores (FUZZ_JOBS to change it): each
# still gets its whole time on a core of its own, and the round takes a fraction as long.
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 1)}

run_target() {
    local t=$1 name=${1#fuzz_}
    local corpus=$out/corpus/$t  # kept between local runs; a fresh clone starts from the seeds
    mkdir -p "$corpus"
    gather "$t"
    "$out/$t" "$corpus" "$seeds/$t" -dict="$root/fuzz/$name.dict" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$out/findings/$t-" -print_final_stats=1 >"$out/$t.log" 2>&1
}

pids=()
for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    run_target "$t" &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    log=$out/$t.log
    if wait "${pids[$i]}"; then
        echo "fuzz: $t: $(grep -E '^Done [0-9]+ runs' "$log" || echo done), no findings"
    else
        status=1
        echo "fuzz: $t FAILED (log $log):"
        grep -v -E '^#[0-9]+|^"|^INFO:|NEW_FUNC' "$log" | tail -60
    fi
done
exit $status
