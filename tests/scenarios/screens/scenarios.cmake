# The game's own screens in a window on SDL's offscreen driver, at 1280 x 720, driven by scripts
# (whose checks must hold too); then pixels where each element must be: panel and button colours
# from the scenes, and boxes that must (or must not) hold some text colour, whatever the font's
# exact glyphs. PNGs stay under <build>/screens. Rows count from the top here, while the
# scripts tap from the bottom. Quads of the 3D scenes are lit, so their colours read darker than
# the scene files' (the menu's #ffb347 button faces as #af7b31); the HUD's panels are bevelled
# slabs of #13222e, a little see-through, that read as #13212c with their corners cut; canvas
# images are not lit.
set(screens ${CMAKE_CURRENT_LIST_DIR})
set(screens_out ${PROJECT_BINARY_DIR}/screens)
file(MAKE_DIRECTORY ${screens_out})

# haulage_screen(NAME ARGS <game args...> CHECKS <pixel checks...>)
function(haulage_screen name)
  cmake_parse_arguments(S "" "" "ARGS;CHECKS" ${ARGN})
  set(args ${S_ARGS} --no-vsync --prefs ${screens_out}/${name}_prefs.txt)
  string(REPLACE ";" "@@" args "${args}")
  string(REPLACE ";" "@@" checks "${S_CHECKS}")
  add_test(NAME scenario.screens_${name}
    COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:haulage> "-DARGS=${args}"
      -DPREFS=${screens_out}/${name}_prefs.txt -DPNG=${screens_out}/${name}.png
      -DCHECKER=$<TARGET_FILE:haulage_pixel_check> "-DCHECKS=${checks}"
      -P ${screens}/shot.cmake)
  set_tests_properties(scenario.screens_${name} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIP:")
endfunction()

# Main menu: the showcase's sky top left, title and subtitle, PLAY (its face and dark rim) over
# MORE APPS and FEEDBACK over EXIT with no face in the gap between them (no quit dialog), the
# Settings button bottom right with its corner rounded off.
# The browser test checks its own screenshot of the menu against the same file.
file(STRINGS ${screens}/main_menu.checks main_menu_checks)
haulage_screen(main_menu ARGS --frames 5 CHECKS ${main_menu_checks})

# Level list on a first run: the title, level 1 in focus (grown to 220 pixels) without a lock,
# level 2 beside it with the lock icon (grey shackle, dark keyhole) in its top right corner, the
# arrows, the scrollbar's handle at the left of its track, the Back button.
haulage_screen(level_list ARGS --scene levelselection --script ${screens}/levellist.script CHECKS
  "5,5=#1d2b3a" "440,60+400,55=#ffd23f" "300,300=#2b3846"
  "540,220=#e08a1e" "745,420=#e08a1e" "775,320=#2b3846" "600,280+80,80=#1b1b1b~16"
  "680,215+65,70!=#b8bdc7~24" "680,215+65,70!=#14141a~16"
  "790,230=#e08a1e" "970,410=#e08a1e"
  "915,232+50,60=#b8bdc7~24" "915,232+50,60=#14141a~16"
  "190,320=#ffffff" "1090,320=#ffffff" "300,470=#dbdbe0~16" "640,470=#56606b" "30,690=#e08a1e")

# Loading screen part way: the shade over the list, LOADING, the steering wheel's hub, the bar
# filled from its left end and still empty at its right end; the colour ring begun at the top,
# the ticking arrow beside the title, the status text and the count under the bar.
haulage_screen(loading ARGS --scene levelselection --script ${screens}/loading.script CHECKS
  "5,5=#101820" "530,160+220,40=#ffd23f" "640,330=#bfbfc7~16"
  "350,490=#e08a1e" "930,490=#3b4b5a" "645,218+20,20=#2ecc71~16" "790,155+60,50=#5ee05a~40"
  "560,425+160,35=#ffffff" "490,517+20,6=#ffd23f" "600,535+80,30=#ffffff")

# A level running (the stand-in level of the level-cycle tests, at level 1's index): the sky (the intro camera is off), the cash panel with its green figure, the
# countdown panel with its white figure and the sky between them, the pause button with its
# white "II", the Finish button with its label, the hint, the car and the carrier's cab. The
# placeholder level has no steering wheel.
set(level_lives "52,125=#d32d32~24" "102,125=#d32d32~24" "152,125=#d32d32~24"
  "202,125=#d32d32~24" "252,125=#d32d32~24" "76,122=#8fb8d8" "285,122=#8fb8d8")
# The arrows' heads point their way (a head's top corner beside the other arrow's shaft end),
# the pedals stand apart with the sky between them, the handbrake's yellow badge with its white
# P above race.
set(level_buttons "70,650=#ffffff" "66,625=#ffffff" "100,625=#494c4e~12" "127,650=#494c4e~12"
  "185,650=#ffffff" "188,625=#ffffff" "145,625=#494c4e~12"
  "1210,510=#46b140~24" "1085,540=#c83f35~24" "1152,540=#8fb8d8" "1182,375=#ecb933~16"
  "1238,375=#ecb933~16" "1195,345+30,50=#ffffff"
  "1210,425=#8fb8d8" "1100,600=#8fb8d8")
haulage_screen(level_hud ARGS --scene ${PROJECT_SOURCE_DIR}/tests/fixtures/flow/standin_level.json --index 3 --script ${screens}/level_hud.script CHECKS
  "5,300=#8fb8d8" "40,25=#13212c" "260,75=#13212c" "31,16+2,2!=#13212c" "50,30+80,40=#7bed9f" "400,50=#8fb8d8"
  "560,25=#13212c" "720,75=#13212c" "600,30+80,40=#ffffff"
  "1175,25=#13212c" "1245,95=#13212c" "1195,40+30,38=#ffffff"
  "1050,630=#e08a1e" "1250,690=#e08a1e" "1100,645+100,30=#1b1b1b~24"
  "440,605+400,25=#ffffff" "100,540=#205c98" "1000,500=#84271e"
  ${level_lives} ${level_buttons})

# Any dialog: the level dimmed behind the backdrop, the clock and the vehicle controls (Finish,
# a life, the left arrow, the pedals and the handbrake) hidden, the panel's corner.
set(dialog_checks "5,5=#354550" "640,50=#354550" "1150,660=#1b1c1d" "360,200=#27475e"
  "52,125=#354550" "70,650=#1b1c1d" "1210,510=#354550" "1085,540=#354550" "1210,370=#354550")
# Three buttons (440, 640, 840 from the left) or two (530, 750), with the panel between them.
set(three_buttons "360,440=#e08a1e" "640,440=#e08a1e" "920,440=#e08a1e" "540,440=#27475e"
  "740,440=#27475e")
set(two_buttons "460,440=#e08a1e" "820,440=#e08a1e" "640,440=#27475e" "360,440=#27475e"
  "920,440=#27475e")

haulage_screen(pause ARGS --scene ${PROJECT_SOURCE_DIR}/tests/fixtures/flow/standin_level.json --index 3 --script ${screens}/pause.script CHECKS
  ${dialog_checks} ${three_buttons} "540,235+200,48=#ffd23f" "400,235+130,48!=#ffd23f")

# The result dialogs, told apart by their buttons and by how far their titles reach to the left
# (LEVEL COMPLETE from x 435, LEVEL FAILED 480, GAME OVER 498, TIME'S UP 521).
set(success_checks ${three_buttons} "420,235+30,48=#ffd23f")
set(failed_checks ${two_buttons} "470,235+20,48=#ffd23f" "400,235+70,48!=#ffd23f")
set(game_over_checks ${two_buttons} "490,235+30,48=#ffd23f" "400,235+90,48!=#ffd23f")
set(time_up_checks ${two_buttons} "510,235+30,48=#ffd23f" "400,235+110,48!=#ffd23f")
# name | GameDialogs method | dialog object
foreach(row "success|Dia_Success|success" "failed|Dia_Failed|failed"
    "game_over|Dia_GameOver|gameover" "time_up|Dia_TimesUp|timesup")
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 name)
  list(GET row 1 method)
  list(GET row 2 dialog)
  configure_file(${screens}/result.script.in ${screens_out}/${name}.script @ONLY)
  haulage_screen(result_${name} ARGS --scene ${PROJECT_SOURCE_DIR}/tests/fixtures/flow/standin_level.json --index 3
    --script ${screens_out}/${name}.script
    CHECKS ${dialog_checks} ${${name}_checks})
endforeach()

# The same screens at 4:3 (1024 x 768) and 19.5:9 (1560 x 720), where a layout made for 16:9
# would overlap or leave the screen. The main menu: the ladder buttons' column top left, apart
# from each other and from the title; Settings whole, with no other label running into it
# from the left; PLAY and FEEDBACK whole with the background beside them.
haulage_screen(main_menu_4x3 ARGS --screen 1024x768 --frames 5 CHECKS
  "25,30=#1d3b52" "110,75+4,4!=#1d3b52" "215,100+4,4!=#1d3b52" "230,90+20,95=#ffd23f"
  "850,720=#1d3b52" "844,703+16,44!=#ffffff" "862,705+30,40=#ffffff"
  "380,330=#af7b31" "840,440=#af7b31" "860,436+4,8!=#af7b31")
haulage_screen(main_menu_19x9 ARGS --screen 1560x720 --frames 5 CHECKS
  "30,30=#1d3b52" "138,90+4,4!=#1d3b52" "300,100+4,4!=#1d3b52" "520,90+20,80=#ffd23f"
  "1350,660=#1d3b52" "1343,645+20,45!=#ffffff" "1375,650+30,35=#ffffff"
  "640,300=#af7b31" "1090,420=#af7b31" "1110,416+4,8!=#af7b31")

# An excavator level at 4:3: the DIG pad and its label inside the screen, the gas pad too.
haulage_screen(excavator_4x3 ARGS --ladder excavator --scene level1 --screen 1024x768
  --script ${screens}/start_4x3.script CHECKS
  "140,530=#ffffff" "100,650+90,50=#ffd23f" "985,600=#54c24c~24")

# A flight level's intro: the mission panel, with no radar drawn over it (the radar shows
# with the flight controls only).
haulage_screen(air_intro ARGS --ladder air --scene level1 --frames 5 CHECKS
  "40,210=#0d1720" "140,120=#1b3141" "140,210=#1b3141" "600,120+80,40=#ffd23f")

# The pads' faces say what they do: while a dig is under way the DIG pad shows an hourglass
# (glass and sand, no padlock's grey shackle); the flight fire button is a red disc with a
# white crosshair, the screen showing round its corners.
haulage_screen(excavator_dig_busy ARGS --ladder excavator --scene level1 --frames 50
  --script ${screens}/dig_busy.script CHECKS
  "165,495=#f2cc73~16" "180,560=#cc8c26~16" "150,470+60,20!=#b8bdc7~24")
haulage_screen(air_fire_button ARGS --ladder air --scene level1 --frames 40
  --script ${screens}/start.script CHECKS
  "1080,645=#ffffff" "1068,633=#d63d33~24" "1030,595+8,8!=#d63031")

# The lives rows close up: in level 4 the truck's panel shows in the top row once car 2 has
# handed over (its label and five hearts there, nothing in the rows below).
haulage_screen(truck_lives ARGS --scene level4 --frames 50 --script ${screens}/truck_lives.script
  CHECKS "100,110+250,30=#d32d32~24" "30,112+70,20=#ffffff" "100,160+250,80!=#d32d32~24")

# The vehicle shop: SELECT with room round its label (the button's face on either side of the
# text), and the two arrows.
haulage_screen(shop ARGS --ladder excavator --scene shop --frames 5 CHECKS
  "525,600=#9a5f15" "755,600=#9a5f15" "515,560+45,80!=#1b1b1b~24" "720,560+45,80!=#1b1b1b~24"
  "600,580+80,40=#1b1b1b~24" "300,360=#9a5f15" "980,360=#9a5f15")

# The walking camera's camera button in a pizza level: after a tap the view from the boy's
# eyes shows the button's green-lensed face in the same corner, the rest under the sky
# gradient drawn behind the scene's perspective camera.
haulage_screen(camera_button ARGS --ladder pizza --scene level1 --frames 60
  --script ${screens}/camera_button.script CHECKS
  "1138,198=#4ed95a~24" "1110,215=#b1b5be~24" "640,150=#8db6d5~24")
