# Files a run is pointed at that it must neither read nor replace: a folder, a FIFO, a device, a
# file far too large. Each is refused at once with one line and exit status 2, without hanging,
# filling memory or touching what stands there; a default preferences path that is no file
# only sends progress to memory. Script lines with numbers out of range are usage errors too.
set(inputs_dir ${CMAKE_CURRENT_BINARY_DIR}/inputs)
set(inputs_fx ${PROJECT_SOURCE_DIR}/tests/fixtures/script)
file(MAKE_DIRECTORY ${inputs_dir}/folder ${inputs_dir}/data/haulage)
foreach(fifo ${inputs_dir}/fifo ${inputs_dir}/data/haulage/prefs.txt)
  if(NOT EXISTS ${fifo})
    execute_process(COMMAND mkfifo ${fifo})
  endif()
endforeach()
# 17 MB (a sparse file): past what a script may be.
if(NOT EXISTS ${inputs_dir}/huge.script)
  execute_process(COMMAND truncate -s 17M ${inputs_dir}/huge.script)
endif()

haulage_scenario(input_script_folder ARGS --headless --quiet --script ${inputs_dir}/folder
  EXIT 2 OUTPUT "^haulage: cannot read script [^\n]*folder: a folder, not a regular file\n$")
haulage_scenario(input_script_fifo ARGS --headless --quiet --script ${inputs_dir}/fifo
  EXIT 2 OUTPUT "^haulage: cannot read script [^\n]*fifo: a FIFO, not a regular file\n$")
haulage_scenario(input_script_device ARGS --headless --quiet --script /dev/zero
  EXIT 2 OUTPUT "^haulage: cannot read script /dev/zero: a device, not a regular file\n$")
haulage_scenario(input_script_too_large ARGS --headless --quiet --script ${inputs_dir}/huge.script
  EXIT 2 OUTPUT "^haulage: cannot read script [^\n]*huge.script: larger than 16777216 bytes\n$")
haulage_scenario(input_settings_device ENV "HAULAGE_SETTINGS=set:/dev/zero"
  ARGS --headless --quiet --frames 1
  EXIT 2 OUTPUT "^haulage: HAULAGE_SETTINGS=/dev/zero: cannot be read: a device, not a regular file\n$")
haulage_scenario(input_settings_fifo ENV "HAULAGE_SETTINGS=set:${inputs_dir}/fifo"
  ARGS --headless --quiet --frames 1 EXIT 2 OUTPUT "a FIFO, not a regular file")
haulage_scenario(input_settings_folder ENV "HAULAGE_SETTINGS=set:${inputs_dir}/folder"
  ARGS --headless --quiet --frames 1 --autoplay 1 EXIT 2 OUTPUT "a folder, not a regular file")
haulage_scenario(input_prefs_fifo ARGS --headless --quiet --frames 1 --prefs ${inputs_dir}/fifo
  EXIT 2 OUTPUT "^haulage: --prefs [^\n]*fifo: a FIFO, not a regular file\n$")
haulage_scenario(input_prefs_folder ARGS --headless --quiet --frames 1 --prefs ${inputs_dir}/folder
  EXIT 2 OUTPUT "^haulage: --prefs [^\n]*folder: a folder, not a regular file\n$")
haulage_scenario(input_prefs_default_is_a_fifo
  ENV "SDL_VIDEODRIVER=set:offscreen" "SDL_AUDIODRIVER=set:dummy" "XDG_DATA_HOME=set:${inputs_dir}/data"
  ARGS --frames 3
  EXIT 0 OUTPUT "prefs: [^\n]*data/haulage/prefs.txt: a FIFO, not a regular file; progress is kept in memory")
haulage_scenario(input_script_frame_past_the_end
  ARGS --headless --quiet --script ${inputs_fx}/frame_past_the_end.script
  EXIT 2 OUTPUT "^frame_past_the_end.script:3: frame 18446744073709551615 is past the last frame")
haulage_scenario(input_script_scene_index_out_of_range
  ARGS --headless --quiet --script ${inputs_fx}/load_out_of_range.script
  EXIT 2 OUTPUT "^load_out_of_range.script:2: scene index 4294967299 is out of range\n$")
