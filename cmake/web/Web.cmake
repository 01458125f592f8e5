# The browser build (emscripten): the link feature the layers are linked with, the shim headers
# of its standard library, node for the programs that run at build and test time, and the site:
# our page, the game's script and .wasm, and the data file the page preloads.

# The self-registering behaviour types need their layers linked whole.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The renderer speaks OpenGL ES 3.0 (WebGL 2).
add_compile_definitions(HAULAGE_GLES)

# <coroutine> and floating-point <charconv> for libc++ 13.
# clang 14 warns that it finds the coroutine types through std::experimental, which is what the
# shim makes it do.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The page's folder, written whole by the haulage_site target.
set(HAULAGE_SITE_DIR ${PROJECT_BINARY_DIR}/site)

function(haulage_web_programs)
  if(HAULAGE_BUILD_TESTS)
    # Floating-point text against the native build's: scripts/test-web.sh writes the table with
    # tests/web/float_table.cpp built natively.
    add_executable(test_web_float_text ${PROJECT_SOURCE_DIR}/tests/web/float_text_test.cpp)
    haulage_warnings(test_web_float_text)
    add_test(NAME web.float_text
      COMMAND test_web_float_text ${PROJECT_BINARY_DIR}/float_table.txt)
  endif()

  # Native-only tests that are not even built here (cmake/web/native_only.txt says why).
  foreach(t test_host_rendergl haulage_alloc_counter)
    if(TARGET ${t})
      set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    endif()
  endforeach()

  # Programs that run under node (tools, tests, the headless game) see the machine's files.
  set(dirs ${PROJECT_SOURCE_DIR})
  set(node_programs)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "EXECUTABLE" AND NOT t STREQUAL "haulage_page")
        target_link_options(${t} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
          "SHELL:--pre-js ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/node_env.js")
        set_property(TARGET ${t} APPEND PROPERTY LINK_DEPENDS
          ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/node_env.js)
        # The code is optimised when compiled; binaryen's pass over the linked program (half a
        # minute a program) is kept for the game, whose speed the benchmarks compare.
        if(NOT t STREQUAL "haulage")
          target_link_options(${t} PRIVATE -O1)
        endif()
        # Test programs' own files (not the game's libraries they test) compile at -O1: a
        # third less time for a suite that runs in seconds either way.
        if(t MATCHES "^test_")
          target_compile_options(${t} PRIVATE -O1)
        endif()
        get_target_property(excluded ${t} EXCLUDE_FROM_ALL)
        if(NOT excluded)
          list(APPEND node_programs ${t})
        endif()
      endif()
    endforeach()
  endwhile()
  # Made executable, their first line running node, so that tests start them as programs.
  set(files)
  foreach(t ${node_programs})
    list(APPEND files $<TARGET_FILE:${t}>)
  endforeach()
  string(REPLACE ";" "\\;" files "${files}")
  add_custom_target(haulage_node_programs ALL
    COMMAND ${CMAKE_COMMAND} "-DFILES=${files}"
      -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/node_program.cmake)
  add_dependencies(haulage_node_programs ${node_programs})

  # The game for the page: WebGL 2, sound, saves in IndexedDB, the data preloaded.
  set(src ${PROJECT_SOURCE_DIR})
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  add_executable(haulage_page ${src}/src/app/main.cpp)
  haulage_warnings(haulage_page)
  target_link_libraries(haulage_page PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,haulage_app>")
  set_target_properties(haulage_page PROPERTIES OUTPUT_NAME haulage
    RUNTIME_OUTPUT_DIRECTORY ${HAULAGE_SITE_DIR} SUFFIX ".js")
  target_link_options(haulage_page PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sEXIT_RUNTIME=1
    -lidbfs.js
    "SHELL:-sEXPORTED_RUNTIME_METHODS=[\"ccall\",\"UTF8ToString\",\"FS\",\"IDBFS\",\"addRunDependency\",\"removeRunDependency\"]"
    "SHELL:--preload-file ${src}/scenes@${src}/scenes"
    "SHELL:--preload-file ${PROJECT_BINARY_DIR}/assets@${PROJECT_BINARY_DIR}/assets"
    "SHELL:--preload-file ${font}@${PROJECT_BINARY_DIR}/assets/fonts/DejaVuSans.ttf"
    "SHELL:--exclude-file *.md")
  add_dependencies(haulage_page haulage_audio_clips haulage_images)

  set(page_files index.html page.js)
  set(page_outputs)
  foreach(f ${page_files})
    add_custom_command(OUTPUT ${HAULAGE_SITE_DIR}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${src}/src/app/web/${f} ${HAULAGE_SITE_DIR}/${f}
      DEPENDS ${src}/src/app/web/${f} VERBATIM)
    list(APPEND page_outputs ${HAULAGE_SITE_DIR}/${f})
  endforeach()
  add_custom_target(haulage_site DEPENDS ${page_outputs} haulage_page)
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL haulage_web_programs)
