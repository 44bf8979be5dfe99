#!/usr/bin/env bash
# Sets up, builds and starts Velorin, or builds it and runs every test.
#   ./velorin.sh start   build and start the program
#   ./velorin.sh test    build and run all tests
#   ./velorin.sh bench   build and run the benchmarks
#   ./velorin.sh package build the Debian package into out/ (without the tests)
# Extra CMake options may follow, e.g. ./velorin.sh test -DVELORIN_WERROR=ON
set -euo pipefail
cd "$(dirname "$0")"

aktion=${1:-start}
shift || true

pakete=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev
        libbenchmark-dev fonts-dejavu-core xvfb xauth fp-utils libchm-dev qt6-translations-l10n)
if [ "$aktion" = package ]; then
    pakete+=(debhelper dpkg-dev)
fi

fehlend=()
for p in "${pakete[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || fehlend+=("$p")
done
if ((${#fehlend[@]})); then
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${fehlend[@]}"
    else
        echo "Es fehlen Pakete. Bitte als root ausführen:" >&2
        echo "  apt-get install -y ${fehlend[*]}" >&2
        exit 1
    fi
fi

# Debian's own tools build the package in a tree of their own (build-deb/) and put it beside the
# source tree; it is moved from there into out/.
paket() {
    local version projekt arch
    version=$(dpkg-parsechangelog -S Version)
    projekt=$(sed -n 's/^project(Velorin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    if [ "${version%%-*}" != "$projekt" ]; then
        echo "debian/changelog nennt die Version $version, CMakeLists.txt $projekt." >&2
        echo "Bitte mit einem neuen Eintrag in debian/changelog angleichen." >&2
        exit 1
    fi
    arch=$(dpkg-architecture -q DEB_HOST_ARCH)
    DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" \
        dpkg-buildpackage --build=binary --no-sign --build-profiles=nocheck -J"$(nproc)"
    mkdir -p out
    mv -f "../velorin_${version}_${arch}.deb" "../velorin_${version}_${arch}.buildinfo" \
        "../velorin_${version}_${arch}.changes" out/
    if [ -f "../velorin-dbgsym_${version}_${arch}.deb" ]; then
        mv -f "../velorin-dbgsym_${version}_${arch}.deb" out/
    fi
    debian/rules clean >/dev/null
    echo "Paket: out/velorin_${version}_${arch}.deb"
    echo "Installieren (als root): apt install ./out/velorin_${version}_${arch}.deb"
}

if [ "$aktion" = package ]; then
    paket
    exit 0
fi

bau=${VELORIN_BUILD_DIR:-build}
kerne=$(nproc)
# Quiet when it works; everything CMake said when it does not.
if ! konfiguration=$(cmake -S . -B "$bau" -G Ninja "$@" 2>&1); then
    echo "$konfiguration" >&2
    echo "Die Konfiguration mit CMake ist fehlgeschlagen (siehe oben)." >&2
    exit 1
fi
cmake --build "$bau" -j"$kerne"

case "$aktion" in
start)
    if [ -x "$bau/bin/velorin" ]; then
        exec "$bau/bin/velorin"
    fi
    exec "$bau/bin/velorin-calc" --help
    ;;
test)
    ctest --test-dir "$bau" --output-on-failure -j"$kerne"
    ;;
bench)
    for b in "$bau"/bench/velorin-bench-*; do
        "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
    done
    ;;
*)
    echo "Aufruf: $0 start|test|bench|package [CMake-Optionen]" >&2
    exit 2
    ;;
esac
