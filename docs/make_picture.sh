#!/usr/bin/env bash
# Makes docs/main-window.png, the README's picture: the program's main window at
# the end of the main road (default experiment tuned for 42S, the area around it
# calculated), rendered offscreen by the main-road test of the real program.
# Run from the repository's root after `bash scripts/setup`.
set -euo pipefail
cmake --preset test >/dev/null
cmake --build build/test --target app_tests
out=$(mktemp -d)
ZEFA_PICTURE_DIR="$out" build/test/app_tests --gtest_filter='MainRoadTest.*'
cp "$out/main-window.png" docs/main-window.png
rm -rf "$out"
echo "docs/main-window.png made"
