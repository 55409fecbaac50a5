# zine_win, the Windows API subset, and zine_scrnsave, the screen-saver
# library (also compiled into whirl.scr against the real Windows API).
zine_sources(zine_win_sources
  window.cpp z_order.cpp message_queue.cpp timers.cpp input.cpp desktop.cpp painting.cpp
  painter.cpp gdi.cpp
  dialog.cpp dialog_keys.cpp message_box.cpp control.cpp button.cpp combo_box.cpp edit.cpp static_control.cpp
  resources.cpp rc_script.cpp icon_file.cpp profile.cpp run.cpp)
zine_sources(zine_scrnsave_sources scrnsave.cpp saver_switch.cpp password_hash.cpp)

# zine_win_resources(TARGET DIR SCRIPT FILES...) embeds a program's .rc and the
# files it names into an object library TARGET.
function(zine_win_resources target dir script)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  set(embed ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed.cmake)
  set(deps "")
  foreach(f ${ARGN})
    list(APPEND deps ${dir}/${f})
  endforeach()
  string(REPLACE ";" "\\;" files "${ARGN}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DSCRIPT=${script} -DDIR=${dir} "-DFILES=${files}"
            -P ${embed}
    DEPENDS ${deps} ${embed}
    COMMENT "Embedding the resources of ${dir}")
  add_library(${target} OBJECT ${out})
  target_link_libraries(${target} PUBLIC zine_win)
endfunction()
