#!/usr/bin/env bash
# scripts/deps.sh against stand-ins for dpkg-query, apt-get, sudo and id on PATH: what it runs
# as root and as another user, with everything installed and with packages missing. Then, on
# the real system, that every package it names is a real Debian package.
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

mkdir "$work/bin"
# dpkg-query -W -f='${Status}' NAME: "installed" for the names listed in $work/installed.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
for name; do :; done
if grep -qx "$name" "$STUB_DIR/installed"; then printf 'install ok installed'; exit 0; fi
echo "dpkg-query: no packages found matching $name" >&2
exit 1
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$STUB_DIR/calls"
EOF
cat >"$work/bin/sudo" <<'EOF'
#!/bin/sh
echo "sudo $*" >>"$STUB_DIR/calls"
EOF
cat >"$work/bin/id" <<'EOF'
#!/bin/sh
echo "$STUB_UID"
EOF
chmod +x "$work/bin/"*

# Runs kelvara_install as the given user id with the given packages installed; leaves its
# status, stdout, stderr and the stand-ins' calls in $work.
run_install() {
    local uid=$1 installed=$2
    shift 2
    # shellcheck disable=SC2086
    printf '%s\n' $installed >"$work/installed"
    : >"$work/calls"
    (
        export PATH="$work/bin:$PATH" STUB_DIR="$work" STUB_UID="$uid"
        set -euo pipefail
        . "$source_dir/scripts/deps.sh"
        kelvara_install "$@"
    ) >"$work/out" 2>"$work/err"
    status=$?
}

# Not root, everything installed: nothing printed, nothing run.
run_install 1000 "cmake g++ qt6-svg-dev" cmake g++ qt6-svg-dev
[ $status -eq 0 ] || fail "non-root, nothing missing: status $status"
[ -s "$work/out" ] || [ -s "$work/err" ] && fail "non-root, nothing missing: printed $(cat "$work/out" "$work/err")"
[ ! -s "$work/calls" ] || fail "non-root, nothing missing: ran $(cat "$work/calls")"

# Not root, two missing: status 1 and the exact line with just those two; nothing run.
run_install 1000 "cmake" cmake g++ qt6-svg-dev
[ $status -eq 1 ] || fail "non-root, missing: status $status"
grep -qx '  sudo apt-get install g++ qt6-svg-dev' "$work/err" || fail "non-root, missing: stderr $(cat "$work/err")"
[ ! -s "$work/calls" ] || fail "non-root, missing: ran $(cat "$work/calls")"

# Root, everything installed: no apt-get at all (not even update).
run_install 0 "cmake g++" cmake g++
[ $status -eq 0 ] || fail "root, nothing missing: status $status"
[ ! -s "$work/calls" ] || fail "root, nothing missing: ran $(cat "$work/calls")"

# Root, one missing: update, then install of that package only, both waiting for the lock.
run_install 0 "cmake" cmake g++
[ $status -eq 0 ] || fail "root, missing: status $status"
[ "$(grep -c 'DPkg::Lock::Timeout=' "$work/calls")" -eq 2 ] || fail "root, missing: lock timeout not passed: $(cat "$work/calls")"
grep -q 'update' "$work/calls" || fail "root, missing: no update"
grep -Eq 'install .*--no-install-recommends g\+\+$' "$work/calls" || fail "root, missing: install line $(cat "$work/calls")"
grep -q sudo "$work/calls" && fail "root, missing: used sudo"

# Every name is a real package: installed (dpkg-query only ever reports real packages so), or
# known to apt with a version of its own (a virtual package has none).
(
    . "$source_dir/scripts/deps.sh"
    # shellcheck disable=SC2086
    for p in $KELVARA_BUILD_PACKAGES $KELVARA_TEST_PACKAGES ${KELVARA_CI_PACKAGES:-} ${KELVARA_PACKAGING_PACKAGES:-}; do
        [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] && continue
        if ! apt-cache show --no-all-versions "$p" 2>/dev/null | grep -q '^Version:'; then
            echo "FAIL: $p is not a real Debian package (virtual, or unknown to apt)" >&2
            exit 1
        fi
    done
) || failures=$((failures + 1))

[ $failures -eq 0 ] && echo "deps.sh: all checks passed"
exit $((failures > 0))
