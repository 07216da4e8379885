# Includes name a header by its path from the top of the tree ("platform/dialog.h",
# "wavemeta/wave_info.h"), yet a target sees only the folders it is given: its include root is a
# folder of the build tree, include/<target>/, that holds links to those folders' headers and
# nothing else. So a layer cannot include a layer above it, and what a folder leaves out (the
# platform's internal/) is seen only by the targets given that folder.
#
#   ondelle_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> <folder> [EXCLUDE <subfolder>...])
#
# <folder> and the subfolders are paths from the top of the tree. A header added to the folder
# configures the build again, so it is linked before it is first included.
function(ondelle_include_root target scope folder)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "EXCLUDE")
    set(source ${PROJECT_SOURCE_DIR}/${folder})
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.h ${source}/*.xpm)
    # Links of headers since moved or removed go too.
    file(REMOVE_RECURSE ${root}/${folder})
    foreach(header ${headers})
        set(excluded FALSE)
        foreach(sub ${arg_EXCLUDE})
            if(header MATCHES "^${sub}/")
                set(excluded TRUE)
            endif()
        endforeach()
        if(NOT excluded)
            get_filename_component(dir ${root}/${folder}/${header} DIRECTORY)
            file(MAKE_DIRECTORY ${dir})
            file(CREATE_LINK ${source}/${header} ${root}/${folder}/${header} SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()

# The code above the platform layer includes no Qt or mpv header. Qt's are on no path it has (the
# platform links Qt privately); mpv's are in the system's own folder, so these targets find
# stand-ins that stop the build first (above_platform/).
function(ondelle_above_platform)
    foreach(target ${ARGN})
        target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/above_platform)
    endforeach()
endfunction()
