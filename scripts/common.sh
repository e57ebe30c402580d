# Shared by scripts/run and scripts/test: package install and build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"

# qt6-translations-l10n: Qt's own texts (a text box's menu, the print
# preview and dialog) in Japanese, for the program and its tests.
# libxcb1-dev: the focus handed back through the X server after a box.
# qt6-l10n-tools: lrelease, which compiles a test's translations.
BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev sqlite3 libcups2-dev zlib1g-dev libbenchmark-dev fonts-ipafont-gothic
  qt6-translations-l10n libxcb1-dev qt6-l10n-tools)
# mount: the private CUPS test server bind-mounts its own cups-pdf settings.
# xvfb, xdotool: the boxes tried on a private X server, with keys and clicks
# typed as the X server takes them from a keyboard and mouse.
TEST_PACKAGES=(cups printer-driver-cups-pdf poppler-utils mount xvfb xdotool)
RUN_PACKAGES=(xvfb xauth)

# Installs whichever of the given Debian packages are missing.
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Builds the given targets and what they need, or every target (the tests
# and benchmarks too) when none is given.
build() {
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$BUILD" -j"$(nproc)" "${targets[@]}"
}

# The data folder: $APPDATA/Quorvane/Lumarix/data when APPDATA is set,
# else the user's data folder (XDG_DATA_HOME or ~/.local/share).
data_dir() {
  if [ -n "${APPDATA:-}" ]; then
    echo "$APPDATA/Quorvane/Lumarix/data"
  else
    echo "${XDG_DATA_HOME:-$HOME/.local/share}/Quorvane/Lumarix/data"
  fi
}
