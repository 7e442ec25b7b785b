# The browser page (included by app/CMakeLists.txt under Emscripten): the game as WebAssembly in
# sluice.html/.js/.wasm, the content and fonts packed into sluice.data, the page around it from web/.
set(web_dir "${CMAKE_SOURCE_DIR}/web")
target_sources(sluice_qa PRIVATE "${web_dir}/platform_web.cpp")
target_include_directories(sluice PRIVATE "${CMAKE_SOURCE_DIR}/app")
# The page and its files sit at the top of the build folder; scripts/build-web.sh puts what to publish in site/.
set_target_properties(sluice PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

# The fonts go in at the paths the renderer opens them from (engine/render/video.h), cut down to the
# characters the game's texts and its translations can use (tools/subset_web_fonts.py).
find_program(SLUICE_PYFTSUBSET pyftsubset REQUIRED)
set(web_font_sources /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(web_font_dir "${CMAKE_BINARY_DIR}/fonts")
set(web_fonts)
foreach(font ${web_font_sources})
  get_filename_component(font_name "${font}" NAME)
  list(APPEND web_fonts "${web_font_dir}/${font_name}")
endforeach()
file(GLOB_RECURSE web_texts CONFIGURE_DEPENDS "${SLUICE_CONTENT_DIR}/*.json" "${CMAKE_SOURCE_DIR}/src/*.cpp"
     "${CMAKE_SOURCE_DIR}/src/*.h" "${CMAKE_SOURCE_DIR}/app/*.cpp")
add_custom_command(
  OUTPUT ${web_fonts}
  COMMAND "${CMAKE_COMMAND}" -E env "PYFTSUBSET=${SLUICE_PYFTSUBSET}"
          "${CMAKE_SOURCE_DIR}/tools/subset_web_fonts.py" "${web_font_dir}" "${SLUICE_CONTENT_DIR}"
          "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/app" -- ${web_font_sources}
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/subset_web_fonts.py" ${web_font_sources} ${web_texts}
  COMMENT "Subsetting the web build's fonts" VERBATIM)
add_custom_target(sluice_web_fonts DEPENDS ${web_fonts})
add_dependencies(sluice sluice_web_fonts)
# The content goes in without the JSON files' whitespace (tools/pack_web_content.py).
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS "${SLUICE_CONTENT_DIR}/*")
set(web_content_dir "${CMAKE_BINARY_DIR}/web-content")
add_custom_command(
  OUTPUT "${web_content_dir}.stamp"
  COMMAND "${CMAKE_SOURCE_DIR}/tools/pack_web_content.py" "${SLUICE_CONTENT_DIR}" "${web_content_dir}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${web_content_dir}.stamp"
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/pack_web_content.py" ${web_content}
  COMMENT "Packing the web build's content" VERBATIM)
add_custom_target(sluice_web_content DEPENDS "${web_content_dir}.stamp")
add_dependencies(sluice sluice_web_content)
# SHELL: keeps each repeated --preload-file with its file (CMake would merge repeated options).
set(web_preload "SHELL:--preload-file ${web_content_dir}@/content")
foreach(font ${web_font_sources})
  get_filename_component(font_name "${font}" NAME)
  list(APPEND web_preload "SHELL:--preload-file ${web_font_dir}/${font_name}@${font}")
endforeach()

target_link_options(sluice PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  # Debian's HTML minifier crashes on the shell page.
  -sMINIFY_HTML=0
  "-sEXPORTED_FUNCTIONS=_main,_sluice_page_back,_sluice_page_safe_area,_sluice_page_hidden,_sluice_page_closed"
  -lidbfs.js
  --shell-file "${web_dir}/shell.html"
  --pre-js "${web_dir}/sluice-page.js"
  --js-library "${web_dir}/sluice-library.js"
  ${web_preload})

set_property(TARGET sluice APPEND PROPERTY LINK_DEPENDS
             "${web_dir}/shell.html" "${web_dir}/sluice-page.js" "${web_dir}/sluice-library.js" ${web_fonts}
             "${web_content_dir}.stamp")
