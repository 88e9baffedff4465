#!/usr/bin/env bash
# Installs what is missing, builds the game (release preset) and opens it in a window.
# Arguments go to the game, e.g.: bash scripts/play.sh --size 360x640
# With no display at all it says so and runs the game headless instead, saving the last
# frame as a PNG.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${PAVIX_PRESET:-release}"

bash "$root/scripts/install-deps.sh"
cd "$root"
# The game and its generated content only: tests and benchmarks are test.sh's business.
cmake --preset "$preset" -DPAVIX_BUILD_TESTS=OFF -DPAVIX_BUILD_BENCH=OFF
cmake --build --preset "$preset" --parallel "$(nproc 2>/dev/null || echo 4)"
game="$root/build/$preset/pavix"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    shot="${TMPDIR:-/tmp}/pavix-screenshot.png"
    cat >&2 <<MSG
play: there is no display here (\$DISPLAY and \$WAYLAND_DISPLAY are both empty), so no
window can open. To see the game, run this on a desktop session, or under a virtual
display:
    xvfb-run -a -s '-screen 0 1280x1024x24' bash scripts/play.sh
Running it headless now instead (offscreen renderer, 120 frames); the last frame goes
to $shot
MSG
    exec "$game" --headless --frames 120 --screenshot "$shot" "$@"
fi
exec "$game" "$@"
