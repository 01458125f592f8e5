# The game binary's own screenshots of the renderer's fixture scenes (windowed, on SDL's
# offscreen driver), checked by pixels where each element must be. PNGs stay under
# <build>/screenshots/scenarios. The same scenes run in-process in tests/host/rendergl.
add_executable(haulage_pixel_check ${CMAKE_CURRENT_LIST_DIR}/pixel_check.cpp
  ${PROJECT_SOURCE_DIR}/src/host/render/Image.cpp ${PROJECT_SOURCE_DIR}/src/host/render/StbImage.cpp)
haulage_warnings(haulage_pixel_check)
target_include_directories(haulage_pixel_check PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(haulage_pixel_check PRIVATE haulage_stb)

set(render_shots ${PROJECT_BINARY_DIR}/screenshots/scenarios)
file(MAKE_DIRECTORY ${render_shots})

# haulage_screenshot_check(NAME SCENE CHECKS...): 320 x 240, 3 frames.
function(haulage_screenshot_check name scene)
  set(args --scene ${CMAKE_CURRENT_LIST_DIR}/${scene} --screen 320x240 --frames 3 --no-vsync
    --prefs ${render_shots}/prefs.txt)
  string(REPLACE ";" "@@" args "${args}")
  string(REPLACE ";" "@@" checks "${ARGN}")
  add_test(NAME scenario.render_${name}
    COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:haulage> "-DARGS=${args}"
      -DPNG=${render_shots}/${name}.png -DCHECKER=$<TARGET_FILE:haulage_pixel_check>
      "-DCHECKS=${checks}" -P ${CMAKE_CURRENT_LIST_DIR}/screenshot_check.cmake)
  set_tests_properties(scenario.render_${name} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIP:")
endfunction()

# Cube in the middle, the sky in the corner (the background #202040 paled at the horizon, deeper
# above), the inset camera's green top right, the yellow ball to the right, lit by the sun from
# the side and by the sky (rows from the top).
haulage_screenshot_check(cube cube.json
  "160,120=#b00000~40" "5,235=#393956" "300,20=#00ff00" "230,20=#202040" "264,120=#787400~40")
# A car from its right side (orthographic, 66.7 pixels a metre): each hub bright inside its dark
# tyre, the side window's dark glass above the blue body, the white background above the roof.
haulage_screenshot_check(car_side car_side.json
  "253,155=#7b7e80~40" "67,155=#7b7e80~40" "273,155=#171818~24" "133,100=#11171e~24"
  "133,140=#1c5289~40" "133,60=#ffffff~0")
# Every vehicle side by side: the carrier's windscreen dark in its red cab, the blue car's body,
# the dumper's windscreen, the sky.
haulage_screenshot_check(vehicles vehicles.json
  "48,104=#090d12~16" "33,98=#451511~30" "140,115=#266eba~40" "300,118=#0a0e14~16"
  "160,20=#90b5e4~16")
# Glowing cubes keep their own light: the left one stands in a roof's shadow (the ground beside
# it is dark) and glows as brightly as the right one in the sun; the plain cube between is black.
haulage_screenshot_check(glow glow.json
  "88,115=#ff8000~12" "230,115=#ff8000~12" "160,115=#000000~8" "30,132=#33363e~24")
# Half a bar, a quarter dial, the clipped strip and the black beyond its window.
haulage_screenshot_check(ui_fill ui_fill.json
  "70,50=#ff0000" "150,50=#ff0000" "170,50=#000000" "180,100=#00ff00" "140,100=#000000"
  "200,210=#0080ff" "260,210=#000000")
# A long road's markings repeat by the metre along it: 106 m from its middle the centre line has
# a dash (its white) between gaps of asphalt, and the edge lines run on; stretched once over the
# road, there would be no dash there.
haulage_screenshot_check(road_tiling road_tiling.json
  "160,120=#c0c0bb~24" "160,30=#3b3b3d~16" "160,210=#3a3a3c~16" "55,30=#c0c0bb~24"
  "265,210=#c0c0bb~24")
# Stripes running away from a low camera: near, both paint and asphalt show; far off, the
# mip-maps blend them to one grey, with neither the paint nor the asphalt of single texels.
haulage_screenshot_check(far_stripes far_stripes.json
  "0,170+320,40=#c4bca7~20" "0,170+320,40=#393734~20"
  "0,100+320,24!=#c4bca7~40" "0,100+320,24!=#393734~30")
# The town's pieces side by side: the zebra crossing's paint and the asphalt between its
# stripes, the red hydrant on the pavement, a tree's leaves, the grass.
haulage_screenshot_check(town town.json
  "150,114+25,4=#e7e4dc~12" "150,114+25,4=#434244~10" "86,130+14,14=#bb3628~25"
  "240,100+30,25=#307228~14" "20,200=#567c3c~16")

# A broken font file in the asset folder, with the main menu: reported once with its path.
add_test(NAME scenario.render_broken_font_reported
  COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:haulage>
    -DASSETS=${PROJECT_SOURCE_DIR}/tests/fixtures/broken_assets -DPREFS=${render_shots}/font_prefs.txt
    -P ${CMAKE_CURRENT_LIST_DIR}/font_report.cmake)
