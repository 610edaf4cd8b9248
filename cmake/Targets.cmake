# The kinds of target the project is made of. Sources are globbed, so a new file changes no list.

include(GoogleTest)

# The programs that ctest runs, which brightmoor_tested() adds to: `./check sanitize` builds only these, since nothing
# runs the benchmarks or the game there, and the dev preset already compiles them.
add_custom_target(test-programs)
function(brightmoor_tested)
    add_dependencies(test-programs ${ARGN})
endfunction()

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

# The game's libraries from its services up, and its tests, also precompile the headers of ours that most of their files
# include, which takes a sixth of the tests' compile time and a tenth of the windows'. Where BRIGHTMOOR_PRECOMPILE_GAME is
# off, as in the sanitize preset, only the standard headers are, so that a file that leans on the others for an include
# does not compile.
set(game_headers)
if(BRIGHTMOOR_PRECOMPILE_GAME)
    set(game_headers ${PROJECT_SOURCE_DIR}/cmake/PrecompiledGame.h)
endif()
brightmoor_precompiled(precompiled-game ${game_headers})
brightmoor_precompiled(precompiled-game-tests <gtest/gtest.h> <gmock/gmock.h> ${game_headers})
target_compile_options(precompiled-game-tests PRIVATE -O0)
foreach(name IN ITEMS precompiled-game precompiled-game-tests)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PRIVATE Brightmoor::generated)
endforeach()
target_link_libraries(precompiled-game-tests PRIVATE GTest::gmock)

# The folder that a target's includes start from: src/, tools/ or tests/, whichever <path> lies in.
function(brightmoor_include_root out path)
    cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" top "${path}")
    set(${out} ${PROJECT_SOURCE_DIR}/${top} PARENT_SCOPE)
endfunction()

# brightmoor_carve(<out> <property> <folder>...)
#
# Every .cpp under the folders, leaving out the folders that the global <property> lists, which then lists these too:
# so that one target after another, lowest first, takes a folder whose rest a later one takes.
function(brightmoor_carve out property)
    get_property(taken GLOBAL PROPERTY ${property})
    set(sources)
    foreach(folder IN LISTS ARGN)
        cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
        string(REGEX REPLACE "/$" "" folder "${folder}")
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp)
        foreach(file IN LISTS found)
            set(mine TRUE)
            foreach(other IN LISTS taken)
                cmake_path(IS_PREFIX other ${file} NORMALIZE inside)
                if(inside)
                    set(mine FALSE)
                endif()
            endforeach()
            if(mine)
                list(APPEND sources ${file})
            endif()
        endforeach()
        set_property(GLOBAL APPEND PROPERTY ${property} ${folder})
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# brightmoor_library(<name> <folder>... [USES <targets>] [PRIVATE <targets>] [SOURCES <generated files>]
#                    [PRECOMPILED <precompiled-header target>])
#
# A library of every .cpp under its folders except main.cpp, leaving out the folders that a library made before it
# took, so that a layer can be carved out of a folder whose rest lies above it. A header that lies among folders of
# other libraries (game/Game.h) may be named as one, which tells tools/check/layers.py whose it is. It publishes the
# folder that its includes start from, src/ or tools/ (brightmoor_include_root), which every library of that folder
# shares, and links only what it declares: USES are also its users' uses, PRIVATE are its own. So the compiler finds a
# header of any layer, and tools/check/layers.py, which reads these calls, holds includes to the declared graph. Link it
# as Brightmoor::<name>: that keeps the files that are reached only through the type registry, which a linker would
# otherwise drop. PRECOMPILED names the target whose precompiled headers
# it reuses, `precompiled` by default.
function(brightmoor_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PRECOMPILED" "USES;PRIVATE;SOURCES")
    brightmoor_carve(sources BRIGHTMOOR_TAKEN_FOLDERS ${arg_UNPARSED_ARGUMENTS})
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    list(GET arg_UNPARSED_ARGUMENTS 0 first)
    brightmoor_include_root(root ${first})

    if(NOT arg_PRECOMPILED)
        set(arg_PRECOMPILED precompiled)
    endif()
    add_library(${name} ${sources} ${arg_SOURCES} ${PROJECT_BINARY_DIR}/${arg_PRECOMPILED}.cpp)
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    target_precompile_headers(${name} REUSE_FROM ${arg_PRECOMPILED})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${arg_USES} Lib::fmt PRIVATE ${arg_PRIVATE})

    add_library(${name}-whole INTERFACE)
    add_library(Brightmoor::${name} ALIAS ${name}-whole)
    if(BUILD_SHARED_LIBS)
        target_link_libraries(${name}-whole INTERFACE ${name})
    else()
        target_link_libraries(${name}-whole INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
    endif()
endfunction()

# brightmoor_batched(<target>...)
#
# Compiles the targets' sources in batches of CMAKE_UNITY_BUILD_BATCH_SIZE when BRIGHTMOOR_BATCHED (the release and
# threads presets) asks: a batch parses the headers that its sources share once, and optimises the inline functions that
# they share once. Every library and program that `./play` builds is named. A batch is one translation unit, so two
# sources of a target may not both declare a name of their own (in an unnamed namespace, static, or a constant, class or
# alias at namespace scope): where two would, each names its own after its file, and tools/check/batches.py holds to
# that in every `./check`. A `using namespace` at file scope reaches the sources after it in its batch, and the headers
# that one source includes the others see. Sources keep their order in a batch, and cmake/Archive.cmake puts the batches
# in theirs, so that static registrations run in the order they would unbatched. The dev and sanitize presets compile
# each source on its own, which keeps each one compiling by itself.
function(brightmoor_batched)
    if(BRIGHTMOOR_BATCHED)
        set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON)
    endif()
endfunction()

# brightmoor_executable(<out> <name> <packed> SOURCES <files> USES <targets>)
#
# Adds the program <name>, linked with <targets>, and sets <out> to the target that compiles its sources. Where <packed>
# is true the program runs on the packed sample content: building it packs the content too, so that it never finds the
# content missing or packed by code older than its own, whether ./check, ctest or a hand runs it. Its sources then
# compile in an object library, <name>-objects, which <out> names, so that they compile while the content packs and only
# the link waits for the packing: a target that a program depends on holds up every compile of the program's own.
function(brightmoor_executable out name packed)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "SOURCES;USES")
    if(packed)
        add_library(${name}-objects OBJECT ${arg_SOURCES})
        target_link_libraries(${name}-objects PRIVATE ${arg_USES})
        add_executable(${name})
        # The program links the uses itself too: the object libraries among them bring their objects only to a target
        # that links them directly.
        target_link_libraries(${name} PRIVATE ${name}-objects ${arg_USES})
        add_dependencies(${name} packed-content)
        set(${out} ${name}-objects PARENT_SCOPE)
    else()
        add_executable(${name} ${arg_SOURCES})
        target_link_libraries(${name} PRIVATE ${arg_USES})
        set(${out} ${name} PARENT_SCOPE)
    endif()
endfunction()

# brightmoor_program(<name> [PACKED] SOURCES <files> USES <targets>)
#
# PACKED, for a program that runs on the packed sample content, builds the content with it (brightmoor_executable), and
# its sources then compile in <name>-objects, which takes any option of their compiling.
function(brightmoor_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "PACKED" "" "SOURCES;USES")
    brightmoor_executable(compiled ${name} ${arg_PACKED} SOURCES ${arg_SOURCES} USES ${arg_USES})
    list(GET arg_SOURCES 0 first)
    brightmoor_include_root(root ${first})
    target_include_directories(${compiled} PRIVATE ${root})
    target_precompile_headers(${compiled} REUSE_FROM precompiled)
endfunction()

# brightmoor_tests(<name> <folder>... [PACKED] [PRECOMPILED <precompiled-header target>] USES <targets>)
# brightmoor_tests(<name> FILES <sources>... [PACKED] [PRECOMPILED <target>] USES <targets>)
#
# The program <name>-tests, of every .cpp under its folders of tests/, leaving out the folders that a program made
# before it took, so that the programs of a library's layers can be carved out of one folder, lowest first, and a test
# lands in a program by its folder. CTest runs each of its tests in a process of its own.
# PACKED, for a program whose tests read the packed sample content, builds the content with it (brightmoor_executable).
# PRECOMPILED names the target whose precompiled headers it reuses, `precompiled-tests` by default.
# FILES makes a program of those sources of tests/ alone, which stay in their folder's program too, for a build that
# runs only them.
function(brightmoor_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "PACKED" "PRECOMPILED" "USES;FILES")
    if(arg_FILES)
        list(TRANSFORM arg_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
    else()
        brightmoor_carve(sources BRIGHTMOOR_TAKEN_TEST_FOLDERS ${arg_UNPARSED_ARGUMENTS})
    endif()
    if(NOT sources)
        return()
    endif()
    brightmoor_executable(compiled ${name}-tests ${arg_PACKED} SOURCES ${sources}
        USES ${arg_USES} thread-noting GTest::gmock GTest::gtest_main)
    target_include_directories(${compiled} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_options(${compiled} PRIVATE -O0)
    if(NOT arg_PRECOMPILED)
        set(arg_PRECOMPILED precompiled-tests)
    endif()
    target_precompile_headers(${compiled} REUSE_FROM ${arg_PRECOMPILED})
    brightmoor_tested(${name}-tests)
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
        brightmoor_tested(fuzz-${name})
        add_test(NAME fuzz.${name} COMMAND fuzz-${name} ${folder}/corpus/${name})
    endif()
endfunction()

# brightmoor_later_test_properties(<script> <calls>)
#
# Writes <calls> of set_tests_properties() to <script> in this build folder, which ctest reads after the tests of every
# earlier folder: the test programs' cases, which it lists only as it runs, exist by then.
function(brightmoor_later_test_properties script calls)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${script} "${calls}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${script})
endfunction()

# brightmoor_thread_tests(<file>)
#
# Labels "threads" each test that <file> names (a line "<program>.<test>", the test programs' cases that start a thread)
# and makes the target thread-tests build their programs: `./check threads` runs those under the thread sanitizer.
# tools/check/threads.py holds the file to what the tests do. Call it, as brightmoor_test_costs, in a folder after the
# test programs': ctest lists their cases only as it runs, and reads the labels from a script after theirs.
function(brightmoor_thread_tests file)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(STRINGS ${file} names REGEX "^[^#]")
    add_custom_target(thread-tests)
    set(labels "")
    foreach(name IN LISTS names)
        string(REGEX REPLACE "[.].*$" "-tests" program "${name}")
        if(TARGET ${program})
            add_dependencies(thread-tests ${program})
            string(APPEND labels "set_tests_properties([==[${name}]==] PROPERTIES LABELS threads)\n")
        endif()
    endforeach()
    brightmoor_later_test_properties(threads.cmake "${labels}")
endfunction()

# brightmoor_test_costs(<file>)
#
# Gives each test that <file> names (a line "<seconds> <test>") its cost, for ctest to start the dearest first: without
# the times of an earlier run it starts them in the order they were added. Call it after the last test is added. The
# tests of this folder take theirs now; the test programs' cases, which ctest lists only as it runs, take theirs from a
# script that ctest reads after every earlier folder's tests.
#
# A test whose limit that way would pass its preset's is given four times its cost as its limit: on a machine shared
# with builds, at a load of four times its cores, a test takes about four times as long. The costs are the dev build's;
# under the sanitizers a test takes about three times as long again, and the address sanitizer's preset allows each
# test 900 s where the others allow 300, a limit that no cost may lower.
function(brightmoor_test_costs file)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(STRINGS ${file} lines REGEX "^[0-9]")
    set(slowdown 4)
    set(preset_limit 300)
    if(BRIGHTMOOR_SANITIZERS)
        set(slowdown 12)
    endif()
    if(BRIGHTMOOR_SANITIZERS MATCHES "address")
        set(preset_limit 900)
    endif()
    set(later "")
    foreach(line IN LISTS lines)
        string(REGEX MATCH "^([0-9.]+) +(.+)$" matched "${line}")
        set(name "${CMAKE_MATCH_2}")
        set(properties COST ${CMAKE_MATCH_1})
        string(REGEX REPLACE "[.].*$" "" seconds "${CMAKE_MATCH_1}")
        math(EXPR limit "${seconds} * ${slowdown}")
        if(limit GREATER preset_limit)
            list(APPEND properties TIMEOUT ${limit})
        endif()
        if(TEST "${name}")
            set_tests_properties("${name}" PROPERTIES ${properties})
        else()
            list(JOIN properties " " written)
            string(APPEND later "set_tests_properties([==[${name}]==] PROPERTIES ${written})\n")
        endif()
    endforeach()
    brightmoor_later_test_properties(costs.cmake "${later}")
endfunction()
