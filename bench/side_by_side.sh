#!/usr/bin/env bash
# Runs the benchmark programs of an earlier commit and of this tree side by side on one pinned
# core and prints, per benchmark, both medians and their ratio (this tree / the earlier one),
# and the median and range of the ratios within each round (both builds run back to back in a
# round, so these stand up better to a machine whose speed drifts).
#
#   bench/side_by_side.sh [-r ROUNDS] [-c CPU] [--clean] COMMIT [PROGRAM[:FILTER] ...]
#
#   COMMIT     what to compare against (a commit id, tag or branch)
#   PROGRAM    a program under build/bench without its "bench_" prefix (default:
#              engine_tick_bench match_bench playthrough_bench); ":FILTER" passes
#              --benchmark_filter=FILTER
#   -r ROUNDS  rounds (default 3); each round runs both builds, in turn, earlier one first on
#              odd rounds, so a drift of the machine's speed hits both alike
#   -c CPU     the core to pin to with taskset (default 2)
#   --clean    remove the earlier commit's worktree and build afterwards
#
# The earlier commit is checked out in a git worktree outside this tree
# (${TMPDIR:-/tmp}/fizzlepop-base-<commit>) and built there once (RelWithDebInfo, no window);
# later calls reuse it. This tree's programs are built in ${FIZZLEPOP_BUILD:-build}.
# A benchmark that only one side has is printed with that side alone.
set -euo pipefail

rounds=3
cpu=2
clean=0
while [[ $# -gt 0 ]]; do
    case "$1" in
    -r) rounds="$2"; shift 2 ;;
    -c) cpu="$2"; shift 2 ;;
    --clean) clean=1; shift ;;
    -h | --help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
    esac
done
if [[ $# -lt 1 ]]; then
    echo "usage: $0 [-r ROUNDS] [-c CPU] [--clean] COMMIT [PROGRAM[:FILTER] ...]" >&2
    exit 2
fi
base_rev="$1"
shift
programs=("$@")
[[ ${#programs[@]} -gt 0 ]] || programs=(engine_tick_bench match_bench playthrough_bench)

root="$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
sha="$(git -C "$root" rev-parse --short=10 "$base_rev^{commit}")"
base_dir="${TMPDIR:-/tmp}/fizzlepop-base-$sha"
new_build="${FIZZLEPOP_BUILD:-$root/build}"
[[ "$new_build" = /* ]] || new_build="$root/$new_build"

targets=()
for p in "${programs[@]}"; do targets+=("bench_${p%%:*}"); done

if [[ ! -d "$base_dir/src" ]]; then
    git -C "$root" worktree add --detach "$base_dir/src" "$sha" >/dev/null
fi
if [[ ! -f "$base_dir/build/build.ninja" ]]; then
    cmake -S "$base_dir/src" -B "$base_dir/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DFIZZLEPOP_WINDOW=OFF >"$base_dir/configure.log" 2>&1 ||
        { cat "$base_dir/configure.log" >&2; exit 1; }
fi
echo "building $sha in $base_dir/build ..." >&2
cmake --build "$base_dir/build" --target "${targets[@]}" >"$base_dir/build.log" 2>&1 ||
    { tail -40 "$base_dir/build.log" >&2; exit 1; }
echo "building this tree in $new_build ..." >&2
cmake --build "$new_build" --target "${targets[@]}" >"$base_dir/build-new.log" 2>&1 ||
    { tail -40 "$base_dir/build-new.log" >&2; exit 1; }

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
run() { # side program filter round
    local exe="$2/bench/bench_$3"
    local args=(--benchmark_format=json "--benchmark_out=$out/$1.$3.$5.json")
    [[ -n "$4" ]] && args+=("--benchmark_filter=$4")
    taskset -c "$cpu" "$exe" "${args[@]}" >/dev/null 2>"$out/$1.$3.$5.err" ||
        { echo "$1 $3 failed:" >&2; cat "$out/$1.$3.$5.err" >&2; }
}
for ((r = 1; r <= rounds; ++r)); do
    for p in "${programs[@]}"; do
        prog="${p%%:*}"
        filter=""
        [[ "$p" == *:* ]] && filter="${p#*:}"
        if [[ ! -x "$base_dir/build/bench/bench_$prog" ]]; then
            echo "$sha has no bench_$prog" >&2
        elif ((r % 2)); then
            run base "$base_dir/build" "$prog" "$filter" "$r"
        fi
        run new "$new_build" "$prog" "$filter" "$r"
        if [[ -x "$base_dir/build/bench/bench_$prog" ]] && ! ((r % 2)); then
            run base "$base_dir/build" "$prog" "$filter" "$r"
        fi
    done
    echo "round $r of $rounds done" >&2
done

python3 - "$out" "$sha" "$(git -C "$root" rev-parse --short=10 HEAD)" <<'EOF'
import glob, json, os, statistics, sys
out, base_sha, new_sha = sys.argv[1:4]
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads",
        "family_index", "per_family_instance_index", "iterations", "time_unit", "label",
        "error_occurred", "error_message", "aggregate_name", "aggregate_unit"}
data = {}  # (program, benchmark, figure) -> side -> {round: value}
for path in sorted(glob.glob(os.path.join(out, "*.json"))):
    side, prog, rnd, _ = os.path.basename(path).split(".", 3)
    try:
        runs = json.load(open(path))["benchmarks"]
    except (OSError, ValueError, KeyError):
        continue
    for b in runs:
        if b.get("error_occurred"):
            data.setdefault((prog, b["name"], "error"), {})[side] = b.get("error_message", "")
            continue
        for k, v in b.items():
            if k in skip or not isinstance(v, (int, float)):
                continue
            fig = k + ("_" + b.get("time_unit", "ns") if k in ("real_time", "cpu_time") else "")
            data.setdefault((prog, b["name"], fig), {}).setdefault(side, {})[int(rnd)] = v
# The machine's speed can drift between rounds; both builds run back to back in each round, so
# the ratio within a round is steadier than the ratio of the two medians. "paired" is the
# median of those per-round ratios, and "range" their least and greatest.
print(f"medians over the rounds; base {base_sha}, new {new_sha}; ratios new/base")
print(f"{'benchmark':58} {'figure':20} {'base':>12} {'new':>12} {'ratio':>7} {'paired':>7}"
      f" {'range':>13}")
last = None
for (prog, name, fig), sides in sorted(data.items()):
    if (prog, name) != last:
        last = (prog, name)
        label = f"{prog}/{name}"
    else:
        label = ""
    if fig == "error":
        print(f"{label:58} {'error':20} {sides}")
        continue
    base, new = sides.get("base", {}), sides.get("new", {})
    b = statistics.median(base.values()) if base else None
    n = statistics.median(new.values()) if new else None
    fmt = lambda v: "-" if v is None else (f"{v:12.4g}")
    ratio = f"{n / b:7.3f}" if b and n is not None else "      -"
    per_round = [new[r] / base[r] for r in sorted(base.keys() & new.keys()) if base[r]]
    paired = f"{statistics.median(per_round):7.3f}" if per_round else "      -"
    spread = f"{min(per_round):6.3f}-{max(per_round):.3f}" if per_round else ""
    print(f"{label:58} {fig:20} {fmt(b):>12} {fmt(n):>12} {ratio} {paired} {spread:>13}")
EOF

if ((clean)); then
    git -C "$root" worktree remove --force "$base_dir/src"
    rm -rf "$base_dir"
fi
