# zine_memreport, lens's report, and zine_imagegen, the machines it
# reports on (imagegen/imagegen_main.cpp is lens-imagegen's main).
zine_sources(zine_memreport_sources report_frame.cpp text.cpp memory_map.cpp memory_status.cpp ems.cpp xms.cpp)
zine_sources(zine_imagegen_sources imagegen/machine_builder.cpp imagegen/machines.cpp)
