# The game core and the pyrocat program. It needs the kit and the scores
# libraries; until they are in the tree nothing here is built.
if(TARGET zine_game_kit AND TARGET zine_game_scores)
  add_library(zine_game_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/board.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pieces.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_loop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/boxes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/status_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/title.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_draw.cpp
    ${CMAKE_CURRENT_LIST_DIR}/start_up.cpp
    ${CMAKE_CURRENT_LIST_DIR}/run.cpp)
  target_include_directories(zine_game_core PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(zine_game_core PUBLIC zine_game_scores zine_game_kit zine_graph zine_pc)

  add_executable(pyrocat ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
  target_link_libraries(pyrocat PRIVATE zine_game_core zine_front_headless)
  if(TARGET zine_front_sdl_game)
    target_link_libraries(pyrocat PRIVATE zine_front_sdl_game)
    target_compile_definitions(pyrocat PRIVATE PYROCAT_HAVE_SDL)
  endif()

  zine_test(core_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/core_fixture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/core_rules_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/core_pieces_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/core_timing_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/core_screen_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/core_start_test.cpp
    LIBS zine_game_core zine_front_headless)
  zine_test(core_scenario_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/core_scenario_test.cpp
    LIBS zine_game_core zine_front_headless)
  zine_test(core_process_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/core_process_test.cpp
    LIBS zine_pc zine_front_common)
  add_dependencies(core_process_tests pyrocat)
  if(TARGET zineshell)
    add_dependencies(core_process_tests zineshell)
  endif()

  zine_fuzz(core_fuzz_switches
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/core_fuzz_switches.cpp
    LIBS zine_game_core)

  zine_bench(core_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/core_bench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/core_fixture.cpp
    LIBS zine_game_core)
endif()
