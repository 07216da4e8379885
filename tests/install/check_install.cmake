# Installs into a scratch prefix and checks that a desktop finds both programs there, with the
# player's icon at every size, and that the installed player finds its help page.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(path bin/ondelle bin/pravik bin/wavtag
             share/applications/ondelle.desktop share/applications/pravik.desktop
             share/icons/hicolor/32x32/apps/ondelle.png share/icons/hicolor/32x32/apps/pravik.png
             share/icons/hicolor/16x16/apps/ondelle.png share/icons/hicolor/48x48/apps/ondelle.png
             share/icons/hicolor/256x256/apps/ondelle.png
             share/icons/hicolor/16x16/apps/pravik.png share/icons/hicolor/256x256/apps/pravik.png
             share/ondelle/help/help.html)
    if(NOT EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()

function(require_lines file)
    file(READ ${PREFIX}/${file} entry)
    foreach(line ${ARGN})
        string(FIND "${entry}" "\n${line}\n" found)
        if(found EQUAL -1)
            message(FATAL_ERROR "${file} lacks: ${line}")
        endif()
    endforeach()
endfunction()
require_lines(share/applications/pravik.desktop "Exec=pravik %f" "Icon=pravik"
    "MimeType=audio/x-wav\\;audio/wav\\;audio/vnd.wave\\;audio/wave\\;")
require_lines(share/applications/ondelle.desktop "Exec=ondelle --data-folder %F" "Icon=ondelle")
file(READ ${PREFIX}/share/applications/ondelle.desktop entry)
string(REGEX MATCH "\nMimeType=[^\n]*" mime "${entry}")
# What a file manager names the files that the engine plays, and folders (walked as a drop is).
foreach(type audio/x-wav audio/mpeg video/x-msvideo video/quicktime video/mpeg audio/x-opus+ogg
             audio/x-matroska audio/x-ms-wma video/x-ms-wmv video/x-flv video/mp2t video/3gpp audio/webm
             inode/directory)
    string(FIND "${mime};" "=${type};" at_start)
    string(FIND "${mime};" ";${type};" inside)
    if(at_start EQUAL -1 AND inside EQUAL -1)
        message(FATAL_ERROR "ondelle.desktop does not offer ${type}: ${mime}")
    endif()
endforeach()

find_program(VALIDATE desktop-file-validate REQUIRED)
foreach(entry ondelle pravik)
    execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/${entry}.desktop RESULT_VARIABLE rc
                    OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate ${entry}.desktop: ${out}")
    endif()
endforeach()

# Both icons at every size a desktop asks for, each a PNG image of the size its folder names.
foreach(icon ondelle pravik)
    foreach(size 16 22 24 32 48 64 128 256)
        set(png ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${icon}.png)
        if(NOT EXISTS ${png})
            message(FATAL_ERROR "not installed: ${png}")
        endif()
        file(READ ${png} head LIMIT 24 HEX)
        string(SUBSTRING "${head}" 0 16 magic)
        string(SUBSTRING "${head}" 32 16 dimensions)
        math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
        string(REPLACE "0x" "" side "${side}")
        string(LENGTH "${side}" digits)
        math(EXPR zeros "8 - ${digits}")
        string(REPEAT "0" ${zeros} pad)
        if(NOT magic STREQUAL "89504e470d0a1a0a" OR NOT dimensions STREQUAL "${pad}${side}${pad}${side}")
            message(FATAL_ERROR "${png} is no ${size} x ${size} PNG image: ${head}")
        endif()
    endforeach()
endforeach()

# Started as the menu starts it, the installed player copies the installed help page into its
# data folder; it then waits at its first message, and the timeout ends it.
set(data ${PREFIX}-data)
file(REMOVE_RECURSE ${data})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DBUS_SESSION_BUS_ADDRESS XDG_DATA_HOME=${data} HOME=${data} XDG_CONFIG_HOME=${data}
                        QT_QPA_PLATFORM=offscreen ONDELLE_AUDIO_OUT=null ${PREFIX}/bin/ondelle --data-folder
                TIMEOUT 3 RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
file(READ ${PREFIX}/share/ondelle/help/help.html shipped)
if(NOT EXISTS ${data}/ondelle/help/help.html)
    message(FATAL_ERROR "the installed player made no help page in its data folder (${rc})")
endif()
file(READ ${data}/ondelle/help/help.html copied)
if(NOT copied STREQUAL shipped)
    message(FATAL_ERROR "the data folder's help page is not the installed one")
endif()
file(REMOVE_RECURSE ${data})
