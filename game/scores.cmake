# High scores, the graphical text viewer and printing, over the kit.
set(ZINE_SCORES_DIR ${CMAKE_CURRENT_LIST_DIR})

add_library(zine_game_scores STATIC
  ${ZINE_SCORES_DIR}/high_scores.cpp
  ${ZINE_SCORES_DIR}/text_reader.cpp
  ${ZINE_SCORES_DIR}/name_entry.cpp
  ${ZINE_SCORES_DIR}/top_ten.cpp
  ${ZINE_SCORES_DIR}/text_viewer.cpp
  ${ZINE_SCORES_DIR}/print_text.cpp
  ${ZINE_SCORES_DIR}/scores_ui.cpp)
target_include_directories(zine_game_scores PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zine_game_scores PUBLIC zine_pc)
if(TARGET zine_game_kit)
  target_link_libraries(zine_game_scores PUBLIC zine_game_kit)
endif()

# The help and about texts lie beside the program.
foreach(text PYROCAT.HLP PYROCAT.WAR)
  configure_file(${ZINE_SCORES_DIR}/data/${text} ${CMAKE_BINARY_DIR}/bin/${text} COPYONLY)
endforeach()

set(ZINE_SCORES_TESTS "")
foreach(t scores_file_test scores_dialogs_test scores_viewer_test scores_print_test scores_fixture)
  if(EXISTS ${ZINE_SCORES_DIR}/tests/${t}.cpp)
    list(APPEND ZINE_SCORES_TESTS ${ZINE_SCORES_DIR}/tests/${t}.cpp)
  endif()
endforeach()
if(ZINE_SCORES_TESTS AND TARGET zine_game_kit)
  zine_test(scores_tests SOURCES ${ZINE_SCORES_TESTS} LIBS zine_game_scores zine_front_headless)
endif()
if(EXISTS ${ZINE_SCORES_DIR}/tests/scores_scenario_test.cpp)
  zine_test(scores_scenario_tests SOURCES ${ZINE_SCORES_DIR}/tests/scores_scenario_test.cpp LIBS zine_pc)
  if(TARGET pyrocat)
    add_dependencies(scores_scenario_tests pyrocat)
  endif()
endif()

foreach(f scores_fuzz_hgh scores_fuzz_text)
  if(EXISTS ${ZINE_SCORES_DIR}/tests/${f}.cpp)
    zine_fuzz(${f} SOURCES ${ZINE_SCORES_DIR}/tests/${f}.cpp LIBS zine_game_scores)
  endif()
endforeach()

if(EXISTS ${ZINE_SCORES_DIR}/tests/scores_bench.cpp)
  zine_bench(scores_bench SOURCES ${ZINE_SCORES_DIR}/tests/scores_bench.cpp LIBS zine_game_scores)
  if(TARGET scores_bench)
    target_compile_definitions(scores_bench PRIVATE SCORES_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  endif()
endif()
