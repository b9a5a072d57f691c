#!/usr/bin/env bash
# `make web`: builds the static site into build-web/site/.
#   web/build.sh [NATIVE_BUILD_DIR]   (the desktop build folder that draws the icons)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=${1:-build}
out="$root/build-web"
jobs=${JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cd "$root"

deps=$(JOBS=$jobs web/build-deps.sh "$out/deps" | tail -1)
version=$(sed -n 's/^project(veravoz VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# The icons and the template save come from the desktop build's own tools.
cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$native" -j "$jobs" --target make_icon veravoz_template_save

emcmake cmake -S web -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release -DVERAVOZ_WEB_DEPS="$deps" \
  -DVERAVOZ_WEB_VERSION="$version" >/dev/null
cmake --build "$out/wasm" -j "$jobs"

site="$out/site"
rm -rf "$site.new"
mkdir -p "$site.new/icons"
cp "$out/wasm/veravoz.js" "$out/wasm/veravoz.wasm" "$out/wasm/veravoz.data" "$site.new/"
cp web/site/index.html web/site/page.js web/site/page.css web/site/manifest.webmanifest "$site.new/"
for size in 192 512; do "$native/packaging/make_icon" "$size" "$site.new/icons/icon-$size.png"; done
printf '{\n    "versionCode": "%s"\n}\n' "$version" > "$site.new/version.json"
# The worker's cache is named after the content of every file, so a new deploy is a new cache.
files=$(cd "$site.new" && find . -type f | sed 's|^\./||' | sort)
stamp=$(cd "$site.new" && cat $files | sha256sum | cut -c1-16)
list=$(printf '%s\n' $files | sed 's/.*/  "&",/')
sed -e "s/@STAMP@/$stamp/" -e "s/@VERSION@/$version/" web/site/sw.js |
  awk -v list="$list" '{ if ($0 ~ /@FILES@/) print list; else print }' > "$site.new/sw.js"
rm -rf "$site"
mv "$site.new" "$site"
echo "site: $site ($(du -sh "$site" | cut -f1))"
