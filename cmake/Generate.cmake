# brightmoor_generate(<name>)
#
# Runs tools/codegen/<name>.py on schema/<name>/, into generated/ in the build folder. It runs while configuring, so
# that headers exist before anything is compiled, and again whenever a schema or a generator changes.
function(brightmoor_generate name)
    set(schema ${PROJECT_SOURCE_DIR}/schema/${name})
    set(codegen ${PROJECT_SOURCE_DIR}/tools/codegen)
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${schema}/* ${codegen}/*.py)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${inputs})
    execute_process(COMMAND ${Python3_EXECUTABLE} -B ${codegen}/${name}.py ${schema} ${PROJECT_BINARY_DIR}/generated
        COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# What the generators write, for the libraries that include it.
add_library(generated INTERFACE)
add_library(Brightmoor::generated ALIAS generated)
target_include_directories(generated INTERFACE ${PROJECT_BINARY_DIR}/generated)
