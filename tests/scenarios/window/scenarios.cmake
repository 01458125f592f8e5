# The windowed game through SDL's offscreen video driver (no display needed) and SDL's dummy
# sound driver, and the one-line refusal (nothing else printed) on a machine with no display.
set(window_env "SDL_VIDEODRIVER=set:offscreen" "SDL_AUDIODRIVER=set:dummy")
set(window_out ${CMAKE_CURRENT_BINARY_DIR}/window)
file(MAKE_DIRECTORY ${window_out})

haulage_scenario(window_main_menu_frames ENV ${window_env}
  ARGS --frames 30 --prefs ${window_out}/menu_prefs.txt
  EXIT 0)
haulage_scenario(window_script_and_checks RUNNER haulage_fixture_runner ENV ${window_env}
  ARGS --scene ${fx}/tap_scene.json --index 5 --script ${fx}/tap_passes.script
    --prefs ${window_out}/script_prefs.txt
  EXIT 0 OUTPUT "\\[frame 31\\] tapped 1")
haulage_scenario(window_failing_check RUNNER haulage_fixture_runner ENV ${window_env}
  ARGS --scene ${fx}/tap_scene.json --script ${fx}/tap_fails.script
    --prefs ${window_out}/failing_prefs.txt
  EXIT 1 OUTPUT "tap_fails.script:5: 40 expect active door false")
haulage_scenario(window_screenshot ENV ${window_env}
  ARGS --frames 5 --screenshot ${window_out}/main_menu.png --prefs ${window_out}/shot_prefs.txt
  EXIT 0 OUTPUT "\\[frame 5\\] window: screenshot saved to [^\n]*main_menu.png")
haulage_scenario(window_no_display
  ENV "DISPLAY=unset:" "WAYLAND_DISPLAY=unset:" "SDL_VIDEODRIVER=unset:"
  ARGS --frames 5
  EXIT 2 OUTPUT
    "^haulage: no display [^\n]*--headless[^\n]*SDL_VIDEODRIVER=offscreen[^\n]*\n$")
haulage_scenario(window_screenshot_needs_a_window ARGS --headless --screenshot x.png
  EXIT 2 OUTPUT "--screenshot needs a window")
