# The game's presentation kit: graphics start-up, colours, sprite sets,
# the widget kit and the modal-screen pieces.

# The art converter runs on the build machine and turns game/art into data.
add_executable(zine_artc ${CMAKE_CURRENT_SOURCE_DIR}/art/artc.cpp)
target_link_libraries(zine_artc PRIVATE zine_graph)
set_target_properties(zine_artc PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(ZINE_ART ${CMAKE_CURRENT_SOURCE_DIR}/art)
set(ZINE_ART_OUT ${CMAKE_CURRENT_BINARY_DIR}/art)
file(MAKE_DIRECTORY ${ZINE_ART_OUT})
foreach(set ega cga)
  if(set STREQUAL "ega")
    set(bits 4)
    set(array kEgaSprites)
  else()
    set(bits 2)
    set(array kCgaSprites)
  endif()
  set(sources ${ZINE_ART}/${set}_tiles.art ${ZINE_ART}/${set}_backdrop.art)
  add_custom_command(OUTPUT ${ZINE_ART_OUT}/sprites_${set}.cpp
    COMMAND zine_artc ${ZINE_ART_OUT}/sprites_${set}.cpp ${array} ${bits} ${sources}
    DEPENDS zine_artc ${sources}
    COMMENT "Converting the ${set} sprite set")
  list(APPEND ZINE_ART_CPP ${ZINE_ART_OUT}/sprites_${set}.cpp)
endforeach()

add_library(zine_game_kit STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/graphics_start.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sprites.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/clocks.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/keyboard.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/mouse.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/widgets.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modal.cpp
  ${ZINE_ART_CPP})
target_include_directories(zine_game_kit PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zine_game_kit PUBLIC zine_graph zine_shell zine_pc)

if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/kit_widgets_test.cpp)
  zine_test(kit_tests
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/kit_graphics_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/tests/kit_widgets_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/tests/kit_modal_test.cpp
    LIBS zine_game_kit zine_front_headless)
endif()

# Screens of the kit for looking at (tools/kit-shots.sh).
add_executable(kit_shots ${CMAKE_CURRENT_SOURCE_DIR}/tests/kit_shots.cpp)
target_link_libraries(kit_shots PRIVATE zine_game_kit zine_front_common)
set_target_properties(kit_shots PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

zine_bench(kit_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/kit_bench.cpp LIBS zine_game_kit)
