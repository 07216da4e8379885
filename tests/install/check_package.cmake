# Builds the Debian package into a scratch folder and checks what apt will pull in with it and what
# it puts on the machine. libmpv is opened at run time, so no tool finds it in the binaries.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB -B ${OUT} --config ${BUILD}/CPackConfig.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB deb ${OUT}/*.deb)
if(NOT rc EQUAL 0 OR NOT deb)
    message(FATAL_ERROR "cpack failed: ${out}")
endif()
execute_process(COMMAND dpkg-deb -f ${deb} Package Version Depends OUTPUT_VARIABLE control)
foreach(field "Package: ondelle" "Version: ${VERSION}")
    string(FIND "${control}" "${field}\n" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the package lacks '${field}':\n${control}")
    endif()
endforeach()
string(REGEX MATCH "Depends: [^\n]*" depends "${control}")
foreach(package libmpv2 libqt6widgets6 libqt6dbus6 qt6-qpa-plugins xdg-utils)
    if(NOT depends MATCHES "(: |, )${package}( |,|$)")
        message(FATAL_ERROR "the package does not depend on ${package}: ${depends}")
    endif()
endforeach()
execute_process(COMMAND dpkg-deb -c ${deb} OUTPUT_VARIABLE files)
foreach(path usr/bin/ondelle usr/bin/pravik usr/bin/wavtag usr/share/applications/ondelle.desktop
             usr/share/icons/hicolor/32x32/apps/ondelle.png usr/share/ondelle/help/help.html
             usr/share/doc/ondelle/copyright usr/share/doc/ondelle/changelog.gz
             usr/share/man/man1/ondelle.1.gz usr/share/man/man1/pravik.1.gz usr/share/man/man1/wavtag.1.gz)
    string(FIND "${files}" "./${path}\n" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the package lacks ${path}")
    endif()
endforeach()

# As Debian checks a package: no error and no warning from lintian. (Its notes on hardening and
# the like are information only.)
find_program(LINTIAN lintian REQUIRED)
execute_process(COMMAND ${LINTIAN} --allow-root --no-tag-display-limit ${deb}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(out MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "lintian finds fault with the package:\n${out}${err}")
endif()

# The manual pages, as man finds and shows them once the package is installed.
set(root ${OUT}/root)
execute_process(COMMAND dpkg-deb -x ${deb} ${root} RESULT_VARIABLE rc)
foreach(page ondelle pravik wavtag)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env MANPATH=${root}/usr/share/man MANWIDTH=80 LC_ALL=C.UTF-8
                            man --warnings -E UTF-8 -P cat ${page}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE shown ERROR_VARIABLE warnings)
    if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "" OR NOT shown MATCHES "EXIT STATUS" OR NOT shown MATCHES "EXAMPLES")
        message(FATAL_ERROR "man ${page}: status ${rc}\n${warnings}\n${shown}")
    endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
