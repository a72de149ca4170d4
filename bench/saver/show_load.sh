#!/usr/bin/env bash
# CPU (cores used per second of show) and peak resident memory of the full-
# screen show, for a runtime against a reference runtime, interleaved: each
# round runs both, one after the other, on a fresh Xvfb of the size.
#
#   bench/saver/show_load.sh KVTOOL NEW_KVSAVER REF_KVSAVER [SECONDS] [ROUNDS]
#
# The show is the demo screensaver (kvtool demo) drawn at the screen's size
# (window drawing, pictures stretched), a slide every 5 s in list order
# joined by the demo's transitions: the default 35 s take every slide once
# (three scenes, two still pictures). Sizes: 1920x1080, 3840x2160, and
# 3840x2160 at a device scale of 2 (QT_SCALE_FACTOR=2). The first 2 s of each run (start-up,
# unpacking) are not counted.
set -euo pipefail

kvtool=${1:?kvtool}
new=${2:?new kvsaver}
ref=${3:?reference kvsaver}
seconds=${4:-35}
rounds=${5:-3}
warmup=2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for build in new ref; do
  runtime=$new
  [ "$build" = ref ] && runtime=$ref
  mkdir -p "$work/$build"
  "$kvtool" demo -o "$work/$build/Show.scr" --runtime "$runtime" >/dev/null
  printf '[Setting]\r\nImageMode=1\r\nImageSize=1\r\nDuration=5\r\nTransition=1\r\nDirectX=0\r\nSound=0\r\nMusic=0\r\n' \
    >"$work/$build/Show.ini"
done

ticks=$(getconf CLK_TCK)

# cpu_ticks PID: user + system time of the process so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# run_once BUILD WxH SCALE: prints "cores rss_mb" of one run.
run_once() {
  local build=$1 size=$2 scale=$3
  local pipe="$work/displayfd"
  rm -f "$pipe"
  mkfifo "$pipe"
  Xvfb -displayfd 3 -noreset -screen 0 "${size}x24" 3>"$pipe" >/dev/null 2>&1 &
  local xvfb=$!
  local display
  read -r display <"$pipe"
  local runtime_dir="$work/run-$build"
  mkdir -p -m 0700 "$runtime_dir"
  DISPLAY=":$display" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale SDL_AUDIODRIVER=dummy \
    XDG_RUNTIME_DIR="$runtime_dir" "$work/$build/Show.scr" /S >/dev/null 2>&1 &
  local show=$!
  sleep "$warmup"
  local start
  start=$(cpu_ticks "$show")
  sleep "$seconds"
  local end rss
  end=$(cpu_ticks "$show")
  rss=$(awk '/VmHWM/ {print $2}' "/proc/$show/status")
  kill -TERM "$show"
  wait "$show" 2>/dev/null || true
  kill -TERM "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  awk -v t="$((end - start))" -v hz="$ticks" -v s="$seconds" -v r="$rss" \
    'BEGIN { printf "%.3f %.0f\n", t / hz / s, r / 1024 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-16s %10s %10s %8s %10s %10s\n' "screen" "new cores" "ref cores" "ratio" "new RSS MB" "ref RSS MB"
for config in "1920x1080 1" "3840x2160 1" "3840x2160 2"; do
  read -r size scale <<<"$config"
  : >"$work/new.txt"
  : >"$work/ref.txt"
  for ((round = 0; round < rounds; round++)); do
    run_once new "$size" "$scale" >>"$work/new.txt"
    run_once ref "$size" "$scale" >>"$work/ref.txt"
  done
  new_cores=$(cut -d' ' -f1 "$work/new.txt" | median)
  ref_cores=$(cut -d' ' -f1 "$work/ref.txt" | median)
  new_rss=$(cut -d' ' -f2 "$work/new.txt" | median)
  ref_rss=$(cut -d' ' -f2 "$work/ref.txt" | median)
  label=$size
  [ "$scale" != 1 ] && label="$size@${scale}x"
  awk -v l="$label" -v n="$new_cores" -v r="$ref_cores" -v nr="$new_rss" -v rr="$ref_rss" \
    'BEGIN { printf "%-16s %10.3f %10.3f %8.2f %10.0f %10.0f\n", l, n, r, (r > 0 ? n / r : 0), nr, rr }'
done
