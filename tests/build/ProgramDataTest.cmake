# Building the demo program alone brings every data file beside it (here in a build
# folder whose copy is gone), and a build with nothing changed copies nothing.
file(GLOB_RECURSE data_files RELATIVE ${DATA_DIR} ${DATA_DIR}/*)
list(GET data_files 0 victim)
file(REMOVE ${BIN_DIR}/${victim} ${BUILD_DIR}/program_data.stamp)

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target inkory-demo
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "building inkory-demo failed:\n${output}")
endif()
foreach(data_file IN LISTS data_files)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DATA_DIR}/${data_file} ${BIN_DIR}/${data_file}
        RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "${data_file} is not beside the program after building it")
    endif()
endforeach()

# The globs are checked on every build; nothing else may run.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target inkory-demo program_data
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR output MATCHES "Copying|Building|Linking")
    message(FATAL_ERROR "a second build still had work to do:\n${output}")
endif()
