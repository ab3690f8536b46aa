# Completion for daybrite-today, daybrite-pim, daybrite-reg and deduzuvuve.
# The options are read from the program's own --help, so they are always
# the ones it takes; the commands and locales are listed here.
_daybrite_words() {
    "$1" --help 2>/dev/null | grep -oE -- '(^|[[:space:]\[])--[a-z][a-z-]*' | tr -d ' [' | sort -u
}

_daybrite_commands() {
    case "$1" in
    daybrite-pim) echo "import list add-appointment add-task add-contact edit delete categories sync export" ;;
    daybrite-reg) echo "set query delete export" ;;
    esac
}

_daybrite() {
    local cur prev
    cur="${COMP_WORDS[COMP_CWORD]}"
    prev="${COMP_WORDS[COMP_CWORD-1]}"
    case "$prev" in
    --device|--ics|--vcf)
        COMPREPLY=($(compgen -d -- "$cur")); return ;;
    --png|--script|--module)
        COMPREPLY=($(compgen -f -- "$cur")); return ;;
    --locale)
        COMPREPLY=($(compgen -W "en-US en-GB de-DE fr-FR nl-NL sv-SE fi-FI ja-JP" -- "$cur")); return ;;
    --scale)
        COMPREPLY=($(compgen -W "1 2 3 4 5 6" -- "$cur")); return ;;
    --tz)
        COMPREPLY=($(cd /usr/share/zoneinfo 2>/dev/null && compgen -f -- "$cur")); return ;;
    esac
    if [[ "$cur" == -* ]]; then
        COMPREPLY=($(compgen -W "$(_daybrite_words "${COMP_WORDS[0]}")" -- "$cur"))
    else
        COMPREPLY=($(compgen -W "$(_daybrite_commands "${COMP_WORDS[0]##*/}")" -- "$cur") $(compgen -f -- "$cur"))
    fi
}

complete -F _daybrite daybrite-today daybrite-pim daybrite-reg deduzuvuve
