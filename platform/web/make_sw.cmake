# Writes the service worker (sw.js) of the browser build: sw.js.in with the build named by the
# digest of the four files it keeps, so that each new build is a new worker and a new cache.
#   cmake -DDIR=BUILD_DIR -DTEMPLATE=sw.js.in -P make_sw.cmake
set(parts "")
foreach(f index.html index.js index.wasm index.data)
  file(SHA256 ${DIR}/${f} digest)
  string(APPEND parts ${digest})
endforeach()
string(SHA256 build "${parts}")
string(SUBSTRING ${build} 0 16 KORANDEL_BUILD)
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
