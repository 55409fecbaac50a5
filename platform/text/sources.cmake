# zine_text, text video.
zine_sources(zine_text_sources video.cpp)
