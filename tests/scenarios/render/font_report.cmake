# A font file that is there but cannot be read is reported once, with its path, by a windowed
# run (the renderer reads the font before the first frame), and the run goes on.
# -DRUNNER -DASSETS (an asset folder holding the broken fonts/DejaVuSans.ttf) -DPREFS
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{HAULAGE_ASSETS} ${ASSETS})
file(REMOVE ${PREFS})
execute_process(COMMAND ${RUNNER} --screen 320x240 --frames 3 --no-vsync --prefs ${PREFS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit ${status}:\n${out}${err}")
endif()
string(REGEX MATCHALL "render: font:" reports "${out}")
list(LENGTH reports count)
if(NOT count EQUAL 1 OR NOT out MATCHES "render: font: ${ASSETS}/fonts/DejaVuSans.ttf: [^\n]*not used")
  message(FATAL_ERROR "expected one report naming ${ASSETS}/fonts/DejaVuSans.ttf, "
    "found ${count}:\n${out}${err}")
endif()
