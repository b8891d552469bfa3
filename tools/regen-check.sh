#!/usr/bin/env bash
# Runs every source generator into a scratch directory and compares what it writes with the
# checked-in file: a difference means the file was edited by hand or the generator changed
# without the file being regenerated. Exit status 1 on any difference or failing generator.
#
# One line per generated file below: `generated FILE COMMAND...`, where @OUT@ in the command
# stands for the path the generator must write to. With --update the files are rewritten
# instead of compared.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

update=0
[ "${1:-}" = "--update" ] && update=1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

generated() {
    local file=$1
    shift
    local out
    out="$scratch/$(echo "$file" | tr / _)"
    local args=()
    local a
    for a in "$@"; do
        args+=("${a//@OUT@/$out}")
    done
    if ! "${args[@]}" >"$scratch/log" 2>&1; then
        echo "regen-check: the generator of $file failed:" >&2
        cat "$scratch/log" >&2
        status=1
        return
    fi
    if [ $update -eq 1 ]; then
        cp "$out" "$file"
        echo "regen-check: wrote $file"
    elif ! diff -u "$file" "$out" >"$scratch/diff"; then
        echo "regen-check: $file differs from what its generator writes:" >&2
        head -n 40 "$scratch/diff" >&2
        status=1
    else
        echo "regen-check: $file is up to date"
    fi
}

# Debian's python modules and data belong to the system interpreter.
python=/usr/bin/python3

generated divination/PinyinTable.cpp "$python" tools/gen_pinyin_table.py @OUT@
for f in calendar/DateCnTables.h calendar/data/lunar-months.tsv calendar/data/solar-terms.tsv; do
    generated "$f" "$python" tools/gen_calendar_tables.py --emit "$f" @OUT@
done

exit $status
