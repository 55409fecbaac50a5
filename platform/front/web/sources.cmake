# The web front end. zine_front_page (keys, page text) and
# zine_front_page_face (the dialog face) hold its rules and are built on the
# host too, for their tests; zine_front_web is the rest, built only with
# emscripten (site/CMakeLists.txt): the page's screens, the program start
# and program execution by the page.
zine_sources(zine_front_page_sources page_keys.cpp page_text.cpp)
zine_sources(zine_front_page_face_sources atlas_face.cpp)
zine_sources(zine_front_web_sources page_front.cpp page_program.cpp desktop_page.cpp exec_page.cpp)
