# zine_game_scores, high scores, the text viewer and printing.
zine_sources(zine_game_scores_sources
  high_scores.cpp
  text_reader.cpp
  name_entry.cpp
  top_ten.cpp
  text_viewer.cpp
  print_text.cpp
  scores_ui.cpp)
