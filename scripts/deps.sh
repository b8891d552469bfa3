# Sourced by run.sh and test.sh: installs the Debian 12 packages that are missing.
# As root it installs them with apt-get; otherwise it prints the exact command to run.

KELVARA_BUILD_PACKAGES="cmake ninja-build g++ pkg-config libsqlite3-dev libical-dev libgtest-dev libgmock-dev \
libbenchmark-dev qt6-base-dev qt6-base-dev-tools libqt6svg6-dev libgl-dev fonts-noto-cjk"
KELVARA_TEST_PACKAGES="khal python3-icalendar poppler-utils xvfb xauth clang-14 libclang-rt-14-dev cups cups-bsd printer-driver-cups-pdf"

kelvara_install() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    else
        echo "Missing packages. Please run:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
}
