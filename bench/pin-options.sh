# The comparison scripts' options, read from the calling script's arguments (sourced with `.`):
# --cores N [--first-core K] pin every command and its yardstick to processors K to K+N-1
# (taskset); --only REGEX keeps the table's lines the extended regular expression matches.
# Sets cores (0: all), first and only, and shifts the options off the arguments.
cores=0
first=0
only=
while [ $# -gt 0 ]; do
    case "$1" in
    --cores) cores=${2:?"--cores needs a number"}; shift 2 ;;
    --first-core) first=${2:?"--first-core needs a number"}; shift 2 ;;
    --only) only=${2:?"--only needs a regular expression"}; shift 2 ;;
    *) break ;;
    esac
done
