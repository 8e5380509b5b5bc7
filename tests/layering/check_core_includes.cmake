# The core library must stand without the widget layer: none of its sources may
# include a header whose code belongs to the widget library, nor any header of app/
# other than the core's own rule files there.
# The build already fails on a Qt include in the core (it links no Qt); this catches
# an include of our own widget code, which would build only by accident.
#
# Called with -DSOURCE_DIR=... -DCORE_SOURCES=a.cpp;b.cpp -DGUI_SOURCES=c.cpp;d.cpp

# The headers of the given sources as they are included: src/a/b.cpp -> a/b.h.
function(included_headers out)
  set(headers "")
  foreach(source ${ARGN})
    file(RELATIVE_PATH rel "${SOURCE_DIR}/src" "${source}")
    string(REGEX REPLACE "\\.cpp$" ".h" header "${rel}")
    list(APPEND headers "${header}")
  endforeach()
  set(${out} "${headers}" PARENT_SCOPE)
endfunction()
included_headers(gui_headers ${GUI_SOURCES})
included_headers(core_headers ${CORE_SOURCES})

set(failures "")
foreach(source ${CORE_SOURCES})
  set(files "${source}")
  string(REGEX REPLACE "\\.cpp$" ".h" own_header "${source}")
  if(EXISTS "${own_header}")
    list(APPEND files "${own_header}")
  endif()
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      list(FIND gui_headers "${included}" in_gui)
      list(FIND core_headers "${included}" in_core)
      # app/ holds the widget layer, apart from the few rule files the core builds.
      if((included MATCHES "^app/" AND in_core EQUAL -1) OR NOT in_gui EQUAL -1)
        list(APPEND failures "${file}: includes \"${included}\", which belongs to the widget layer")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" message)
  message(FATAL_ERROR "${message}")
endif()
message(STATUS "the core library includes nothing of the widget layer")
