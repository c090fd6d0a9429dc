#!/usr/bin/env bash
# Builds the x64 components and the demo writing application, makes the
# sample sentence bank, sets up a Wine prefix of the demo's own
# (build/wineprefix-demo) and starts tvdemo.exe in it:
#   - with DISPLAY set: on that display, until you close the demo;
#   - without DISPLAY: under Xvfb, opening the sentence bank by itself, and
#     saves a screenshot to build/demo.png after a few seconds.
#
# The sample database gets a fresh random password at every set-up: jetmake
# takes it from its environment, tvsetpass from its standard input; it is
# never printed, never written to a file and never on a command line.
#
# Environment: TV_DEMO_PREFIX (another prefix), TV_DEMO_WAIT (seconds before
# the screenshot, default 12).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
mkdir -p build

say() { printf '=== %s\n' "$*"; }

# ---------------------------------------------------------------- build
if [ "${1:-}" != --in-session ]; then
  scripts/install-deps.sh
  say "building win64 (components, demo host, tvsetpass)"
  cmake --preset win64 >build/configure-win64.log 2>&1 || { cat build/configure-win64.log; exit 1; }
  cmake --build --preset win64 -j "$(nproc)"
  say "building jetmake (native)"
  cmake --preset native >build/configure-native.log 2>&1 || { cat build/configure-native.log; exit 1; }
  cmake --build --preset native -j "$(nproc)" --target jetmake >build/jetmake-build.log 2>&1 ||
    echo "(no native jetmake target; looking for jetmake.exe instead)"
  if [ -n "${DISPLAY:-}" ]; then
    exec bash "$0" --in-session
  fi
  say "no DISPLAY: running the demo under Xvfb; the screenshot goes to build/demo.png"
  exec xvfb-run -a -s "-screen 0 1280x900x24" bash "$0" --in-session --screenshot
fi

# ---------------------------------------------------------------- Wine session
screenshot=0
[ "${2:-}" = --screenshot ] && screenshot=1
export TV_WINE_DISPLAY=1
export WINEPREFIX=${TV_DEMO_PREFIX:-$repo/build/wineprefix-demo}
source scripts/wine-env.sh
say "preparing the Wine prefix $WINEPREFIX"
tv_wine_prefix_ready
trap 'tv_wine_stop' EXIT
tv_wine_fonts  # also in a demo prefix made before the font choice changed

win64=$repo/build/win64
drive_c=$WINEPREFIX/drive_c
bin=$drive_c/tavrel/bin
data=$drive_c/tavrel/data
help=$drive_c/tavrel/help
mkdir -p "$bin" "$data" "$help"

find_built() { find "$1" -name "$2" -type f -not -path "*/CMakeFiles/*" 2>/dev/null | head -1 || true; }

# The programs and components, copied into the prefix as an installation would.
cp "$win64/host/demo/tvdemo.exe" "$win64/host/setpass/tvsetpass.exe" "$bin/"
components=()
for dll in tv_sente_quilp.dll tv_model_dll_quilp.dll; do
  built=$(find_built "$win64" "$dll")
  if [ -n "$built" ]; then
    cp "$built" "$bin/"
    components+=("$dll")
  else
    echo "note: $dll is not built yet; its button in the demo stays disabled"
  fi
done

# jetmake: the native tool, or the Windows one under Wine.
jetmake=$(find_built "$repo/build/native" jetmake)
jetmake_exe=$(find_built "$win64" jetmake.exe)
if [ -z "$jetmake" ] && [ -z "$jetmake_exe" ]; then
  echo "error: jetmake is not built (neither build/native nor build/win64 has it)" >&2
  exit 1
fi
make_db() {  # description output (password in TV_DEMO_DB_PASSWORD)
  if [ -n "$jetmake" ]; then
    "$jetmake" --password-env TV_DEMO_DB_PASSWORD "$1" "$2"
  else
    wine "$jetmake_exe" --password-env TV_DEMO_DB_PASSWORD "Z:${1//\//\\}" "Z:${2//\//\\}"
  fi
}

# A fresh password for this set-up: 14 printable ASCII characters.
TV_DEMO_DB_PASSWORD=$(python3 -c '
import secrets, string
alphabet = string.ascii_letters + string.digits + "!#$%&*+-=?@^_~"
print("".join(secrets.choice(alphabet) for _ in range(14)))')
export TV_DEMO_DB_PASSWORD

say "making the sample data files in C:\\tavrel\\data"
for desc in host/demo/data/*.json; do
  name=$(basename "$desc" .json)
  rm -f "$data/$name.dat"
  make_db "$repo/$desc" "$data/$name.dat"
done

say "storing the database password setting (tvsetpass)"
printf '%s\n' "$TV_DEMO_DB_PASSWORD" | wine 'C:\tavrel\bin\tvsetpass.exe'
unset TV_DEMO_DB_PASSWORD

say "writing the profile keys into C:\\windows\\win.ini"
python3 - "$drive_c/windows/win.ini" "$data" <<'PY'
import os, sys
path, data = sys.argv[1], sys.argv[2]
sections = {"TAVREL_SENTE_QUILP": "sentence.dat", "TAVREL_MODEL_QUILP": "tavrel.dat"}
raw = open(path, "rb").read() if os.path.exists(path) else b""
utf16 = raw.startswith(b"\xff\xfe")
text = raw.decode("utf-16") if utf16 else raw.decode("latin-1")
lines, skip = [], False
for line in text.splitlines():
  head = line.strip()
  if head.startswith("[") and head.endswith("]"):
    skip = head[1:-1].upper() in sections
  if not skip:
    lines.append(line)
while lines and not lines[-1].strip():
  lines.pop()
for section, name in sections.items():
  if os.path.exists(os.path.join(data, name)):
    lines += ["", "[%s]" % section, "DATA_PATH=C:\\tavrel\\data\\%s" % name, "HELP_PATH=C:\\tavrel\\help\\"]
out = "\r\n".join(lines) + "\r\n"
open(path, "wb").write(out.encode("utf-16") if utf16 else out.encode("latin-1"))
PY

for dll in "${components[@]}"; do
  say "registering $dll"
  wine regsvr32 /s "C:\\tavrel\\bin\\$dll"
done

if [ "$screenshot" = 1 ]; then
  say "starting tvdemo.exe (opening the sentence bank) under Xvfb"
  wine 'C:\tavrel\bin\tvdemo.exe' --open-sentence-bank &
  sleep "${TV_DEMO_WAIT:-12}"
  import -window root "$repo/build/demo.png"
  say "screenshot: build/demo.png"
else
  say "starting tvdemo.exe on $DISPLAY (close it to end the demo)"
  wine 'C:\tavrel\bin\tvdemo.exe'
fi
