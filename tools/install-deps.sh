#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
# help2man writes the man page; desktop-file-utils, appstream, dpkg-dev (dpkg-shlibdeps for the
# package's dependencies), binutils (readelf), groff-base and man-db (the rendered man page)
# and lintian check what gets installed; debootstrap makes the fresh root the package test
# installs the package into.
set -euo pipefail
pkgs=(cmake make g++ pkg-config git
      libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
      nlohmann-json3-dev libcurl4-openssl-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      fonts-dejavu-core xvfb xauth python3 ca-certificates
      help2man gzip desktop-file-utils appstream dpkg-dev binutils groff-base man-db lintian
      debootstrap apt)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
