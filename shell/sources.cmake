# zine_shell, the menu-shell link of the programs.
zine_sources(zine_shell_sources shell_link.cpp)
