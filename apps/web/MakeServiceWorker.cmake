# Writes SITE/sw.js from TEMPLATE: the cache lists every file of the site and
# is named after their hash, so each build's worker replaces the last one's.
set(files index.html index.js index.wasm index.data manifest.webmanifest
  icons/icon-192.png icons/icon-512.png icons/icon-maskable-512.png)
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
