# The game's own menus and levels (scenes/ladder.json), walked through the runner
# as a player would: taps at the buttons' pixels on a 1280 x 720 screen, the back key on the
# phone, and checks of dialogs, saved progress and scene changes.
# (Included from tests/scenarios/CMakeLists.txt; CMAKE_CURRENT_LIST_DIR is this folder.)
set(flow ${CMAKE_CURRENT_LIST_DIR})
# The whole output is log lines "[frame N] text" and none of them is a scene-data fault
# ("scene: ..."): the scenes give every behaviour what it needs.
set(no_scene_fault
  "^(\\[frame [0-9]+\\] ([^s\n]|s[^c\n]|sc[^e\n]|sce[^n\n]|scen[^e\n]|scene[^:\n])[^\n]*\n)*$")

# README's play command on a machine without a display: the main menu for 600 frames, with
# nothing logged after its start-up.
haulage_scenario(flow_default_headless_run
  ARGS --headless
  EXIT 0 OUTPUT "^(\\[frame 1\\] [^\n]*\n)+$" "ads.initialize")

haulage_scenario(flow_mainmenu_back_key
  ARGS --headless --platform android --script ${flow}/mainmenu_back_key.script
  EXIT 0)
# "Yes" quits, so the run stops before the script's last line.
haulage_scenario(flow_mainmenu_buttons
  ARGS --headless --script ${flow}/mainmenu_buttons.script
  EXIT 0 OUTPUT "url.open \"https://" "sendEmail\\(" "\\[frame 60\\] Yes\n"
    "the run ended before 1 script line\\(s\\), from line 18 on")

haulage_scenario(flow_settings_menu
  ARGS --headless --platform android --script ${flow}/settings_menu.script
  EXIT 0 OUTPUT ${no_scene_fault})

haulage_scenario(flow_levellist_first_run
  ARGS --headless --scene levelselection --script ${flow}/levellist_first_run.script
  EXIT 0)
haulage_scenario(flow_levellist_progress
  ARGS --headless --platform android --script ${flow}/levellist_progress.script
  EXIT 0)

# The level cycle on a stand-in level at level 1's index: its Finish button ends the mission.
set(standin ${PROJECT_SOURCE_DIR}/tests/fixtures/flow/standin_level.json)
haulage_scenario(flow_level_cycle
  ARGS --headless --scene ${standin} --index 3 --script ${flow}/level_cycle.script
  EXIT 0)
haulage_scenario(flow_level_results
  ARGS --headless --platform android --scene level3 --script ${flow}/level_results.script
  EXIT 0)

haulage_scenario(flow_level_last
  ARGS --headless --scene level15 --script ${flow}/level_last.script
  EXIT 0 OUTPUT ${no_scene_fault})

haulage_scenario(flow_full_walk TWICE
  ARGS --headless --script ${flow}/full_walk.script
  EXIT 0 OUTPUT ${no_scene_fault})

# Every scene of the ladder loads and runs without a scene-data fault; every level slot runs
# its level cycle.
foreach(index 0 1 2 18)
  haulage_scenario(flow_ladder_scene_${index}
    ARGS --headless --scene ${index} --frames 60
    EXIT 0 OUTPUT ${no_scene_fault})
endforeach()
foreach(level RANGE 1 15)
  haulage_scenario(flow_ladder_level${level}
    ARGS --headless --scene level${level} --script ${flow}/level_smoke.script
    EXIT 0 OUTPUT ${no_scene_fault})
endforeach()

haulage_scenario(flow_level_narrow_screen
  ARGS --headless --screen 960x720 --scene ${standin} --index 4 --script ${flow}/level_narrow_screen.script
  EXIT 0 OUTPUT ${no_scene_fault})

haulage_scenario(flow_mission_ladders
  ARGS --headless --script ${flow}/mission_ladders.script
  EXIT 0 OUTPUT ${no_scene_fault})

# The settings screen's Rate us and ad banner buttons reach the store link and the ad glue.
haulage_scenario(flow_settings_services
  ARGS --headless --platform android --script ${flow}/settings_services.script
  EXIT 0 OUTPUT
    "\\[frame 21\\] platform: url.open \"https://store.example.com/store/apps/details\\?id=com.example.haulage&hl=en\""
    "\\[frame 31\\] platform: banner.destroy #1" "\\[frame 41\\] Adnetworks Initialized"
    "\\[frame 41\\] platform: banner.create #3")
# Give up on the pause dialog shows the game-over dialog.
haulage_scenario(flow_pause_give_up
  ARGS --headless --scene ${standin} --index 3 --script ${flow}/pause_give_up.script
  EXIT 0)

# The level list's stars and best times, and the carousel opened at the furthest open level.
haulage_scenario(flow_levellist_stars
  ARGS --headless --quiet --script ${flow}/levellist_stars.script
  EXIT 0)

# The sound and music switches of the settings screen; the music loops.
haulage_scenario(flow_settings_sound
  ARGS --headless --quiet --script ${flow}/settings_sound.script
  EXIT 0)
