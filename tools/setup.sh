#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine: the Debian packages below and the npm
# packages of package-lock.json. Clang 14 and its runtime (libFuzzer) build the fuzz targets. Quick and silent when everything is already present.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev fonts-noto-core
  nlohmann-json3-dev libutf8proc-dev libfmt-dev libsqlite3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  nodejs
  # The browser build and its check: Emscripten, dpkg-dev for `apt-get source` of the
  # libraries it builds, fonttools to cut the fonts down for the page, and Chromium.
  emscripten dpkg-dev fonttools chromium
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# Debian ships npm as its own package; some Node.js builds carry it inside nodejs instead,
# and installing Debian's npm over those fails, so ask for it only when the command is absent.
command -v npm >/dev/null || missing+=(npm)

if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "setup: these Debian packages are missing: ${missing[*]}" >&2
    echo "setup: run as root: apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

# npm packages (emoji pictures, the browser check's puppeteer-core) come from the committed
# lock file; skip when already in place.
if [[ -f package-lock.json ]]; then
  if [[ ! -f node_modules/.package-lock.json ]] || [[ package-lock.json -nt node_modules/.package-lock.json ]]; then
    echo "setup: installing npm packages"
    npm ci --no-audit --no-fund --loglevel=error
  fi
fi
