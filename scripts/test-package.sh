#!/usr/bin/env bash
# Builds the Debian package from a build folder configured with -DCMAKE_INSTALL_PREFIX=/usr, installs it
# on this machine, works the installed programs, validates what the desktop reads, and removes the
# package again. Needs root (or sudo) and the packages of scripts/setup.sh.
#   bash scripts/test-package.sh [BUILD_DIR]      default: build/plain
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
build=$(cd "${1:-build/plain}" && pwd)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
apt_get() {
    # Another apt-get may hold the lock for a while; wait for it rather than fail.
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"
}
fail() {
    echo "test-package: $*" >&2
    exit 1
}

# Wait for a file to hold a line matching a pattern, for at most 30 seconds.
wait_for_line() {
    for _ in $(seq 300); do
        grep -q "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "no line '$2' in $1"
}

scratch=$(mktemp -d)
installed=0
cleanup() {
    if [ "$installed" -eq 1 ]; then
        apt_get purge tarvolin > /dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

(cd "$build" && rm -f tarvolin_*.deb && cpack -G DEB > /dev/null)
deb=$(echo "$build"/tarvolin_*_amd64.deb)
[ -f "$deb" ] || fail "cpack made no package"
echo "test-package: $(basename "$deb")"
lintian --fail-on error "$deb"

# A run that was stopped half-way may have left the package installed.
if dpkg-query -W tarvolin > /dev/null 2>&1; then
    apt_get purge tarvolin > /dev/null
fi
apt_get install "$deb" > /dev/null
installed=1

# What the package puts where the desktop and the shell look.
for file in /usr/bin/Tarvolin /usr/bin/tarvolin-batch /usr/share/man/man1/Tarvolin.1.gz \
    /usr/share/man/man1/tarvolin-batch.1.gz /usr/share/tarvolin/Tarvolin.html \
    /usr/share/tarvolin/docs/main-window.png /usr/share/doc/tarvolin/copyright \
    /usr/share/icons/hicolor/{16x16,32x32,48x48}/apps/org.example.tarvolin.png; do
    [ -f "$file" ] || fail "missing $file"
done
desktop-file-validate /usr/share/applications/org.example.tarvolin.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.example.tarvolin.metainfo.xml > /dev/null
bash -c '. /usr/share/bash-completion/completions/tarvolin-batch && complete -p tarvolin-batch' > /dev/null

# The installed tarvolin-batch writes what the built one writes from the bundled examples.
mkdir -p "$scratch/installed" "$scratch/built"
(cd "$scratch/installed" && tarvolin-batch -q -t "$repo/examples/Tarvolin.ini" -d . "$repo/examples/models")
(cd "$scratch/built" && "$build/cli/tarvolin-batch" -q -t "$repo/examples/Tarvolin.ini" -d . \
    "$repo/examples/models")
diff -r "$scratch/installed" "$scratch/built"
[ "$(find "$scratch/installed" -name '*.mdl' | wc -l)" -eq 6 ] || fail "the example did not write six models"
tarvolin-batch --check -t "$repo/examples/Tarvolin.ini"

# Root can write /usr/bin, but the installed programs keep their default file in the configuration folder.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config"
tarvolin-batch --help | grep -qx "Default transformation file: $scratch/config/Tarvolin/Tarvolin.ini" ||
    fail "tarvolin-batch --help does not name the configuration folder's file"

# The installed window program, offscreen, worked from inside by the test's Qt plugin: it finds its
# default file in the configuration folder and writes the folders there when it closes.
mkdir -p "$scratch/config/Tarvolin" "$scratch/bin"
printf '[Global]\r\nSourceDir=/models/in\r\nDestDir=/models/out\r\n' > "$scratch/config/Tarvolin/Tarvolin.ini"
driver=(env QT_PLUGIN_PATH="$build/tests/qtplugins" QT_QPA_GENERIC_PLUGINS=tarvolindriver
    TARVOLIN_DRIVER_REPORT="$scratch/report" TARVOLIN_DRIVER_DEST=/models/typed)
(cd "$scratch" && "${driver[@]}" QT_QPA_PLATFORM=offscreen timeout 120 Tarvolin 2> /dev/null)
grep -qx 'dest=/models/out' "$scratch/report" || fail "Tarvolin did not load its default file: $(cat "$scratch/report")"
grep -qx 'status=Awaiting input files...' "$scratch/report" || fail "Tarvolin's status: $(cat "$scratch/report")"
[ "$(cat "$scratch/config/Tarvolin/Tarvolin.ini")" = "$(printf '[Global]\r\nSourceDir=/models/in\r\nDestDir=/models/typed\r')" ] ||
    fail "Tarvolin did not write its folders: $(cat "$scratch/config/Tarvolin/Tarvolin.ini")"
[ ! -e /usr/bin/Tarvolin.ini ] || fail "Tarvolin wrote /usr/bin/Tarvolin.ini"

# Help hands the installed manual to the desktop's opener. Offscreen windows have no desktop services,
# so this run has an X server (Xvfb) and an xdg-open that notes what it is given.
printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$scratch" > "$scratch/bin/xdg-open"
chmod +x "$scratch/bin/xdg-open"
(cd "$scratch" && PATH="$scratch/bin:$PATH" "${driver[@]}" QT_QPA_PLATFORM=xcb timeout 120 xvfb-run -a Tarvolin 2> /dev/null)
if grep -q '^message=' "$scratch/report"; then
    fail "Help showed: $(grep '^message=' "$scratch/report")"
fi
wait_for_line "$scratch/opened" '^file:///usr/share/tarvolin/Tarvolin.html$'

apt_get purge tarvolin > /dev/null
installed=0
if dpkg-query -W tarvolin > /dev/null 2>&1 || [ -e /usr/bin/Tarvolin ] || [ -e /usr/share/tarvolin ] ||
    [ -e /usr/share/doc/tarvolin ]; then
    fail "the package was not removed cleanly"
fi
echo "test-package: installed, worked and removed $(basename "$deb")"
