# Writes the site's service worker (OUT, from IN): the list of every file of
# the site (LIST names them, one a line, from SITE) and a hash of all of
# them, which names its cache.
#   cmake -DSITE=... -DLIST=site-files.txt -DIN=sw.js.in -DOUT=sw.js -P service_worker.cmake
file(STRINGS ${LIST} files)
set(all "")
set(listed "'./'")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} h)
  string(APPEND all "${f} ${h}\n")
  string(APPEND listed ", '${f}'")
endforeach()
string(SHA256 hash "${all}")
string(SUBSTRING ${hash} 0 16 SITE_HASH)
set(SITE_FILES ${listed})
configure_file(${IN} ${OUT} @ONLY)
