#!/usr/bin/env bash
# Runs the default build's suite (already built and run) once more as a user without root rights, so
# that the tests root skips (a file the user may not write) run too. Run as root, it makes the user
# tarvolin-test when missing; run as anyone else, the suite already ran without root rights.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
    echo "test-unprivileged: not root, so the suite already ran without root rights"
    exit 0
fi

user=tarvolin-test
if ! id -u "$user" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
fi

scratch=$(mktemp -d)
opened=()
restore() {
    for folder in "${opened[@]}"; do
        chmod o-x "$folder"
    done
    rm -rf "$scratch"
}
trap restore EXIT

# The user must get through every folder above the tree (a clone under /root would stop it); a folder
# that stops it lets others through for the run only.
folder=$PWD
while [ "$folder" != / ]; do
    if ! runuser -u "$user" -- test -x "$folder"; then
        chmod o+x "$folder"
        opened+=("$folder")
    fi
    folder=$(dirname "$folder")
done
if ! runuser -u "$user" -- test -r CMakeLists.txt -a -r build/default/CTestTestfile.cmake; then
    echo "test-unprivileged: $user cannot read the tree or build/default" >&2
    exit 1
fi

# ctest keeps its records in build/default/Testing; everything else goes to the user's scratch folder.
mkdir -p build/default/Testing
chown -R "$user" build/default/Testing "$scratch"
runuser -u "$user" -- env HOME="$scratch" TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch" \
    ctest --preset default
