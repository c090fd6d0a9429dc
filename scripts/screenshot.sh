#!/usr/bin/env bash
# Shows the sentence bank's window under Xvfb with sample content and saves a
# picture of the screen for each page (and the "Info" box) in
# build/screenshots/, for a person to look at. TV_PRESET picks the build
# (win64 by default).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${TV_PRESET:-win64}
out=$repo/build/screenshots

if [ -z "${TV_IN_XVFB:-}" ]; then
  [ -f "$repo/build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target render_frm_main >/dev/null
  # One X server for the whole session: Wine keeps its connection.
  exec env TV_IN_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

export TV_WINE_DISPLAY=1
source "$repo/scripts/wine-env.sh"
tv_wine_prefix_ready
mkdir -p "$out"
sync=$(mktemp -d "$repo/build/screenshot-sync.XXXXXX")
rm -f "$out"/*.png

wine "$repo/build/$preset/tests/window/render_frm_main.exe" "$(winepath -w "$sync")" &
app=$!
for shot in page1-display page2-search page3-catalogue page4-entry info; do
  for _ in $(seq 600); do
    [ -e "$sync/ready-$shot" ] && break
    sleep 0.1
  done
  if [ ! -e "$sync/ready-$shot" ]; then
    echo "screenshot: the window did not reach $shot" >&2
    break
  fi
  import -window root "$out/$shot.png"
  touch "$sync/next-$shot"
done
wait "$app" || true
rm -rf "$sync"
tv_wine_stop
ls -1 "$out"/*.png
