#!/usr/bin/env bash
# Takes the README's pictures of the window program (docs/main-window.png, docs/progress-window.png)
# from the screen of a private X server with a window manager, frames included. Needs a default build
# (cmake --preset default && cmake --build --preset default --target tarvolin_screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=x-session.sh
source scripts/x-session.sh
trap x_session_stop EXIT
x_session_start
QT_QPA_PLATFORM=xcb build/default/tests/tarvolin_screenshots docs
