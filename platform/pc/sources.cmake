# zine_pc, the virtual PC. Program execution is the host's here
# (exec_host.cpp) and the page's in the web edition
# (platform/front/web/exec_page.cpp); so is the menu shell's terminal
# (menu_keys.cpp).
zine_sources(zine_pc_sources
  machine.cpp front_end.cpp keyboard.cpp clock.cpp speaker.cpp mouse.cpp printer.cpp dos.cpp dos_names.cpp dosfile.cpp
  host_file.cpp program_folder.cpp keys.cpp image.cpp shell_record.cpp adapter.cpp settings.cpp
  stdout_pipe.cpp program_name.cpp)
zine_sources(zine_pc_host_sources exec_host.cpp menu_keys.cpp)
