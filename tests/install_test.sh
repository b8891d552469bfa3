#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what a packager gets: the programs in bin
# finding their data files in share/kelvara, the documentation under share/doc/kelvara, a manual
# page per program, a desktop entry that desktop-file-validate accepts, the icons and an
# AppStream file that appstreamcli accepts.
# Usage: install_test.sh BUILD_DIR GUI(ON|OFF)
set -uo pipefail
build=$1
gui=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
    cat "$prefix.log" >&2
    rm -f "$prefix.log"
    exit 1
fi
rm -f "$prefix.log"

programs=(kelvara-cli)
[ "$gui" = ON ] && programs+=(kelvara)
for f in share/doc/kelvara/README.md share/doc/kelvara/LICENSE.almanac-tables \
    share/doc/kelvara/LICENSE.unicode; do
    [ -s "$prefix/$f" ] || fail "$f is missing"
done
for f in VeyoBirth.dll dream.dll; do
    [ -s "$prefix/share/kelvara/$f" ] || fail "$f is not in share/kelvara"
done
# The installed program reads them there (nothing lies beside it in bin).
almanac=$("$prefix/bin/kelvara-cli" almanac 2024-01-05) || fail "the installed kelvara-cli cannot read its data"
[ -n "$almanac" ] || fail "the installed kelvara-cli almanac printed nothing"
for p in "${programs[@]}"; do
    [ -x "$prefix/bin/$p" ] || fail "bin/$p is missing"
    "$prefix/bin/$p" --help >/dev/null || fail "bin/$p --help fails"
    page="$prefix/share/man/man1/$p.1"
    if [ ! -s "$page" ]; then
        fail "the manual page $p.1 is missing"
    elif ! grep -q '^\.SH DESCRIPTION' "$page" || ! grep -q "$p" "$page"; then
        fail "$p.1 is not a manual page of $p"
    fi
done
# The manual page of kelvara-cli lists its commands, with their Chinese (help2man in a UTF-8
# locale; in the C locale every Chinese character becomes "?").
grep -q 'almanac' "$prefix/share/man/man1/kelvara-cli.1" 2>/dev/null ||
    fail "kelvara-cli.1 does not list the commands"
grep -q '纪念日' "$prefix/share/man/man1/kelvara-cli.1" 2>/dev/null ||
    fail "kelvara-cli.1 lost its Chinese"
# The bash completion, where bash-completion finds it.
[ -s "$prefix/share/bash-completion/completions/kelvara-cli" ] ||
    fail "the bash completion of kelvara-cli is missing"

if [ "$gui" = ON ]; then
    entry="$prefix/share/applications/org.kelvara.Kelvara.desktop"
    if [ ! -s "$entry" ]; then
        fail "the desktop entry is missing"
    elif ! command -v desktop-file-validate >/dev/null; then
        fail "desktop-file-validate is not installed (package desktop-file-utils)"
    elif ! desktop-file-validate "$entry"; then
        fail "desktop-file-validate rejects the desktop entry"
    fi
    for icon in scalable/apps/kelvara.svg 48x48/apps/kelvara.png 128x128/apps/kelvara.png \
        256x256/apps/kelvara.png; do
        [ -s "$prefix/share/icons/hicolor/$icon" ] || fail "the icon $icon is missing"
    done
    metainfo="$prefix/share/metainfo/org.kelvara.Kelvara.metainfo.xml"
    if [ ! -s "$metainfo" ]; then
        fail "the AppStream file is missing"
    elif command -v appstreamcli >/dev/null; then
        # Warnings fail too; --no-net keeps it away from the network.
        if ! out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || grep -q '^[EW]:' <<<"$out"; then
            fail "appstreamcli rejects the AppStream file: $out"
        fi
    fi
fi

[ $failures -eq 0 ] && echo "install: all checks passed"
exit $((failures > 0))
