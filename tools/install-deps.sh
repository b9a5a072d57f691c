#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
# help2man writes the man page; desktop-file-utils, appstream, dpkg-dev (dpkg-shlibdeps for the
# package's dependencies), binutils (readelf), groff-base and man-db (the rendered man page)
# and lintian check what gets installed; debootstrap makes the fresh root the package test
# installs the package into; emscripten and chromium build and test the web build (make web).
set -euo pipefail
pkgs=(cmake make g++ pkg-config git
      libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
      nlohmann-json3-dev libcurl4-openssl-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      fonts-dejavu-core xvfb xauth python3 ca-certificates
      help2man gzip desktop-file-utils appstream dpkg-dev binutils groff-base man-db lintian
      debootstrap apt emscripten chromium)
# The web build's tests run on Node.js; a machine may have it from elsewhere (with npm).
command -v node >/dev/null || pkgs+=(nodejs)
command -v npm >/dev/null || pkgs+=(npm)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The browser tests' driver (playwright-core, pinned by web/tests/package-lock.json).
tests="$(cd "$(dirname "$0")/../web/tests" && pwd)"
if [ ! -f "$tests/node_modules/.package-lock.json" ] ||
   ! cmp -s <(sed -n '/"node_modules\/playwright-core"/,/}/p' "$tests/package-lock.json") \
             <(sed -n '/"node_modules\/playwright-core"/,/}/p' "$tests/node_modules/.package-lock.json"); then
  (cd "$tests" && npm ci --no-audit --no-fund --silent)
fi
