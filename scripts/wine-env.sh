# Sourced by the scripts that run Wine: sets up the project's own prefix.
#   WINEPREFIX      defaults to <repo>/build/wineprefix (headless) or
#                   <repo>/build/wineprefix-x11 when TV_WINE_DISPLAY=1
#   TV_WINE_DISPLAY 1 = real windows on $DISPLAY (Xvfb, for screenshots)
tv_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ "${TV_WINE_DISPLAY:-0}" = 1 ]; then
  export WINEPREFIX=${WINEPREFIX:-$tv_repo/build/wineprefix-x11}
else
  export WINEPREFIX=${WINEPREFIX:-$tv_repo/build/wineprefix}
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64

# Makes the prefix once (under a lock, since CTest starts many programs at
# once) and keeps a wineserver alive so that each program starts quickly.
tv_wine_prefix_ready() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.tv-ready" ]; then
      wineboot -i >/dev/null 2>&1 || true
      wineserver -w
      if [ "${TV_WINE_DISPLAY:-0}" = 1 ]; then
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d Y /f >/dev/null 2>&1
      else
        wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
      fi
      tv_wine_fonts
      wineserver -w
      touch "$WINEPREFIX/.tv-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
  # A persistent server with its services already running: later programs
  # attach to it instead of starting one. Started here, with its output going
  # nowhere, so that no service inherits the pipe of a test runner (CTest
  # would wait for that pipe to close).
  if ! tv_wine_running; then
    wineserver -p </dev/null >/dev/null 2>&1 || true
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  fi
}

# "宋体" and the other Chinese face names resolve to installed CJK fonts: the
# Song faces to a Ming (Song) face, the others to a sans face. (At 9 points
# WenQuanYi Zen Hei loses the top row of many glyphs under Wine, so 于 shows
# as 丁 and 来 as 术; AR PL UMing draws them whole.) Wine draws caption and
# scroll-bar arrows with Marlett; a prefix that cannot find it shows letters.
tv_wine_fonts() {
  local face fonts=$WINEPREFIX/drive_c/windows/Fonts
  if [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    mkdir -p "$fonts" && cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
  fi
  for face in "宋体" "SimSun" "新宋体" "NSimSun"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "AR PL UMing CN" /f >/dev/null 2>&1
  done
  for face in "楷体_GB2312" "KaiTi_GB2312" "MS Sans Serif" "Microsoft Sans Serif"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "WenQuanYi Zen Hei" /f >/dev/null 2>&1
  done
}

# True when a wineserver serves this prefix (its socket is named after the
# prefix directory's device and inode numbers).
tv_wine_running() {
  local dev ino
  read -r dev ino < <(stat -c '%d %i' "$WINEPREFIX" 2>/dev/null) || return 1
  [ -S "/tmp/.wine-$(id -u)/$(printf 'server-%x-%x' "$dev" "$ino")/socket" ]
}

tv_wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
}
