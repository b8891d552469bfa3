# Bash completion of kelvara-cli: the commands and their options as the program's own --help
# lists them, the actions of anniv, the activity names of search (kelvara-cli activities),
# the 煞 directions of --no-sha and the values of --kind and --remind.
_kelvara_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local program=${COMP_WORDS[0]}
    local IFS=$'\n'
    COMPREPLY=()
    if [ "$COMP_CWORD" -eq 1 ]; then
        local commands
        commands=$("$program" --help 2>/dev/null | sed -n '/^Commands:/,/^$/s/^  \([a-z]*\) .*/\1/p')
        mapfile -t COMPREPLY < <(compgen -W "$commands"$'\n'"--help"$'\n'"--version" -- "$cur")
        return
    fi
    local command=("${COMP_WORDS[1]}")
    if [ "${COMP_WORDS[1]}" = anniv ]; then
        if [ "$COMP_CWORD" -eq 2 ]; then
            mapfile -t COMPREPLY < <(compgen -W $'add\nlist\nremove\ndates\n--help' -- "$cur")
            return
        fi
        command+=("${COMP_WORDS[2]}")
    fi
    case $prev in
    --no-sha)
        mapfile -t COMPREPLY < <(compgen -W $'东\n南\n西\n北' -- "$cur")
        return
        ;;
    --kind)
        mapfile -t COMPREPLY < <(compgen -W $'生日\n纪念日\n忌日' -- "$cur")
        return
        ;;
    --remind)
        mapfile -t COMPREPLY < <(compgen -W $'0\n1\n3\n7\nnone' -- "$cur")
        return
        ;;
    --born | --date | --lunar | --solar | --year | --note)
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        local options
        options=$("$program" "${command[@]}" --help 2>/dev/null | grep -o -- '--[a-z][a-z-]*' | sort -u)
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    if [ "${COMP_WORDS[1]}" = search ] && [ "$COMP_CWORD" -eq 2 ]; then
        local activities
        activities=$("$program" activities 2>/dev/null)
        mapfile -t COMPREPLY < <(compgen -W "$activities" -- "$cur")
    fi
}
complete -F _kelvara_cli kelvara-cli
