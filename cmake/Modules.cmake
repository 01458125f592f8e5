# The libraries of src/: one static library for each folder named in the table of README's
# "Source tree" section, linked to exactly the libraries its row says it may use. The table is
# the one list of the allowed directions: this file builds from it and tools/check_layers.py
# checks every #include of src/ against it.
#
# A library compiles against an include folder of its own in the build tree
# (build/layers/LIBRARY/), which holds links to its own headers only; it sees another library's
# headers only through the libraries it links. So an include in a direction the table does not
# allow finds no file, and the build fails there.

# haulage_read_layers(README): sets haulage_layers to the folders of the table, in its order,
# and haulage_layer_uses_<ID> to what each may use (ID: the folder as a C identifier).
function(haulage_read_layers readme)
  file(READ ${readme} text)
  string(FIND "${text}" "\n## Source tree" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${readme}: no \"## Source tree\" section with the table of libraries")
  endif()
  math(EXPR start "${start} + 1")
  string(SUBSTRING "${text}" ${start} -1 text)
  string(FIND "${text}" "\n## " end)
  if(NOT end EQUAL -1)
    string(SUBSTRING "${text}" 0 ${end} text)
  endif()
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(layers)
  foreach(line IN LISTS lines)
    # | `flow` | `services`, `host/ui` |
    if(line MATCHES "^\\| *`([a-z/]+)` *\\|([^|]*)\\|")
      set(folder ${CMAKE_MATCH_1})
      string(REGEX MATCHALL "`[a-z/]+`" uses "${CMAKE_MATCH_2}")
      string(REPLACE "`" "" uses "${uses}")
      list(APPEND layers ${folder})
      string(MAKE_C_IDENTIFIER ${folder} id)
      set(haulage_layer_uses_${id} ${uses} PARENT_SCOPE)
    endif()
  endforeach()
  if(NOT layers)
    message(FATAL_ERROR "${readme}: the \"Source tree\" section has no table of libraries")
  endif()
  set(haulage_layers ${layers} PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
endfunction()

# The target of a folder of the table: haulage_host_core for host/core.
function(haulage_layer_target folder out)
  string(MAKE_C_IDENTIFIER ${folder} id)
  set(${out} haulage_${id} PARENT_SCOPE)
endfunction()

# haulage_add_layer(FOLDER [EXCLUDE file...]): the library of src/FOLDER, every .cpp below it
# except those of folders below it that are libraries of their own, and EXCLUDE (relative to
# FOLDER). Programs link the libraries whole (see haulage_all), so that the self-registering
# component types are never dropped; every link between them says so too, as CMake refuses
# one library linked two ways.
function(haulage_add_layer folder)
  cmake_parse_arguments(arg "" "" "EXCLUDE" ${ARGN})
  haulage_layer_target(${folder} target)
  string(MAKE_C_IDENTIFIER ${folder} id)
  set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
  file(GLOB_RECURSE sources RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE headers RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*.h)
  foreach(other IN LISTS haulage_layers)
    string(LENGTH "${folder}/" n)
    string(SUBSTRING "${other}" 0 ${n} head)
    if(head STREQUAL "${folder}/")
      string(SUBSTRING "${other}" ${n} -1 below)
      list(FILTER sources EXCLUDE REGEX "^${below}/")
      list(FILTER headers EXCLUDE REGEX "^${below}/")
    endif()
  endforeach()
  if(arg_EXCLUDE)
    list(REMOVE_ITEM sources ${arg_EXCLUDE})
  endif()
  if(NOT sources)
    message(FATAL_ERROR "src/${folder}: a library of README's table with no .cpp file")
  endif()
  list(TRANSFORM sources PREPEND ${dir}/)
  add_library(${target} STATIC ${sources})

  # Its own headers, linked afresh at each configure so that a removed header is gone.
  set(root ${PROJECT_BINARY_DIR}/layers/${id})
  file(REMOVE_RECURSE ${root})
  foreach(h IN LISTS headers)
    get_filename_component(d ${root}/${folder}/${h} DIRECTORY)
    file(MAKE_DIRECTORY ${d})
    file(CREATE_LINK ${dir}/${h} ${root}/${folder}/${h} SYMBOLIC COPY_ON_ERROR)
  endforeach()
  file(MAKE_DIRECTORY ${root})
  target_include_directories(${target} PUBLIC ${root})

  foreach(use IN LISTS haulage_layer_uses_${id})
    if(NOT use IN_LIST haulage_layers)
      message(FATAL_ERROR "README.md: ${folder} may use ${use}, which is no library of the table")
    endif()
    haulage_layer_target(${use} used)
    target_link_libraries(${target} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${used}>")
  endforeach()
  haulage_warnings(${target})
  if(target STREQUAL "haulage_host_core")
    haulage_precompiled(${target})
  else()
    haulage_precompiled(${target} REUSE_FROM haulage_host_core)
  endif()
endfunction()
