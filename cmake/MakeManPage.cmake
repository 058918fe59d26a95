# Makes the man page of a program from its own --help and --version with help2man, so that the
# page cannot drift from the program; the sections the help has no room for (examples, files,
# see also) come from help2man include files. Run at build time by wordtools_add_man_page:
#
#   cmake -DHELP2MAN=help2man -DPROGRAM=bin/wordtools -DOUTPUT=man/wordtools.1
#         -DINCLUDES=a.h2m|b.h2m [-DSUBCOMMANDS=show|convert] -DSOURCE="Pocket Word Tools 1.0.0"
#         -DVERSION=1.0.0 -P MakeManPage.cmake
#
# help2man runs the program through the shell, so its path is quoted here; nothing else goes
# through a shell (no echo, whose escapes differ between shells). Each subcommand gets a
# section of its own, made by help2man from "PROGRAM SUBCOMMAND --help". The help's own
# "Exit status:" heading becomes the EXIT STATUS section; a page that lacks one of EXIT STATUS,
# ENVIRONMENT, FILES or EXAMPLES is an error.
# Writes OUTPUT and OUTPUT.gz (gzip -9n: no name or time stamp in it, as Debian installs them).

cmake_minimum_required(VERSION 3.25)
foreach(required HELP2MAN PROGRAM OUTPUT INCLUDES SOURCE VERSION)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "MakeManPage.cmake: ${required} is not set")
    endif()
endforeach()

string(REPLACE "|" ";" INCLUDES "${INCLUDES}")
string(REPLACE "|" ";" SUBCOMMANDS "${SUBCOMMANDS}")

# 'text' for a POSIX shell.
function(shell_quote text out)
    string(REPLACE "'" "'\\''" text "${text}")
    set(${out} "'${text}'" PARENT_SCOPE)
endfunction()

# help2man <options> <program> into <out>.
function(run_help2man command out)
    execute_process(
        COMMAND ${HELP2MAN} --no-info --locale=C ${ARGN} --output=${out} ${command}
        RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "help2man failed for ${command}: ${error}")
    endif()
endfunction()

get_filename_component(page_dir ${OUTPUT} DIRECTORY)
get_filename_component(page_name ${OUTPUT} NAME_WE)
set(work ${OUTPUT}.parts)
file(MAKE_DIRECTORY ${work})
shell_quote("${PROGRAM}" program)

set(include_options)
foreach(include IN LISTS INCLUDES)
    list(APPEND include_options --include=${include})
endforeach()

# One section per subcommand: its synopsis and what its help says, the help's sections below
# it as subsections.
if(SUBCOMMANDS)
    set(generated "")
    set(synopsis "")
    foreach(subcommand IN LISTS SUBCOMMANDS)
        run_help2man("${program} ${subcommand}" ${work}/${subcommand}.1
                     --version-string=${VERSION} --name=${subcommand})
        file(READ ${work}/${subcommand}.1 text)
        string(FIND "${text}" ".SH SYNOPSIS\n" synopsis_at)
        string(FIND "${text}" ".SH DESCRIPTION\n" description_at)
        if(synopsis_at LESS 0 OR description_at LESS 0)
            message(FATAL_ERROR "help2man made no synopsis or description for ${subcommand}")
        endif()
        math(EXPR synopsis_at "${synopsis_at} + 13")
        math(EXPR synopsis_length "${description_at} - ${synopsis_at}")
        string(SUBSTRING "${text}" ${synopsis_at} ${synopsis_length} sub_synopsis)
        # help2man sets only the program's name in bold; the subcommand's belongs with it.
        string(REGEX REPLACE "^\\.B ([^\n]*)\n\\\\fI\\\\,${subcommand} \\\\/\\\\fR"
               ".B \"\\1 ${subcommand}\"\n" sub_synopsis "${sub_synopsis}")
        math(EXPR description_at "${description_at} + 16")
        string(SUBSTRING "${text}" ${description_at} -1 body)
        string(REGEX REPLACE "(^|\n)\\.SH ([^\n]*)" "\\1.SS \\2" body "${body}")
        if(synopsis)
            string(APPEND synopsis ".br\n")
        endif()
        string(APPEND synopsis "${sub_synopsis}")
        string(TOUPPER "${page_name} ${subcommand}" heading)
        string(APPEND generated "[${heading}]\n${sub_synopsis}.PP\n${body}\n")
    endforeach()
    file(WRITE ${work}/subcommands.h2m "[SYNOPSIS]\n${synopsis}\n${generated}")
    list(APPEND include_options --include=${work}/subcommands.h2m)
endif()

run_help2man("${program}" ${work}/page.1 ${include_options} "--source=${SOURCE}"
             "--manual=User Commands")
file(READ ${work}/page.1 page)
string(REPLACE ".SS \"Exit status:\"\n" ".SH \"EXIT STATUS\"\n" page "${page}")
foreach(section "EXIT STATUS" ENVIRONMENT FILES EXAMPLES)
    if(NOT page MATCHES "\n\\.SH \"?${section}\"?\n")
        message(FATAL_ERROR "The man page ${page_name} has no ${section} section: give the help "
                            "an \"Exit status:\" heading, or an include file the section")
    endif()
endforeach()
file(WRITE ${OUTPUT} "${page}")
file(REMOVE_RECURSE ${work})

execute_process(COMMAND gzip -9nc ${OUTPUT} OUTPUT_FILE ${OUTPUT}.gz RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed for ${OUTPUT}")
endif()
