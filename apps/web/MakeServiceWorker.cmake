# Writes SITE/sw.js from TEMPLATE: the cache lists every file of the site and
# is named after their hash, so each build's worker replaces the last one's.
# What the page fetches (the gzipped game, not the plain files a browser
# without gzip support takes); the large icons only serve an install and are
# not worth a first visit's bytes.
set(files index.html loader.js index.js.gz index.wasm.gz index.data.gz manifest.webmanifest icons/icon-192.png)
set(joined "")
set(list "'./'")
foreach(f ${files})
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "${SITE}/${f} is missing")
  endif()
  file(SHA256 ${SITE}/${f} hash)
  string(APPEND joined "${f}:${hash};")
  string(APPEND list ", '${f}'")
endforeach()
string(SHA256 version "${joined}")
string(SUBSTRING ${version} 0 16 CACHE_VERSION)
set(CACHE_FILES ${list})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
