# Build helpers of the suite: include roots that keep the layers apart, tests, fuzz targets,
# and wordtools_add_tool, which declares one program with everything that belongs to it.
# Included by the top CMakeLists before any folder, after the packages are found.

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
