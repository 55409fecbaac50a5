# zine_front_common, what the front ends share. PNG dumps (through libpng)
# are the host's only; the web edition takes code page 437 alone.
zine_sources(zine_front_common_sources cp437.cpp)
zine_sources(zine_front_common_host_sources png.cpp)
