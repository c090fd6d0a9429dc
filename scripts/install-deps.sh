#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine, only what
# is missing: mingw-w64 (posix threads), Wine (64 and 32 bit), Wine's IDL
# files, GoogleTest, Google Benchmark, Xvfb, CJK fonts (a sans and a Ming face), mdbtools, Node.js and
# the npm package mdb-reader, the locale sources (a test compiles a zh_CN locale).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
  cmake ninja-build g++ clang
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools
  wine wine64 wine32:i386 libwine-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth x11-apps imagemagick fonts-wqy-zenhei fonts-arphic-uming
  mdbtools locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node.js may come from another package source that bundles npm.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  # With their recommended packages: Wine's own fonts (Marlett, Tahoma) and
  # the X libraries its display driver loads come that way.
  echo "installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if [ ! -d "$repo/node_modules/mdb-reader" ]; then
  (cd "$repo" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
