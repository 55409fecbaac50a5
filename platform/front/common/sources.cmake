# zine_front_common, what the front ends share. PNG dumps (through libpng),
# the terminal's escape sequences and the speaker's square wave are the
# host's only; the web edition takes code page 437, the arrow and the
# gamepad's keys.
zine_sources(zine_front_common_sources cp437.cpp arrow.cpp gamepad.cpp)
zine_sources(zine_front_common_host_sources png.cpp escape_keys.cpp square_wave.cpp)
