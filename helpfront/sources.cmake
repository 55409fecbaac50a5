# zine_helpfront, the help front-end's logic (main.cpp and web/main.cpp
# are the programs').
zine_sources(zine_helpfront_sources
  build_constants.cpp runtime.cpp direct_video.cpp screen_kit.cpp help_reader.cpp
  help_viewer.cpp help_print.cpp error_report.cpp help_main.cpp)
