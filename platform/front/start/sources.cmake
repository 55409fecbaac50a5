# The start of every program. The native table of front ends (start.cpp and
# one file a screen) is built in platform/front/CMakeLists.txt; the web
# edition's start, the page for every screen, is this one.
zine_sources(zine_front_start_page_sources start_page.cpp run_end.cpp)
# The end of a run, which both starts share.
zine_sources(zine_front_start_end_sources run_end.cpp)
