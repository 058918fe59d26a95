#!/bin/sh
# Makes the wordtools(1) man page from the program's own --help texts:
#   make-man-page.sh path/to/wordtools wordtools.1
set -eu
program=$1
out=$2
tmp="$out.tmp"

# Roff takes a line that starts with a dot or a quote as a request, and a backslash as an escape.
escape() {
    sed -e 's/\\/\\e/g' -e 's/^\./\\\&./' -e "s/^'/\\\\\\&'/"
}

{
    echo '.TH WORDTOOLS 1 "" "Pocket Word Tools" "User Commands"'
    echo '.SH NAME'
    echo 'wordtools \- show, convert, merge and check device word files'
    echo '.SH SYNOPSIS'
    echo '.B wordtools show'
    echo '[\fIoptions\fR] \fIFILE\fR'
    echo '.br'
    echo '.B wordtools convert'
    echo '[\fIoptions\fR] \fIIN OUT\fR'
    echo '.br'
    echo '.B wordtools merge'
    echo '[\fIoptions\fR] \fITARGET IN\fR...'
    echo '.br'
    echo '.B wordtools check'
    echo '[\fIoptions\fR] \fIFILE\fR...'
    echo '.SH DESCRIPTION'
    echo '.nf'
    "$program" --help | escape
    echo '.fi'
    for command in show convert merge check; do
        echo ".SH \"wordtools $command\""
        echo '.nf'
        "$program" "$command" --help | escape
        echo '.fi'
    done
    echo '.SH EXIT STATUS'
    echo '0 done; 1 a data problem (a file that cannot be read, malformed or lossy input; nothing'
    echo 'was written); 2 a usage problem.'
} >"$tmp"
mv "$tmp" "$out"
