#!/usr/bin/env bash
# Installs what is missing, builds every target with warnings as errors and runs every
# test headless. Usage: bash scripts/test.sh [PRESET]   (PRESET: ci (default), sanitize,
# debug or release; see CMakePresets.json). Extra arguments go to ctest.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-ci}"
shift || true

bash "$root/scripts/install-deps.sh"
cd "$root"

# Nothing opens a window or a sound device in the tests.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

jobs="$(nproc 2>/dev/null || echo 4)"
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$jobs"
# The debug preset has no test preset of its own: run ctest in its build tree.
if [[ "$preset" == "debug" ]]; then
    ctest --test-dir "build/$preset" --output-on-failure -j "$jobs" "$@"
else
    ctest --preset "$preset" "$@"
fi
