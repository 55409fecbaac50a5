# zine_game_core, the game itself over the scores and the kit.
zine_sources(zine_game_core_sources
  board.cpp
  pieces.cpp
  settle.cpp
  game_loop.cpp
  boxes.cpp
  status_panel.cpp
  title.cpp
  core_draw.cpp
  start_up.cpp
  run.cpp)
