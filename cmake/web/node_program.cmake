# Makes programs of the web build that run under node (tools, tests, the headless game) start
# like any program: a first line that runs node (whose own fetch() would break emscripten's
# loader of the .wasm file), and the executable bit. -DFILES=a.js;b.js
set(shebang "#!/usr/bin/env -S node --no-experimental-fetch")
foreach(f ${FILES})
  if(NOT EXISTS ${f})
    continue()
  endif()
  file(READ ${f} head LIMIT 64)
  string(FIND "${head}" "#!" at)
  if(NOT at EQUAL 0)
    file(READ ${f} body)
    file(WRITE ${f} "${shebang}\n${body}")
  endif()
  file(CHMOD ${f} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
endforeach()
