# Build helpers of the suite: include roots that keep the layers apart, tests, fuzz targets,
# and wordtools_add_tool, which declares one program with everything that belongs to it.
# Included by the top CMakeLists before any folder, after the packages are found.

# The package's changelog (Debian's format) names the version and dates what the build makes
# (man pages), so that a rebuild makes the same bytes; its newest entry must be this version.
set(WORDTOOLS_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WORDTOOLS_CHANGELOG})
file(STRINGS ${WORDTOOLS_CHANGELOG} changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^pocket-word-tools \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog begins with \"${changelog_top}\": its newest "
                        "entry must be the project's version ${PROJECT_VERSION}")
endif()
execute_process(COMMAND dpkg-parsechangelog -l ${WORDTOOLS_CHANGELOG} -S Timestamp
                OUTPUT_VARIABLE WORDTOOLS_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE changelog_status)
if(NOT changelog_status EQUAL 0 OR WORDTOOLS_SOURCE_DATE_EPOCH STREQUAL "")
    message(FATAL_ERROR "dpkg-parsechangelog (dpkg-dev) cannot read packaging/changelog")
endif()

# wordtools_include_root(<target> <folder>...): lets <target>, and whatever links it, include
# the headers of the given source folders ("core/shell/Dialog.h") and no others. Each target
# gets a folder of its own in the build tree holding links to just these source folders, so a
# header of a folder the target does not link is not found and the include fails to compile.
function(wordtools_include_root target)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    foreach(folder IN LISTS ARGN)
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# wordtools_add_test(<name> <sources>...): a GoogleTest program, its tests known to CTest. Tests
# may include any header of the project.
function(wordtools_add_test name)
    add_executable(${name} ${ARGN})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE wordtools_test_support GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# wordtools_add_bench(<name> <sources>...): a Google Benchmark program.
function(wordtools_add_bench name)
    add_executable(${name} ${ARGN})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE wordtools_host benchmark::benchmark
                                          benchmark::benchmark_main)
endfunction()

# wordtools_add_fuzzer(<name> <sources>...): a libFuzzer target linked with the host layer and
# the core. A target for a tool's parser links the tool's model as well.
set(WORDTOOLS_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
function(wordtools_add_fuzzer name)
    add_executable(${name} ${ARGN})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined
                                           -fno-omit-frame-pointer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE wordtools_host)
endfunction()

# "completion_list_fuzz" for "CompletionListFuzz.cpp".
function(wordtools_fuzzer_name source out)
    get_filename_component(stem ${source} NAME_WE)
    string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" stem ${stem})
    string(TOLOWER ${stem} stem)
    set(${out} ${stem} PARENT_SCOPE)
endfunction()

# wordtools_add_tool(<Name> MODEL <sources>... [PROGRAM <sources>...] [TESTS <sources>...]
#                    [BENCHMARKS <sources>...] [FUZZ <sources>...] [LINK <targets>...])
# Called once in a tool's own folder; the usage is described in the top CMakeLists.
function(wordtools_add_tool name)
    cmake_parse_arguments(PARSE_ARGV 1 TOOL "" "" "MODEL;PROGRAM;TESTS;BENCHMARKS;FUZZ;LINK")
    if(NOT TOOL_MODEL)
        message(FATAL_ERROR "wordtools_add_tool(${name}): MODEL names no sources")
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})

    # The headless model sees the core and its own folder: no host, no Qt, no other tool.
    set(model ${folder}_model)
    add_library(${model} STATIC ${TOOL_MODEL})
    wordtools_include_root(${model} ${folder})
    target_link_libraries(${model} PUBLIC wordtools_core ${TOOL_LINK})

    if(WORDTOOLS_BUILD_GUI)
        if(NOT TOOL_PROGRAM)
            set(TOOL_PROGRAM main.cpp)
        endif()
        add_executable(${name} ${TOOL_PROGRAM})
        target_link_libraries(${name} PRIVATE ${model} wordtools_qt)
    endif()
    if(WORDTOOLS_BUILD_TESTS AND TOOL_TESTS)
        list(TRANSFORM TOOL_TESTS PREPEND ${PROJECT_SOURCE_DIR}/tests/${folder}/)
        wordtools_add_test(${folder}_tests ${TOOL_TESTS})
        target_link_libraries(${folder}_tests PRIVATE ${model})
    endif()
    if(WORDTOOLS_BUILD_BENCH AND TOOL_BENCHMARKS)
        list(TRANSFORM TOOL_BENCHMARKS PREPEND ${PROJECT_SOURCE_DIR}/bench/)
        wordtools_add_bench(${folder}_bench ${TOOL_BENCHMARKS})
        target_link_libraries(${folder}_bench PRIVATE ${model})
    endif()
    if(WORDTOOLS_BUILD_FUZZ)
        foreach(source IN LISTS TOOL_FUZZ)
            wordtools_fuzzer_name(${source} fuzzer)
            wordtools_add_fuzzer(${fuzzer} ${PROJECT_SOURCE_DIR}/fuzz/${source})
            target_link_libraries(${fuzzer} PRIVATE ${model})
        endforeach()
    endif()
endfunction()

# wordtools_add_man_page(<program target> INCLUDES <files>... [SUBCOMMANDS <names>...]): the
# program's man page, made by help2man from its --help and --version after each build of it
# (cmake/MakeManPage.cmake), as <target>.1 and <target>.1.gz in the build's man/ folder. The
# include files (help2man's format) add what the help has no room for; SUBCOMMANDS get a
# section each from their own --help. Makes the target <target>_man, whose MAN_PAGE property
# names the compressed page and MAN_PAGE_SOURCE the plain one.
function(wordtools_add_man_page target)
    cmake_parse_arguments(PARSE_ARGV 1 MAN "" "" "INCLUDES;SUBCOMMANDS")
    find_program(WORDTOOLS_HELP2MAN help2man REQUIRED)
    set(page ${PROJECT_BINARY_DIR}/man/${target}.1)
    list(TRANSFORM MAN_INCLUDES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    # Lists cross the command line with | between their items.
    list(JOIN MAN_INCLUDES "|" includes)
    list(JOIN MAN_SUBCOMMANDS "|" subcommands)
    add_custom_command(OUTPUT ${page} ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${WORDTOOLS_SOURCE_DATE_EPOCH}
                ${CMAKE_COMMAND} -DHELP2MAN=${WORDTOOLS_HELP2MAN}
                -DPROGRAM=$<TARGET_FILE:${target}> -DOUTPUT=${page}
                -DINCLUDES=${includes} -DSUBCOMMANDS=${subcommands}
                "-DSOURCE=Pocket Word Tools ${PROJECT_VERSION}" -DVERSION=${PROJECT_VERSION}
                -P ${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake
        DEPENDS ${target} ${MAN_INCLUDES} ${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake
        COMMENT "Making the man page of ${target} from its --help"
        VERBATIM)
    add_custom_target(${target}_man ALL DEPENDS ${page} ${page}.gz)
    set_target_properties(${target}_man PROPERTIES MAN_PAGE ${page}.gz MAN_PAGE_SOURCE ${page})
endfunction()
