#!/usr/bin/env bash
# Installs what is missing, configures and builds. Usage: scripts/setup.sh run|test
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-run}"
case "$mode" in
run|test) ;;
*)
    echo "usage: scripts/setup.sh run|test" >&2
    exit 2
    ;;
esac

packages=(qt6-base-dev libqt6sql6-sqlite libsqlite3-dev libgl-dev cmake make g++ fonts-dejavu-core fonts-noto-color-emoji fonts-droid-fallback poppler-utils)
# The tests run with the URW base fonts most desktops have (ghostscript,
# LibreOffice and CUPS bring them), so "Arial" resolves to Nimbus Sans, and
# "flock" (util-linux) holds a book as another process would.
[ "$mode" = test ] && packages+=(fonts-urw-base35 util-linux)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
    elif command -v sudo >/dev/null 2>&1; then
        sudo apt-get update
        sudo DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
    else
        echo "Missing packages. Run as root:"
        echo "  apt-get install -y ${missing[*]}"
        exit 1
    fi
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo

case "$mode" in
run)
    # The window needs the program alone, not the bench and the test programs.
    cmake --build build -j "$jobs" --target orviq
    exec scripts/run.sh
    ;;
test)
    cmake --build build -j "$jobs"
    cd build
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
    ;;
esac
