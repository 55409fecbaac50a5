# zine_game_kit, the game's presentation kit; its sprite data is made from
# game/art by zine_game_sprites.
zine_sources(zine_game_kit_sources
  graphics_start.cpp
  sprites.cpp
  clocks.cpp
  keyboard.cpp
  mouse.cpp
  widgets.cpp
  modal.cpp)

# zine_game_sprites(VAR ARTC OUT) converts the two sprite sets of game/art
# with the converter ARTC (a target or a path) into OUT and sets VAR to the
# sources made.
function(zine_game_sprites var artc out)
  get_filename_component(art ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../art ABSOLUTE)
  file(MAKE_DIRECTORY ${out})
  set(made)
  foreach(set ega cga)
    if(set STREQUAL "ega")
      set(bits 4)
      set(array kEgaSprites)
    else()
      set(bits 2)
      set(array kCgaSprites)
    endif()
    set(sources ${art}/${set}_tiles.art ${art}/${set}_backdrop.art)
    add_custom_command(OUTPUT ${out}/sprites_${set}.cpp
      COMMAND ${artc} ${out}/sprites_${set}.cpp ${array} ${bits} ${sources}
      DEPENDS ${artc} ${sources}
      COMMENT "Converting the ${set} sprite set")
    list(APPEND made ${out}/sprites_${set}.cpp)
  endforeach()
  set(${var} ${made} PARENT_SCOPE)
endfunction()
