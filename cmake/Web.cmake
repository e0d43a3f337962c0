# The browser build (emscripten): SDL2 and Bullet as tools/web_deps.sh built them, the JSON and
# stb headers from their own folder, WebGL 2 for GL ES 3.0, exceptions on, no threads.
set(BT_WEB_PREFIX "$ENV{HOME}/.cache/balloon_toss/web/prefix" CACHE PATH "Where tools/web_deps.sh installed the browser build's libraries")
if(NOT EXISTS "${BT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${BT_WEB_PREFIX}: run tools/web_deps.sh (tools/web.sh does)")
endif()

# Without -fexceptions emscripten turns every throw into an abort; the game reports bad data and
# failed handlers through exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

add_library(bt_web_deps INTERFACE)
target_include_directories(bt_web_deps SYSTEM INTERFACE
  ${BT_WEB_PREFIX}/include ${BT_WEB_PREFIX}/include/SDL2 ${BT_WEB_PREFIX}/include/bullet)
target_link_libraries(bt_web_deps INTERFACE
  ${BT_WEB_PREFIX}/lib/libSDL2.a
  ${BT_WEB_PREFIX}/lib/libBulletDynamics.a ${BT_WEB_PREFIX}/lib/libBulletCollision.a
  ${BT_WEB_PREFIX}/lib/libLinearMath.a)
# SDL's sound calls two of emscripten's JavaScript helpers that a link leaves out unless asked.
target_link_options(bt_web_deps INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_audio_helpers.json)

# nlohmann-json as the native build names it.
add_library(nlohmann_json::nlohmann_json ALIAS bt_web_deps)

set(BT_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH "The font packed into the page")
