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

# Prints the names among the arguments that are not real Debian packages: neither installed
# (dpkg-query only ever reports real packages so) nor known to apt with a version of their own
# (a virtual package has none). One apt-cache call for all the names that are not installed,
# its whole output kept before it is read: a reader that stops at its first match would kill
# apt-cache with SIGPIPE, which pipefail turns into a failure. apt-cache fails while another apt
# process rewrites the package lists, so a failed call is tried again for a while.
unreal_packages() {
    local p missing=() out= known try
    for p; do
        [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    # Up to half a minute: an apt-get update rewrites the lists in about that time.
    for try in 1 2 3 4 5 6 7 8 9 10; do
        out=$(apt-cache show --no-all-versions "${missing[@]}" 2>/dev/null) && break
        out=
        [ "$try" -lt 10 ] && sleep "${APT_RETRY_DELAY:-3}"
    done
    # The names of the records that carry a version, one a line.
    known=$(awk '/^Package: / { name = $2 } /^Version: / && name != "" { print name; name = "" }
                 /^$/ { name = "" }' <<<"$out")
    for p in "${missing[@]}"; do
        [[ $'\n'$known$'\n' == *$'\n'"$p"$'\n'* ]] || printf '%s\n' "$p"
    done
    return 0
}

# Runs unreal_packages on the given names with the stand-ins in $1 first on PATH; leaves its
# status and output in $work.
run_unreal() {
    local stubs=$1
    shift
    (
        export PATH="$stubs:$PATH" STUB_DIR="$work" APT_RETRY_DELAY=0
        set -euo pipefail
        unreal_packages "$@"
    ) >"$work/out" 2>"$work/err"
    status=$?
}

# The check against a stand-in apt-cache, nothing installed: a record far longer than a pipe
# holds (the real one outlives an early-exiting reader the same way, only not every time), a
# virtual package (no record), another package's record, and an apt-cache that fails twice
# before it answers, as it does while another apt process runs.
mkdir "$work/apt"
cp "$work/bin/dpkg-query" "$work/apt/"
: >"$work/installed"
cat >"$work/apt/apt-cache" <<'EOF'
#!/bin/bash
n=$(cat "$STUB_DIR/apt-calls" 2>/dev/null || echo 0)
echo $((n + 1)) >"$STUB_DIR/apt-calls"
if [ "$n" -lt "$(cat "$STUB_DIR/apt-failures")" ]; then
    echo "E: Could not open file /var/lib/apt/lists/partial - open (2: No such file or directory)" >&2
    exit 100
fi
for name; do
    case $name in
    --*) ;;
    virtual-pkg) ;;
    provided-pkg) printf 'Package: provider-pkg\nVersion: 1.0\n\n' ;;
    *)
        printf 'Package: %s\nVersion: 1.0-1\nDescription: a long one\n' "$name"
        head -c 1000000 /dev/zero | tr '\0' 'x'
        printf '\n\n'
        ;;
    esac
done
EOF
chmod +x "$work/apt/apt-cache"
for failures_first in 0 2; do
    echo "$failures_first" >"$work/apt-failures"
    rm -f "$work/apt-calls"
    run_unreal "$work/apt" cmake unicode-data virtual-pkg provided-pkg
    [ $status -eq 0 ] || fail "apt-cache failing $failures_first times: status $status $(cat "$work/err")"
    [ "$(cat "$work/out")" = "$(printf 'virtual-pkg\nprovided-pkg')" ] ||
        fail "apt-cache failing $failures_first times: reported $(tr '\n' ' ' <"$work/out")"
    [ "$(cat "$work/apt-calls")" -eq $((failures_first + 1)) ] ||
        fail "apt-cache failing $failures_first times: called $(cat "$work/apt-calls") times"
done
# Installed names never reach apt.
printf 'cmake\nunicode-data\n' >"$work/installed"
echo 0 >"$work/apt-failures"
rm -f "$work/apt-calls"
run_unreal "$work/apt" cmake unicode-data
{ [ $status -eq 0 ] && [ ! -s "$work/out" ] && [ ! -e "$work/apt-calls" ]; } ||
    fail "all installed: status $status, reported $(cat "$work/out"), apt-cache called"

# On the real system, every name in scripts/deps.sh is a real package: as the machine has them,
# and again as on a machine without any of them, which asks the real apt-cache about every name
# (skipped when apt has no package lists, as before the first apt-get update).
names=$(
    . "$source_dir/scripts/deps.sh"
    echo "$KELVARA_BUILD_PACKAGES $KELVARA_TEST_PACKAGES ${KELVARA_CI_PACKAGES:-} ${KELVARA_PACKAGING_PACKAGES:-}"
)
# shellcheck disable=SC2086
unreal=$(unreal_packages $names)
[ -z "$unreal" ] || fail "not real Debian packages (virtual, or unknown to apt): $unreal"
mkdir "$work/none"
printf '#!/bin/sh\nexit 1\n' >"$work/none/dpkg-query"
chmod +x "$work/none/dpkg-query"
if compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
    # shellcheck disable=SC2086
    run_unreal "$work/none" $names
    { [ $status -eq 0 ] && [ ! -s "$work/out" ]; } ||
        fail "none installed: not real Debian packages: $(tr '\n' ' ' <"$work/out")"
else
    echo "deps.sh: apt has no package lists; the check of names not installed was skipped"
fi

[ $failures -eq 0 ] && echo "deps.sh: all checks passed"
exit $((failures > 0))
