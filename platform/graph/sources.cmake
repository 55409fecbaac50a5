# zine_graph, the raster graphics library and its stroked font.
zine_sources(zine_graph_sources graph.cpp images.cpp font.cpp font_glyphs.cpp)
