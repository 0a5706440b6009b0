#!/usr/bin/env bash
# The desktop entry, the AppStream metainfo and the Debian package as desktops, software centres
# and Debian's own checker read them: desktop-file-validate, appstreamcli and lintian pass without
# errors. usage: package_check.sh SOURCE_DIR BUILD_DIR WORK_DIR
# Skips (exit 77) when a checker is missing, unless CI=true: there each must be installed.
set -euo pipefail
source_dir=$1
build_dir=$2
work=$3

for tool in desktop-file-validate appstreamcli lintian cpack; do
  if ! command -v "$tool" > /dev/null; then
    if [ "${CI:-}" = true ]; then
      echo "$tool is not installed (scripts/install-deps.sh installs it)" >&2
      exit 1
    fi
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

desktop-file-validate "$source_dir/data/tavelo.desktop"
appstreamcli validate --no-net "$source_dir/data/org.tavelo.Tavelo.metainfo.xml"

rm -rf "$work"
mkdir -p "$work"
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work" > "$work/cpack.log" || {
  cat "$work/cpack.log" >&2
  exit 1
}
package=$(ls "$work"/tavelo_*.deb)
# The installed metainfo too, where software centres look for it.
dpkg-deb -x "$package" "$work/unpacked"
appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/org.tavelo.Tavelo.metainfo.xml"
lintian --fail-on error --tag-display-limit 0 "$package"
echo "desktop entry, metainfo and package pass"
