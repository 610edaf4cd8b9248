# Compiler and linker options that hold for every target.

set(BRIGHTMOOR_SANITIZERS "" CACHE STRING "Value of -fsanitize=, or empty")
option(BRIGHTMOOR_BATCHED "Compile the targets that brightmoor_batched names in batches of sources" OFF)
option(BRIGHTMOOR_PRECOMPILE_GAME "Precompile the game's most included headers, not only the standard ones" ON)
option(BRIGHTMOOR_SCALAR "Compile the scalar branches in place of the vector ones, as a processor without SSE2 runs" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

# A compiler cache, where one is installed, lets a clean build reuse the objects compiled before from the same sources.
# Objects made with a precompiled header carry their checkout's paths, so another checkout compiles its own.
find_program(BRIGHTMOOR_CCACHE ccache)
if(BRIGHTMOOR_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${BRIGHTMOOR_CCACHE})
endif()
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
if(BRIGHTMOOR_BATCHED)
    # CMake hands a library its batches last first; this puts them back in the order of their sources.
    set(CMAKE_CXX_ARCHIVE_CREATE
        "${CMAKE_COMMAND} -DAR=<CMAKE_AR> -DARCHIVE=<TARGET> \"-DOBJECTS=<OBJECTS>\" -P ${PROJECT_SOURCE_DIR}/cmake/Archive.cmake")
endif()

# Battles must compute the same numbers everywhere: integers wrap, and floats are neither fused nor widened.
add_compile_options(-fwrapv -ffp-contract=off -fno-math-errno -Wdouble-promotion)
# The one switch of engine/core/Processor.h: the scalar branches beside the vector ones, which a phone without SSE2 runs.
if(BRIGHTMOOR_SCALAR)
    add_compile_definitions(BRIGHTMOOR_SCALAR)
endif()
add_compile_options(-Wall -Wextra -Werror -Wnon-virtual-dtor -Wimplicit-fallthrough -Wno-missing-field-initializers)
# Debian 12's std::stable_sort calls a deprecated function of its own, and the compiler blames the caller.
add_compile_options(-Wno-deprecated-declarations)
add_compile_options(-pthread "SHELL:-Xclang -fno-pch-timestamp")
add_link_options(-pthread -fuse-ld=mold)

if(BUILD_SHARED_LIBS)
    add_compile_options(-fPIC -fno-semantic-interposition)
    # A library may only call what it links, so a call against the layer order does not link.
    add_link_options(LINKER:--no-undefined LINKER:--no-as-needed)
endif()

if(BRIGHTMOOR_SANITIZERS)
    add_compile_options(-fsanitize=${BRIGHTMOOR_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${BRIGHTMOOR_SANITIZERS})
endif()
