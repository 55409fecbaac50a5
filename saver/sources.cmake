# zine_saver, the saver's own sources in Windows API terms only, and the
# resource script with the files it names. main.cpp (the host's start),
# web/main.cpp and win32/ belong to the three builds of the program.
zine_sources(zine_saver_sources about_box.cpp config_dialog.cpp pattern.cpp saver_window.cpp settings.cpp)
set(zine_saver_resource_files whirl.rc resource.h whirl.ico)
# zine_saver_list: whirl --xscreensaver-add, host files only.
zine_sources(zine_saver_list_sources desktop_list.cpp)
