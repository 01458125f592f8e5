# The autopilot in a window, as scripts/screenshots.sh uses it: one level on fixed steps, a
# picture at a chosen frame; only one level at a time.
set(shots_env "SDL_VIDEODRIVER=set:offscreen" "SDL_AUDIODRIVER=set:dummy")
set(shots_out ${CMAKE_CURRENT_BINARY_DIR}/screenshots)
file(MAKE_DIRECTORY ${shots_out})
haulage_scenario(window_autoplay_screenshot ENV ${shots_env}
  ARGS --autoplay 1 --frames 150 --screen 640x360 --prefs ${shots_out}/prefs.txt
    --screenshot ${shots_out}/level1-start.png
  EXIT 0 OUTPUT "\\[frame 150\\] window: screenshot saved to [^\n]*level1-start.png")
haulage_scenario(window_autoplay_one_level ENV ${shots_env}
  ARGS --autoplay all --frames 10
  EXIT 2 OUTPUT "--autoplay in a window plays one level")
haulage_scenario(window_autoplay_unknown_level ENV ${shots_env}
  ARGS --autoplay 99 --frames 10 --prefs ${shots_out}/prefs.txt
  EXIT 2 OUTPUT "--autoplay: the ladder has no level '99'")
