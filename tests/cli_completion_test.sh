#!/usr/bin/env bash
# Loads the bash completion of kelvara-cli (argument 2) into bash and completes command lines
# with the built program (argument 1) as kelvara-cli.
set -euo pipefail
program_dir=$(cd "$(dirname "$1")" && pwd)
PATH=$program_dir:$PATH
# shellcheck source=/dev/null
. "$2"
complete -p kelvara-cli >/dev/null

failures=0
# complete "WORDS..." EXPECTED...: the candidates for the last word hold every EXPECTED.
check() {
    local line=$1
    shift
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _kelvara_cli
    local want
    for want in "$@"; do
        if ! printf '%s\n' "${COMPREPLY[@]}" | grep -qx -- "$want"; then
            echo "FAIL: '$line' does not offer '$want' (offers: ${COMPREPLY[*]:0:12})"
            failures=$((failures + 1))
        fi
    done
}
# A prefix offers only what begins with it.
check_only() {
    check "$1" "$2"
    if [ "${#COMPREPLY[@]}" -ne 1 ]; then
        echo "FAIL: '$1' offers ${COMPREPLY[*]}, not only $2"
        failures=$((failures + 1))
    fi
}

check "kelvara-cli " days calendar almanac search anniv activities --version
check_only "kelvara-cli da" days
check "kelvara-cli search " 嫁娶 祭祀 开市
check "kelvara-cli search 嫁娶 2027-01-01 2027-03-31 --no-sha " 东 南 西 北
check "kelvara-cli search 嫁娶 2027-01-01 2027-03-31 --" --avoid --born --no-sha --json --help
check "kelvara-cli almanac 2024-01-05 --" --extended --json
check "kelvara-cli anniv " add list remove dates
check "kelvara-cli anniv add x --" --lunar --solar --kind --remind
check "kelvara-cli anniv add x --solar 1-1 --kind " 生日 纪念日 忌日
check_only "kelvara-cli ics 2025 2025 --fe" --festivals
[ "$failures" -eq 0 ] && echo "completion: all cases pass"
exit "$failures"
