# The game as a static site under build/web/site: page, script, WebAssembly, packed data,
# manifest with icons and a service worker for offline play. Included from src/app when the
# build is Emscripten's.
set(FACTILE_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set(web_dir "${CMAKE_SOURCE_DIR}/tools/web")

add_executable(factile_web web/web_main.cpp web/recording_backend.cpp app_options.cpp)
target_link_libraries(factile_web PRIVATE game)
set_target_properties(factile_web PROPERTIES OUTPUT_NAME factile SUFFIX ".js"
                                             RUNTIME_OUTPUT_DIRECTORY "${FACTILE_SITE_DIR}")
target_link_options(factile_web PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -lidbfs.js
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  "--pre-js=${web_dir}/pre.js"
  --closure=0)
set_property(TARGET factile_web APPEND PROPERTY LINK_DEPENDS "${web_dir}/pre.js")
# The site is built for size (make web uses MinSizeRel): the download is what a phone waits on
# first.
if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  target_link_options(factile_web PRIVATE -Os)
elseif(CMAKE_BUILD_TYPE STREQUAL "Release")
  target_link_options(factile_web PRIVATE -O3)
endif()

# The data package: the game's assets, the two fonts and the emoji pictures of the table.
set(data_stage "${CMAKE_BINARY_DIR}/data-stage")
set(noto /usr/share/fonts/truetype/noto)
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
add_custom_command(
  OUTPUT "${FACTILE_SITE_DIR}/factile.data" "${FACTILE_SITE_DIR}/factile-data.js"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${data_stage}"
  COMMAND node "${web_dir}/stage_data.js" "${CMAKE_SOURCE_DIR}" "${data_stage}"
          "${noto}/NotoSans-Regular.ttf" "${noto}/NotoSans-Bold.ttf"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${FACTILE_SITE_DIR}"
  COMMAND python3 /usr/share/emscripten/tools/file_packager.py "${FACTILE_SITE_DIR}/factile.data"
          --preload "${data_stage}@/game" "--js-output=${FACTILE_SITE_DIR}/factile-data.js"
  DEPENDS ${asset_files} "${web_dir}/stage_data.js" "${CMAKE_SOURCE_DIR}/package-lock.json"
  COMMENT "Packing the game's data for the browser"
  VERBATIM)

# The page and what goes with it; the service worker lists every file with its digest, so a
# new build replaces the cached copy.
set(shell_files index.html factile-page.js manifest.webmanifest remote-config.json sw.js)
foreach(file IN LISTS shell_files)
  list(APPEND shell_sources "${web_dir}/site/${file}")
endforeach()
add_custom_command(
  OUTPUT "${FACTILE_SITE_DIR}/sw.js" "${FACTILE_SITE_DIR}/icon-192.png"
  COMMAND node "${web_dir}/finish_site.js" "${web_dir}/site" "${FACTILE_SITE_DIR}"
  DEPENDS ${shell_sources} "${web_dir}/finish_site.js"
          "${FACTILE_SITE_DIR}/factile.data" "${FACTILE_SITE_DIR}/factile-data.js" factile_web
  COMMENT "Finishing the site: page, manifest, icons, service worker"
  VERBATIM)
add_custom_target(factile_site ALL DEPENDS "${FACTILE_SITE_DIR}/sw.js")
