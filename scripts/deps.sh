# shellcheck shell=bash disable=SC2034
# Sourced by run.sh, test.sh and .ci/run: installs the Debian 12 packages that are missing.
# As root it installs them with apt-get; otherwise it prints the exact command to run. When
# nothing is missing it does nothing at all (no apt-get, no sudo line).
#
# Every name below is a real package, not a virtual one: dpkg-query only ever reports real
# packages as installed, so a virtual name would count as missing forever.

KELVARA_BUILD_PACKAGES="cmake ninja-build g++ pkg-config libsqlite3-dev libical-dev libgtest-dev libgmock-dev \
libbenchmark-dev qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n libgl-dev fonts-noto-cjk \
help2man librsvg2-bin libcli11-dev nlohmann-json3-dev"
# qt6-gtk-platformtheme: the windows under a dark GTK theme, by hand (README); dunst and the D-Bus
# daemon: the notification tests; appstream: the installed AppStream file.
KELVARA_TEST_PACKAGES="khal python3-icalendar poppler-utils xvfb xauth clang-14 libclang-rt-14-dev desktop-file-utils \
qt6-gtk-platformtheme dunst dbus-daemon dbus-bin appstream"
# What .ci/run needs beyond the tests: the formatter, the source data of the generators and
# the astronomy library of the calendar tables' generator.
KELVARA_CI_PACKAGES="clang-format-14 unicode-data python3-ephem"
# What building the Debian packages (debian/, tests/deb_test.sh) needs beyond the build list.
KELVARA_PACKAGING_PACKAGES="debhelper devscripts lintian strace"

# Prints the packages among the arguments that are not installed, one per line.
kelvara_missing_packages() {
    local p status
    for p in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) || status=
        [ "$status" = "install ok installed" ] || printf '%s\n' "$p"
    done
}

kelvara_install() {
    local missing
    missing=$(kelvara_missing_packages "$@" | tr '\n' ' ')
    missing=${missing% }
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: $missing"
        # Waits for another apt-get or dpkg (an update running in the background) instead of
        # failing at once on its lock.
        local lock=(-o DPkg::Lock::Timeout=600)
        # shellcheck disable=SC2086
        DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" update -qq &&
            DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -qq \
                --no-install-recommends $missing >/dev/null
    else
        echo "Missing packages. Please run:" >&2
        echo "  sudo apt-get install $missing" >&2
        exit 1
    fi
}
