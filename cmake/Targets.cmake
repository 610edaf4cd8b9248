# The kinds of target the project is made of. Sources are globbed, so a new file changes no list.

include(GoogleTest)

# Makes a target that only holds a precompiled header, for others to reuse.
function(brightmoor_precompiled name)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/${name}.cpp)
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h ${ARGN})
endfunction()

brightmoor_precompiled(precompiled)

# Tests compile several times faster without optimisation, and spend their time in the libraries anyway.
brightmoor_precompiled(precompiled-tests <gtest/gtest.h> <gmock/gmock.h>)
target_compile_options(precompiled-tests PRIVATE -O0)
target_link_libraries(precompiled-tests PRIVATE GTest::gmock)

# brightmoor_library(<name> <folder> [USES <targets>] [PRIVATE <targets>] [SOURCES <generated files>])
#
# A library of every .cpp under <folder> except main.cpp. Link it as Brightmoor::<name>: that keeps the files that are
# reached only through the type registry, which a linker would otherwise drop.
function(brightmoor_library name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "USES;PRIVATE;SOURCES")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} ${sources} ${arg_SOURCES} ${PROJECT_BINARY_DIR}/precompiled.cpp)
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    target_precompile_headers(${name} REUSE_FROM precompiled)
    target_link_libraries(${name} PUBLIC ${arg_USES} Lib::fmt PRIVATE ${arg_PRIVATE})

    add_library(${name}-whole INTERFACE)
    add_library(Brightmoor::${name} ALIAS ${name}-whole)
    if(BUILD_SHARED_LIBS)
        target_link_libraries(${name}-whole INTERFACE ${name})
    else()
        target_link_libraries(${name}-whole INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
    endif()
endfunction()

# brightmoor_program(<name> SOURCES <files> USES <targets>)
function(brightmoor_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    add_executable(${name} ${arg_SOURCES})
    target_precompile_headers(${name} REUSE_FROM precompiled)
    target_link_libraries(${name} PRIVATE ${arg_USES})
endfunction()

# brightmoor_tests(<name> <folder> USES <targets>)
#
# The program <name>-tests, of every .cpp under tests/<folder>. CTest runs each of its tests in a process of its own.
function(brightmoor_tests name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "USES")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name}-tests ${sources})
    target_compile_options(${name}-tests PRIVATE -O0)
    target_precompile_headers(${name}-tests REUSE_FROM precompiled-tests)
    target_link_libraries(${name}-tests PRIVATE ${arg_USES} GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}-tests TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# brightmoor_fuzzer(<Name> USES <targets>)
#
# The program fuzz-<Name>, of tests/fuzz/<Name>Fuzzer.cpp, and a test that replays tests/fuzz/corpus/<Name>/.
function(brightmoor_fuzzer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
    set(folder ${PROJECT_SOURCE_DIR}/tests/fuzz)
    brightmoor_program(fuzz-${name} SOURCES ${folder}/${name}Fuzzer.cpp USES ${arg_USES})
    if(BRIGHTMOOR_SANITIZERS MATCHES "fuzzer")
        target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
    else()
        target_link_libraries(fuzz-${name} PRIVATE fuzz-replay)
        add_test(NAME fuzz.${name} COMMAND fuzz-${name} ${folder}/corpus/${name})
    endif()
endfunction()
