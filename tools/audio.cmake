# The game's sound clips: gen_audio synthesises them into <build>/assets/audio, or copies the
# authored file of the same name from assets/audio (NAME.ogg, else NAME.wav). They are build
# products, not in git.
add_executable(gen_audio ${CMAKE_CURRENT_LIST_DIR}/gen_audio.cpp)
haulage_warnings(gen_audio)

set(haulage_audio_dir ${PROJECT_BINARY_DIR}/assets/audio)
set(haulage_audio_clips engine click typing horn hit footsteps screech music_menu music_level)
set(haulage_audio_outputs)
set(haulage_audio_authored)
foreach(clip ${haulage_audio_clips})
  set(file ${clip}.wav)
  foreach(authored ${clip}.wav ${clip}.ogg)
    if(EXISTS ${PROJECT_SOURCE_DIR}/assets/audio/${authored})
      set(file ${authored})
    endif()
  endforeach()
  list(APPEND haulage_audio_outputs ${haulage_audio_dir}/${file})
  if(EXISTS ${PROJECT_SOURCE_DIR}/assets/audio/${file})
    list(APPEND haulage_audio_authored ${PROJECT_SOURCE_DIR}/assets/audio/${file})
  endif()
endforeach()

add_custom_command(
  OUTPUT ${haulage_audio_outputs}
  COMMAND gen_audio --out ${haulage_audio_dir} --authored ${PROJECT_SOURCE_DIR}/assets/audio
  DEPENDS gen_audio ${haulage_audio_authored}
  COMMENT "Generating sound clips in ${haulage_audio_dir}"
  VERBATIM)
add_custom_target(haulage_audio_clips ALL DEPENDS ${haulage_audio_outputs})
# Anything that links the runtime may load the clips, so they exist before it is built.
add_dependencies(haulage_host_core haulage_audio_clips)
