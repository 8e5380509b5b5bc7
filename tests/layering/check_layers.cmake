# Two rules about includes, checked over every file of src/:
#
# 1. Every include points down the folders' layers (bottom first):
#      common, data, dictionary, widgets, safety, mainwindow,
#      the features (translation, workbench, flexion, vocabulary, desktop, parallel), app.
#    A folder may include its own layer and the layers below it; the features may
#    include each other.
# 2. The core library stands without the widget layer: none of its files includes a
#    header of the widget layer. A header belongs to the widget layer when its .cpp is
#    built into the widget library, when it lives in a folder of widget code only
#    (widgets, safety, app), or when it includes Qt or such a header itself.
#    (The build already fails on a Qt include in a core .cpp, which links no Qt; this
#    catches an include of our own widget code, which would build only by accident.)
#
# Called with -DSOURCE_DIR=... -DCORE_SOURCES=a.cpp;b.cpp -DGUI_SOURCES=c.cpp;d.cpp

cmake_minimum_required(VERSION 3.22) # IN_LIST and the other policies of the build

set(layer_of_common 0)
set(layer_of_data 1)
set(layer_of_dictionary 2)
set(layer_of_widgets 3)
set(layer_of_safety 4)
set(layer_of_mainwindow 5)
foreach(feature translation workbench flexion vocabulary desktop parallel)
  set(layer_of_${feature} 6)
endforeach()
set(layer_of_app 7)
set(widget_only_folders widgets safety app)

# Quoted includes of a file, as written: "a/b.h".
function(quoted_includes file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(result "")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    list(APPEND result "${included}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(folder_of path out) # "a/b.h" -> "a"
  string(REGEX REPLACE "/.*" "" folder "${path}")
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE all_files RELATIVE "${SOURCE_DIR}/src"
     "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
set(failures "")

# Rule 1.
foreach(rel ${all_files})
  folder_of("${rel}" folder)
  if(NOT DEFINED layer_of_${folder})
    list(APPEND failures "src/${rel}: the folder ${folder}/ has no layer in this check")
    continue()
  endif()
  quoted_includes("${SOURCE_DIR}/src/${rel}" includes)
  foreach(included ${includes})
    folder_of("${included}" target)
    if(DEFINED layer_of_${target} AND layer_of_${target} GREATER layer_of_${folder})
      list(APPEND failures "src/${rel}: includes \"${included}\", a layer above ${folder}/")
    endif()
  endforeach()
endforeach()

# Rule 2: the widget layer's headers first.
set(gui_headers "")
foreach(source ${GUI_SOURCES})
  file(RELATIVE_PATH rel "${SOURCE_DIR}/src" "${source}")
  string(REGEX REPLACE "\\.cpp$" ".h" header "${rel}")
  list(APPEND gui_headers "${header}")
endforeach()
set(headers ${all_files})
list(FILTER headers INCLUDE REGEX "\\.h$")
foreach(header ${headers})
  folder_of("${header}" folder)
  file(STRINGS "${SOURCE_DIR}/src/${header}" qt_includes REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
  if(folder IN_LIST widget_only_folders OR qt_includes)
    list(APPEND gui_headers "${header}")
  endif()
endforeach()
# A header that includes one of the widget layer belongs to it too.
set(changed TRUE)
while(changed)
  set(changed FALSE)
  foreach(header ${headers})
    if(header IN_LIST gui_headers)
      continue()
    endif()
    quoted_includes("${SOURCE_DIR}/src/${header}" includes)
    foreach(included ${includes})
      if(included IN_LIST gui_headers)
        list(APPEND gui_headers "${header}")
        set(changed TRUE)
        break()
      endif()
    endforeach()
  endforeach()
endwhile()

foreach(source ${CORE_SOURCES})
  set(files "${source}")
  string(REGEX REPLACE "\\.cpp$" ".h" own_header "${source}")
  if(EXISTS "${own_header}")
    list(APPEND files "${own_header}")
  endif()
  foreach(file ${files})
    quoted_includes("${file}" includes)
    foreach(included ${includes})
      if(included IN_LIST gui_headers)
        list(APPEND failures "${file}: includes \"${included}\", which belongs to the widget layer")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" message)
  message(FATAL_ERROR "${message}")
endif()
message(STATUS "every include points down the layers; the core includes nothing of the widget layer")
