# Bash completion for wordtools.
_wordtools() {
    local cur prev command
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    command=${COMP_WORDS[1]}
    local kinds="completion autocorrect rtn cpx pdl dic touchpal touchpal-plain phonepad custom acronyms text tsv csv"
    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "show convert merge check --help" -- "$cur"))
        return
    fi
    case $prev in
    --kind | --to | --from)
        COMPREPLY=($(compgen -W "$kinds" -- "$cur"))
        return
        ;;
    --prefer)
        COMPREPLY=($(compgen -W "old new" -- "$cur"))
        return
        ;;
    --byte-order-mark)
        COMPREPLY=($(compgen -W "keep yes no" -- "$cur"))
        return
        ;;
    --code-page)
        COMPREPLY=($(compgen -W "1250 1251 1252 1253 1254 1257" -- "$cur"))
        return
        ;;
    --device-profile | -o | --output)
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        local options="--help --kind --device-profile --code-page"
        case $command in
        show) options+=" --csv --json --as-stored -o --output" ;;
        convert) options+=" --to --header --as-stored --force --dry-run --byte-order-mark" ;;
        merge) options+=" --from --prefer --backup --header -o --output --as-stored --force --dry-run" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    COMPREPLY=($(compgen -f -- "$cur"))
}
complete -o filenames -F _wordtools wordtools
