# The browser build runs on one thread (no SharedArrayBuffer needed): the game starts none, and
# Threads::Threads links nothing there.
set(Threads_FOUND TRUE)
set(CMAKE_THREAD_LIBS_INIT "")
if(NOT TARGET Threads::Threads)
  add_library(Threads::Threads INTERFACE IMPORTED)
endif()
