# Bash completion for wordtools, on the helpers of the bash-completion package
# (_init_completion, _filedir, compopt): a file name with spaces or other special characters
# stays one word, --opt=value is completed as --opt value is, and --kind, --to and --from
# offer the kinds that this wordtools itself lists (--list-kinds), so a new kind needs no
# change here. Installed as share/bash-completion/completions/wordtools.

# The kinds the wordtools being completed knows ($1: the command word as typed).
_wordtools_kinds() {
    local program=$1
    [[ $program == "~/"* ]] && program=$HOME/${program#"~/"}
    "$program" --list-kinds 2>/dev/null
}

_wordtools() {
    local cur prev words cword split
    _init_completion -s || return

    local i command=
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
        show | convert | merge | check)
            command=${words[i]}
            break
            ;;
        esac
    done

    case $prev in
    --kind | --to | --from)
        COMPREPLY=($(compgen -W "$(_wordtools_kinds "$1")" -- "$cur"))
        return
        ;;
    --prefer)
        COMPREPLY=($(compgen -W "old new rule" -- "$cur"))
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
        _filedir
        return
        ;;
    esac
    # A value of an option not named above: nothing to offer.
    $split && return

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "-h --help --version --list-kinds" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "show convert merge check" -- "$cur"))
        fi
        return
    fi

    if [[ $cur == -* ]]; then
        local options="-h --help --kind --device-profile --code-page -q --quiet"
        case $command in
        show) options+=" --csv --json --header --as-stored -o --output" ;;
        convert) options+=" --to --header --as-stored --force --dry-run --byte-order-mark
            --locale" ;;
        merge) options+=" --from --create --prefer --backup --header -o --output --as-stored
            --force --dry-run --locale" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    _filedir
}
complete -F _wordtools wordtools
