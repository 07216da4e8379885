# A machine with GoogleTest but without the other test packages (the JSON reader, TagLib,
# libsndfile): configured as `make run` configures, the tree leaves the tests out and builds the
# programs; asked for the tests, it names the missing packages. The packages are hidden from the
# probes, not removed: pkg-config sees every module but theirs, CMake finds no JSON reader.
file(REMOVE_RECURSE ${OUT})
set(modules ${OUT}/pkgconfig)
file(MAKE_DIRECTORY ${modules})
execute_process(COMMAND pkg-config --variable pc_path pkg-config OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REPLACE ":" ";" path "${path}")
foreach(dir ${path})
    file(GLOB found ${dir}/*.pc)
    foreach(pc ${found})
        get_filename_component(name ${pc} NAME)
        if(NOT name MATCHES "^(taglib|taglib_c|sndfile)\\.pc$" AND NOT EXISTS ${modules}/${name})
            file(CREATE_LINK ${pc} ${modules}/${name} SYMBOLIC)
        endif()
    endforeach()
endforeach()
set(hide ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${modules} PKG_CONFIG_PATH=)
set(no_json -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON)

execute_process(COMMAND ${hide} ${CMAKE_COMMAND} -S ${SOURCE} -B ${OUT}/asked -G Ninja ${no_json} -DONDELLE_TESTS=ON
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
foreach(package nlohmann-json3-dev libtag1-dev libsndfile1-dev)
    if(rc EQUAL 0 OR NOT err MATCHES "${package}")
        message(FATAL_ERROR "asked for the tests, the tree should name ${package} (${rc}):\n${err}")
    endif()
endforeach()
if(err MATCHES "libgtest-dev")
    message(FATAL_ERROR "GoogleTest is there, and named as missing:\n${err}")
endif()

execute_process(COMMAND ${hide} ${CMAKE_COMMAND} -S ${SOURCE} -B ${OUT}/plain -G Ninja ${no_json}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring without the test packages failed:\n${out}${err}")
endif()
file(STRINGS ${OUT}/plain/CMakeCache.txt tests REGEX "^ONDELLE_TESTS:")
if(NOT tests STREQUAL "ONDELLE_TESTS:BOOL=OFF")
    message(FATAL_ERROR "the tests should be left out: ${tests}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${OUT}/plain --target ondelle pravik wavtag
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the programs did not build:\n${out}${err}")
endif()
file(REMOVE_RECURSE ${OUT})
