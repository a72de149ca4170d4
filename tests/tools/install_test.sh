#!/bin/sh
# cmake --install and cpack -G DEB of a built tree: every file in its place,
# the installed runtime stripped, the package's dependencies named.
set -eu
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/usr" >/dev/null
for f in bin/kvsaver bin/kvtool share/man/man1/kvsaver.1 share/man/man1/kvtool.1 \
         share/doc/kvsaver/README.md share/doc/kvsaver/AUTHORING.md share/doc/kvsaver/XSCREENSAVER.md \
         share/kvsaver/common/README share/kvsaver/common/sounds; do
  [ -e "$tmp/usr/$f" ] || { echo "not installed: $f"; exit 1; }
done
"$tmp/usr/bin/kvsaver" --version
if readelf -S "$tmp/usr/bin/kvsaver" | grep -q -e '\.debug_info' -e '\.symtab'; then
  echo "the installed runtime is not stripped"; exit 1
fi
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/deb" >/dev/null
deb=$(ls "$tmp"/deb/kvsaver_*.deb)
deps=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6opengl6 qt6-qpa-plugins libsdl2-mixer-2.0-0 libturbojpeg0 libgif7; do
  case "$deps" in *"$d"*) ;; *) echo "Depends lacks $d: $deps"; exit 1 ;; esac
done
dpkg-deb -c "$deb" | grep -q ' ./usr/share/man/man1/kvtool.1$' || { echo "no manual page in the package"; exit 1; }
echo "installed layout and Debian package: ok"
