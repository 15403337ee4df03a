#!/usr/bin/env bash
# check_install.sh BUILD_DIR WORK_DIR SOURCE_DIR SANITIZE_FLAGS CC CXX WITH_RENDER
# WITH_RENDER is 1 when the renderer was built (its install is checked too).
set -euo pipefail
build=$1 work=$2 here=$3 sanitize=$4 cc=$5 cxx=$6 with_render=${7:-0}
prefix=$work/prefix
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$(dirname "$(find "$prefix" -name libquintara.so -print -quit)")
header=$prefix/include/quintara.h
export LD_LIBRARY_PATH=$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== the header compiles as C11 and as C++"
echo '#include <quintara.h>
int main(void) { return GetSdkVer() == 0; }' >"$work/header.c"
"$cc" -std=c11 -pedantic -Wall -Wextra -Werror -I"$prefix/include" -c "$work/header.c" -o "$work/header_c.o"
cp "$work/header.c" "$work/header.cpp"
"$cxx" -std=c++17 -Wall -Wextra -Werror -I"$prefix/include" -c "$work/header.cpp" -o "$work/header_cpp.o"

echo "== exports: the shared library defines exactly the functions the header declares"
sed -n 's/^QUINTARA_API [^(]*[ *]\([A-Za-z_][A-Za-z0-9_]*\)(.*/\1/p' "$header" | sort >"$work/declared.txt"
nm -D --defined-only "$libdir/libquintara.so" | awk '{print $3}' | sed 's/@.*//' | grep -v '^$' | sort >"$work/exported.txt"
if ! diff -u "$work/declared.txt" "$work/exported.txt"; then
  fail "exported symbols differ from the header's declarations (- declared only, + exported only)"
fi
echo "   $(wc -l <"$work/exported.txt") functions"

echo "== SONAME is versioned"
objdump -p "$libdir/libquintara.so" | grep -q 'SONAME *libquintara\.so\.[0-9]' || fail "no versioned SONAME"

echo "== a C program built with pkg-config"
export PKG_CONFIG_PATH=$libdir/pkgconfig
# shellcheck disable=SC2046
"$cc" -std=c11 -pedantic -Wall -Wextra -Werror $sanitize "$here/consumer/consumer.c" \
  $(pkg-config --cflags --libs quintara) -lpthread -o "$work/consumer_pkgconfig"
"$work/consumer_pkgconfig"

echo "== a C program built with find_package(quintara)"
cmake -S "$here/consumer" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
"$work/cmake-build/consumer"
echo "== the README's C example compiles as it stands and runs against the loopback port"
awk '/^```c$/{inside=1; next} /^```$/{if (inside) exit} inside' "$here/../../README.md" >"$work/readme_app.c"
[ -s "$work/readme_app.c" ] || fail "no C example in the README"
# shellcheck disable=SC2046
"$cc" -std=c11 -pedantic -Wall -Wextra -Werror $sanitize "$work/readme_app.c" \
  $(pkg-config --cflags --libs quintara) -o "$work/readme_app"
"$work/readme_app" VP || fail "the README example failed on the loopback port"

echo "== the same program linked statically from a C-only project (find_package)"
"$work/cmake-build/consumer_static"
objdump -p "$work/cmake-build/consumer_static" | grep -q 'NEEDED *libquintara' &&
  fail "consumer_static needs the shared library"

echo "== the same program linked statically with pkg-config --static"
# A prefix that holds only the static library, as a static-only package would.
cp -a "$prefix" "$work/prefix-static"
rm -f "$work"/prefix-static/"${libdir#"$prefix"/}"/libquintara.so*
static_pc=$work/prefix-static/${libdir#"$prefix"/}/pkgconfig
# shellcheck disable=SC2046
"$cc" -std=c11 -pedantic -Wall -Wextra -Werror $sanitize "$here/consumer/consumer.c" \
  $(PKG_CONFIG_PATH=$static_pc pkg-config --static --cflags --libs quintara) -o "$work/consumer_pkgconfig_static"
objdump -p "$work/consumer_pkgconfig_static" | grep -q 'NEEDED *libquintara' &&
  fail "consumer_pkgconfig_static needs the shared library"
"$work/consumer_pkgconfig_static"
echo "== every command and query over TCP, against a peer that is not ours"
mkdir -p "$work/peer"
python3 "$here/peer.py" "$work/peer" >"$work/peer.out" &
peer=$!
trap 'kill $peer 2>/dev/null || true' EXIT
for _ in $(seq 100); do grep -q '^port ' "$work/peer.out" 2>/dev/null && break; sleep 0.05; done
port=$(awk '/^port /{print $2}' "$work/peer.out")
[ -n "$port" ] || fail "the peer did not start"
# One connection per wire program, in name order: wire (receipts), wire_<lang>.
connection=0
for source in "$here"/consumer/wire*.c; do
  name=$(basename "$source" .c)
  connection=$((connection + 1))
  "$work/cmake-build/$name" "$port" "$work/$name.expected" "$work"
  # The peer records as it receives; wait until it has everything the program sent.
  received="$work/peer/conn-$connection.bin"
  want=$(stat -c %s "$work/$name.expected")
  for _ in $(seq 200); do
    [ "$(stat -c %s "$received" 2>/dev/null || echo 0)" -ge "$want" ] && break
    sleep 0.05
  done
  cmp "$received" "$work/$name.expected" || fail "$name: the bytes on the wire differ from the expected bytes"
  echo "   $name: $want bytes as expected"
done

if [ "$with_render" = 1 ]; then
  echo "== the renderer: a C++ program built with pkg-config and with find_package(quintara COMPONENTS render)"
  [ -f "$prefix/include/quintara/render.h" ] || fail "quintara/render.h is not installed"
  # shellcheck disable=SC2046
  "$cxx" -Wall -Wextra -Werror $sanitize "$here/render-consumer/render_consumer.cpp" \
    $(pkg-config --cflags --libs quintara-render) -o "$work/render_pkgconfig"
  "$work/render_pkgconfig" || fail "the renderer built with pkg-config did not draw the label"
  cmake -S "$here/render-consumer" -B "$work/render-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
  cmake --build "$work/render-cmake" >/dev/null
  "$work/render-cmake/render_consumer" || fail "the renderer built with find_package did not draw the label"
fi
echo "packaging: all checks passed"
