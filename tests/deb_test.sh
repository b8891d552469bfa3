#!/usr/bin/env bash
# The Debian packages as a family gets them: builds them with dpkg-buildpackage from a copy of
# the tree (so that nothing lands in the repository or beside it), runs lintian (no errors, no
# warnings) and hardening-check on both programs, then unpacks the packages with dpkg -x into a
# scratch root and runs kelvara-cli and the window (offscreen) from there, with HOME and every
# XDG folder in the scratch area.
#
#   tests/deb_test.sh            build the packages, then check them
#   tests/deb_test.sh DEB_DIR    check the packages already built in DEB_DIR
#
# Needs the build list and the packaging list of scripts/deps.sh.
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Build-Depends names exactly the build list of scripts/deps.sh (and debhelper).
. "$source_dir/scripts/deps.sh"
declared=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$source_dir/debian/control" | sed '$d' |
    sed 's/^Build-Depends://' | tr ',' '\n' | sed 's/[[(<].*//; s/[[:space:]]//g' | grep -v '^$' |
    grep -v '^debhelper-compat$' | sort)
# shellcheck disable=SC2086
listed=$(printf '%s\n' $KELVARA_BUILD_PACKAGES | sort)
[ "$declared" = "$listed" ] ||
    fail "Build-Depends and scripts/deps.sh's build list differ: $(diff <(echo "$listed") <(echo "$declared") | grep '^[<>]' | tr '\n' ' ')"

if [ $# -ge 1 ]; then
    debs=$(cd "$1" && pwd)
else
    # The files git knows of (or, outside git, all but the build folders) as they are in the
    # working tree.
    mkdir "$work/src"
    (
        cd "$source_dir" || exit 1
        if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
            git ls-files -z --cached --others --exclude-standard |
                while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
                tar --null -T - -cf -
        else
            tar --exclude=./build --exclude='./build*' --exclude='./obj-*' --exclude=./debian/tmp \
                --exclude=./debian/.debhelper -cf - .
        fi
    ) | tar -C "$work/src" -xf - || {
        echo "cannot copy the source tree" >&2
        exit 1
    }
    echo "== dpkg-buildpackage -us -uc -b =="
    if ! (cd "$work/src" && dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1); then
        tail -n 60 "$work/build.log" >&2
        echo "FAIL: dpkg-buildpackage" >&2
        exit 1
    fi
    debs=$work
fi

shopt -s nullglob
changes=("$debs"/kelvara_*.changes)
packages=("$debs"/kelvara_*.deb "$debs"/kelvara-cli_*.deb "$debs"/kelvara-data_*.deb)
if [ ${#packages[@]} -ne 3 ]; then
    echo "FAIL: expected kelvara, kelvara-cli and kelvara-data in $debs, found: ${packages[*]}" >&2
    exit 1
fi

echo "== lintian =="
if [ ${#changes[@]} -eq 1 ]; then
    lint_target=("${changes[0]}")
else
    lint_target=("${packages[@]}")
fi
# Errors and warnings fail; the informational and pedantic levels are shown.
lintian --fail-on error,warning --display-info --pedantic "${lint_target[@]}" 2>&1 |
    tee "$work/lintian.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian"
grep -qE '^[EW]: ' "$work/lintian.log" && fail "lintian reports errors or warnings"

root=$work/root
mkdir -p "$root"
for deb in "${packages[@]}"; do
    dpkg -x "$deb" "$root" || fail "dpkg -x $deb"
    echo "-- $(basename "$deb")"
    dpkg-deb -c "$deb" | awk '{ print $6 (NF > 6 ? " " $7 " " $8 : "") }'
done

echo "== hardening-check =="
# What Debian 12's dpkg-buildflags give (PIE, stack protector, fortify, relro) and bind-now;
# control-flow protection is not among its features, so it is reported but not required.
for program in kelvara kelvara-cli; do
    hardening-check --nocfprotection "$root/usr/bin/$program" || fail "hardening-check $program"
done

echo "== the unpacked root =="
for f in usr/share/kelvara/VeyoBirth.dll usr/share/kelvara/dream.dll \
    usr/share/applications/org.kelvara.Kelvara.desktop \
    usr/share/metainfo/org.kelvara.Kelvara.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/kelvara.svg usr/share/icons/hicolor/48x48/apps/kelvara.png \
    usr/share/icons/hicolor/128x128/apps/kelvara.png usr/share/icons/hicolor/256x256/apps/kelvara.png \
    usr/share/man/man1/kelvara.1.gz usr/share/man/man1/kelvara-cli.1.gz; do
    [ -s "$root/$f" ] || fail "$f is not in the packages"
done
[ -e "$root/usr/lib/kelvara" ] && fail "the packages still put something in /usr/lib/kelvara"
if ! out=$(appstreamcli validate --no-net "$root/usr/share/metainfo/org.kelvara.Kelvara.metainfo.xml" 2>&1) ||
    grep -q '^[EW]:' <<<"$out"; then
    fail "appstreamcli validate: $out"
fi
desktop-file-validate "$root/usr/share/applications/org.kelvara.Kelvara.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"

# The user's folders in the scratch area, none of them holding Kelvara's files.
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config \
    XDG_CACHE_HOME=$work/home/cache XDG_STATE_HOME=$work/home/state XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Thirty-one days of January 2025 after the header, 春节 on the 29th: the data files were found
# under the root's usr/share/kelvara (the host has none of its own).
if days=$("$root/usr/bin/kelvara-cli" days 2025-01-01 2025-01-31 2>"$work/err"); then
    rows=$(($(wc -l <<<"$days") - 1))
    [ "$rows" -eq 31 ] || fail "kelvara-cli days printed $rows days, not 31"
    grep -q '^2025-01-29.*春节' <<<"$days" || fail "kelvara-cli days lacks 春节 on 2025-01-29"
else
    fail "kelvara-cli days failed: $(cat "$work/err")"
fi
"$root/usr/bin/kelvara-cli" almanac 2025-01-29 >/dev/null 2>"$work/err" ||
    fail "kelvara-cli almanac cannot read VeyoBirth.dll: $(cat "$work/err")"
"$root/usr/bin/kelvara-cli" mobile 13800138000 >/dev/null 2>"$work/err" ||
    fail "kelvara-cli mobile cannot read dream.dll: $(cat "$work/err")"

# The window comes up offscreen, reads the holidays from the root's VeyoBirth.dll (strace shows
# the file opened), paints, and quits on its own.
if out=$(QT_QPA_PLATFORM=offscreen KELVARA_EXIT_AFTER_FIRST_PAINT=1 timeout 60 \
    strace -f -qq -e trace=openat -o "$work/opened" "$root/usr/bin/kelvara" 2>"$work/err"); then
    grep -q '^first-paint-ns ' <<<"$out" || fail "the window did not paint: $out"
    grep -F "$root/usr/share/kelvara/" "$work/opened" | grep 'VeyoBirth\.dll' | grep -qv '= -1 ' ||
        fail "the window did not open $root/usr/share/kelvara/VeyoBirth.dll"
else
    fail "the window failed: $(cat "$work/err")"
fi
[ -z "$(find "$root" -newer "$root/usr/bin/kelvara" -type f)" ] || fail "the programs wrote into the root"

[ $failures -eq 0 ] && echo "deb: all checks passed"
exit $((failures > 0))
