# The web build (emscripten), included by CMakeLists.txt when the toolchain is emscripten's.
# scripts/web configures it with -DSWARMTAIL_WEB_DEPS=<prefix of the libraries built by
# cmake/web/build_deps.sh>. It makes the targets the desktop build finds on the system, and
# swarmtail_web_page() links the game into the page's files (build/web by scripts/web).
set(SWARMTAIL_WEB_DEPS "" CACHE PATH "the web libraries' prefix (cmake/web/build_deps.sh)")
if(NOT EXISTS "${SWARMTAIL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "SWARMTAIL_WEB_DEPS does not hold the web libraries; run scripts/web")
endif()
set(SWARMTAIL_TESTS OFF CACHE BOOL "" FORCE)
set(SWARMTAIL_BENCH OFF CACHE BOOL "" FORCE)
set(SWARMTAIL_SANITIZE OFF CACHE BOOL "" FORCE)

# nlohmann-json is headers only: the system's copy of them, alone, on the include path
set(WEB_JSON_INCLUDE ${CMAKE_BINARY_DIR}/web_include)
file(COPY /usr/include/nlohmann DESTINATION ${WEB_JSON_INCLUDE})

set(D ${SWARMTAIL_WEB_DEPS})
# the libraries' headers are searched as -I, ahead of the sysroot's own old SDL headers
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)
function(web_lib name)
  cmake_parse_arguments(W "" "" "INCLUDE;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(W_INCLUDE)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${W_INCLUDE})
  endif()
  if(W_LIBS)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${W_LIBS})
  endif()
endfunction()
# SDL2's own headers come before the old ones emscripten's sysroot keeps under include/SDL
web_lib(SDL2::SDL2 INCLUDE ${D}/include/SDL2 ${D}/include LIBS ${D}/lib/libSDL2.a)
web_lib(PkgConfig::SDLX INCLUDE ${D}/include/SDL2
        LIBS ${D}/lib/libSDL2_ttf.a ${D}/lib/libfreetype.a ${D}/lib/libSDL2_image.a ${D}/lib/libSDL2_mixer.a ${D}/lib/libSDL2.a)
web_lib(PkgConfig::HTTPLIB)
web_lib(PkgConfig::CURL)
web_lib(PkgConfig::MHD)
web_lib(box2d::box2d INCLUDE ${D}/include LIBS ${D}/lib/libbox2d.a)
web_lib(SQLite::SQLite3 INCLUDE ${D}/include LIBS ${D}/lib/libsqlite3.a)
web_lib(nlohmann_json::nlohmann_json INCLUDE ${WEB_JSON_INCLUDE})
web_lib(Threads::Threads)

# every file: C++ exceptions (the game catches them), and the standard library's missing
# floating-point to_chars / from_chars from the engine
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine "SHELL:-include ${CMAKE_SOURCE_DIR}/engine/detail/std_charconv.h")
add_link_options(-fexceptions)

find_program(PYFTSUBSET pyftsubset REQUIRED)
set(WEB_FONT_SOURCE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "the CJK font the page subsets")

# The page: swarmtail.js, swarmtail.wasm and swarmtail.data (the data folder and the font,
# compressed) with index.html, in SWARMTAIL_WEB_OUT.
function(swarmtail_web_page target)
  set(out ${SWARMTAIL_WEB_OUT})
  if(NOT out)
    set(out ${CMAKE_BINARY_DIR}/page)
  endif()
  # the font holds only the glyphs of the game's texts (the sources and the data folder)
  set(font ${CMAKE_BINARY_DIR}/font/wqy-microhei.ttc)
  file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h
       ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/data/*)
  add_custom_command(OUTPUT ${font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
    COMMAND python3 ${CMAKE_SOURCE_DIR}/cmake/web/font_text.py ${CMAKE_BINARY_DIR}/font/text.txt
            ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/engine ${CMAKE_SOURCE_DIR}/data
    COMMAND ${PYFTSUBSET} ${WEB_FONT_SOURCE} --font-number=0 --text-file=${CMAKE_BINARY_DIR}/font/text.txt
            --no-hinting --output-file=${font}
    DEPENDS ${text_sources} ${CMAKE_SOURCE_DIR}/cmake/web/font_text.py
    COMMENT "Subsetting the font to the game's texts")
  add_custom_target(web_font DEPENDS ${font})
  add_dependencies(${target} web_font)
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${font} ${CMAKE_SOURCE_DIR}/web/pre.js ${data_files})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${out} SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1 -sLZ4=1 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    "SHELL:-s EXPORTED_FUNCTIONS=['_main','_swarmtail_report','_swarmtail_text']"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
    # what SDL2's own JavaScript calls (it resumes the page's sound at the first touch, click or key)
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/js_library_funcs.json
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${font}@/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
  # the page itself, copied whenever it changes (a link step alone would miss an edit of it)
  add_custom_command(OUTPUT ${out}/index.html
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${out}/index.html
    DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html
    COMMENT "Copying the page's index.html")
  add_custom_target(web_index ALL DEPENDS ${out}/index.html)
endfunction()
