# scrivelle_module(<target> [DEPS targets...] [TEST_DEPS targets...] [EXECUTABLE])
#
# Builds every .cpp/.qrc of the calling folder (recursively, minus sub-folders that
# have their own CMakeLists.txt) into a static library <target>. Headers are included
# from the repository root ("inkory/core/buffer/InkoryLines.h").
# When tests/<same relative folder>/ holds .cpp files, they become the test
# executable test_<target>, registered with CTest.
function(scrivelle_module target)
    cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    set(nested_tests "")
    foreach(n IN LISTS nested)
        get_filename_component(ndir ${n} DIRECTORY)
        list(FILTER sources EXCLUDE REGEX "^${ndir}/")
        # A nested module's tests belong to its own test executable.
        file(RELATIVE_PATH nrel ${CMAKE_SOURCE_DIR} ${ndir})
        list(APPEND nested_tests ${CMAKE_SOURCE_DIR}/tests/${nrel})
    endforeach()

    add_library(${target} STATIC ${sources})
    scrivelle_refresh_automoc(${target} "${sources}")
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_DEPS})
    target_compile_options(${target} PRIVATE -Wall -Wextra)

    # Group libraries (inkory_core, inkory_addons, app_foundation, ...) collect their modules.
    string(REPLACE "/" ";" parts ${rel})
    list(GET parts 0 top)
    if(top STREQUAL "platform")
        set(group platform)
    else()
        list(GET parts 1 second)
        set(group ${top}_${second})
    endif()
    set_property(GLOBAL APPEND PROPERTY SCRIVELLE_GROUP_${group} ${target})
    set_property(GLOBAL APPEND PROPERTY SCRIVELLE_GROUPS ${group})

    set(test_dir ${CMAKE_SOURCE_DIR}/tests/${rel})
    if(EXISTS ${test_dir})
        file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${test_dir}/*.cpp ${test_dir}/*.h ${test_dir}/*.qrc)
        foreach(t IN LISTS nested_tests)
            list(FILTER test_sources EXCLUDE REGEX "^${t}/")
        endforeach()
        if(test_sources)
            add_executable(test_${target} ${test_sources})
            scrivelle_refresh_automoc(test_${target} "${test_sources}")
            target_link_libraries(test_${target} PRIVATE ${target} test_support ${ARG_TEST_DEPS})
            target_compile_options(test_${target} PRIVATE -Wall -Wextra)
            gtest_discover_tests(test_${target}
                DISCOVERY_MODE PRE_TEST
                TEST_PREFIX "${target}."
                PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
        endif()
    endif()
endfunction()

# AUTOMOC does not notice a Q_OBJECT header that a re-glob adds to an existing build
# folder (its rule only depends on the headers it saw last time). When a target's
# source list changes, drop its autogen stamp so that moc looks at every header again.
function(scrivelle_refresh_automoc target sources)
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    set(previous "")
    if(EXISTS ${list_file})
        file(READ ${list_file} previous)
    endif()
    if(NOT previous STREQUAL "${sources}")
        file(WRITE ${list_file} "${sources}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()

# One interface library per layout folder, linking all of its modules.
function(scrivelle_make_groups)
    get_property(groups GLOBAL PROPERTY SCRIVELLE_GROUPS)
    if(NOT groups)
        return()
    endif()
    list(REMOVE_DUPLICATES groups)
    foreach(group IN LISTS groups)
        get_property(members GLOBAL PROPERTY SCRIVELLE_GROUP_${group})
        if(NOT TARGET ${group})
            add_library(${group} INTERFACE)
            target_link_libraries(${group} INTERFACE ${members})
        endif()
    endforeach()
endfunction()

# scrivelle_bench(<name> SOURCES files... DEPS targets...)
function(scrivelle_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(bench_${name} ${ARG_SOURCES})
    target_link_libraries(bench_${name} PRIVATE bench_support ${ARG_DEPS})
    target_compile_options(bench_${name} PRIVATE -Wall -Wextra)
endfunction()
