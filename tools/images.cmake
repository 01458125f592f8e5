# The images the game draws with (steering wheel, pads, arrows, icons, radar, the town's
# materials), made by
# gen_images into ${PROJECT_BINARY_DIR}/assets/textures at build time.
add_executable(gen_images ${CMAKE_CURRENT_LIST_DIR}/gen_images.cpp
  ${PROJECT_SOURCE_DIR}/src/host/render/Image.cpp ${PROJECT_SOURCE_DIR}/src/host/render/StbImage.cpp)
target_include_directories(gen_images PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(gen_images PRIVATE haulage_stb)
haulage_warnings(gen_images)

set(haulage_image_names steering gas_pad brake_pad gear_forward gear_reverse
  arrow_left arrow_right arrow_up arrow_down lock handbrake fire busy camera camera_inside life
  radar_bg radar_player radar_marker white
  asphalt road crossing paving kerb grass bark leaves roof facade facade_flats facade_office
  shopfront entrance wood)
set(haulage_image_dir ${PROJECT_BINARY_DIR}/assets/textures)
set(haulage_image_files)
foreach(name ${haulage_image_names})
  list(APPEND haulage_image_files ${haulage_image_dir}/${name}.png)
endforeach()

add_custom_command(OUTPUT ${haulage_image_files}
  COMMAND gen_images ${haulage_image_dir} ${haulage_image_names}
  DEPENDS gen_images
  COMMENT "Drawing the game's images into ${haulage_image_dir}"
  VERBATIM)
add_custom_target(haulage_images ALL DEPENDS ${haulage_image_files})
