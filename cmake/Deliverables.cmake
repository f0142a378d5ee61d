# One deliverable per FrameMaker release. The settings file hosts/<release>.cmake
# gives the release's values; they reach the code as compile definitions, so the
# same sources build every deliverable. Each plug-in layer gets one static
# library per release (hb::common_<release>, hb::xpath_<release>,
# hb::plugin_<release>) for the deliverable and the tests to link, and the shared
# library HB_BrambleKit_<release> that FrameMaker (or bramble-host) loads,
# exporting only F_ApiClientInit.
#
# HB_LIBRARY_RELEASES must name every release whose libraries are built before the
# layers' folders are added.

# Gather the sources and include folders of a library grouped by area: every
# .cpp of each folder named (relative to the calling folder) goes into
# <sources_var>, and each folder into <include_dirs_var>, so a header is found
# by its name alone.
function(hb_area_folders sources_var include_dirs_var)
  set(sources "")
  set(include_dirs "")
  foreach(folder IN LISTS ARGN)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
    file(REAL_PATH ${folder} dir BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND include_dirs ${dir})
  endforeach()
  set(${sources_var} ${sources} PARENT_SCOPE)
  set(${include_dirs_var} ${include_dirs} PARENT_SCOPE)
endfunction()

# Add one layer's static library for every release in HB_LIBRARY_RELEASES:
# hb_<layer>_<release>, aliased hb::<layer>_<release>. A layer's folder calls it.
#   SOURCES       the layer's sources
#   INCLUDE_DIRS  the folders it exposes: only its own, so that the layers above
#                 see it and the layers below do not
#   ROOMS         the layer's rooms, bottom to top, each a folder of the calling
#                 folder, written "room" or "room:lower,lower" with the rooms
#                 below it whose headers it may include; a room names only rooms
#                 listed before it. Each room is built per release as its own
#                 object library, hb_<layer>_<room>_<release>, whose include path
#                 holds its own folder and those of the rooms it names (and the
#                 layers below), so that an include upward or sideways does not
#                 compile; the layer's library is made of the rooms' objects and
#                 exposes every room's folder.
#   BELOW         the layer it sits on ("common", "xpath"); none means the public
#                 FDK API alone (hb::fdk), never the host model
function(hb_add_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "BELOW" "SOURCES;INCLUDE_DIRS;ROOMS")
  set(rooms "")
  foreach(entry IN LISTS arg_ROOMS)
    string(REGEX REPLACE "[:,]" ";" lower "${entry}")
    list(POP_FRONT lower room)
    hb_area_folders(room_sources_${room} room_dir_${room} ${room})
    set(room_dirs_${room} ${room_dir_${room}})
    foreach(other IN LISTS lower)
      if(NOT other IN_LIST rooms)
        message(FATAL_ERROR "The ${layer} room ${room} names ${other}, which is not a room listed before it")
      endif()
      list(APPEND room_dirs_${room} ${room_dir_${other}})
    endforeach()
    list(APPEND rooms ${room})
    list(APPEND arg_INCLUDE_DIRS ${room_dir_${room}})
  endforeach()
  foreach(release IN LISTS HB_LIBRARY_RELEASES)
    include(${PROJECT_SOURCE_DIR}/hosts/${release}.cmake)
    set(definitions
      HB_RELEASE_NAME="${release}"
      HB_BUILD_HOST_VERSION=${HB_BUILD_HOST_VERSION}
      HB_VERSION_MAJOR_TEXT="${HB_VERSION_MAJOR}"
      HB_VERSION_MINOR_TEXT="${HB_VERSION_MINOR}"
      HB_WORD_SIZE=${HB_WORD_SIZE})
    if(arg_BELOW)
      set(below hb_${arg_BELOW}_${release})
    else()
      set(below hb::fdk)
    endif()
    set(objects "")
    foreach(room IN LISTS rooms)
      set(part hb_${layer}_${room}_${release})
      add_library(${part} OBJECT ${room_sources_${room}})
      target_compile_definitions(${part} PUBLIC ${definitions})
      target_include_directories(${part} PUBLIC ${room_dirs_${room}})
      target_link_libraries(${part} PUBLIC ${below})
      set_target_properties(${part} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
      list(APPEND objects $<TARGET_OBJECTS:${part}>)
    endforeach()
    set(lib hb_${layer}_${release})
    add_library(${lib} STATIC ${arg_SOURCES} ${objects})
    target_compile_definitions(${lib} PUBLIC ${definitions})
    target_include_directories(${lib} PUBLIC ${arg_INCLUDE_DIRS})
    target_link_libraries(${lib} PUBLIC ${below})
    set_target_properties(${lib} PROPERTIES LINKER_LANGUAGE CXX
      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    add_library(hb::${layer}_${release} ALIAS ${lib})
  endforeach()
endfunction()

# Add a release's deliverable, linked from its plug-in library (which brings the
# layers below it) and the client library.
function(hb_add_deliverable release)
  include(${PROJECT_SOURCE_DIR}/hosts/${release}.cmake)
  # A deliverable of the wrong word size would load in no FrameMaker of its release.
  math(EXPR bits "${CMAKE_SIZEOF_VOID_P} * 8")
  if(NOT HB_WORD_SIZE EQUAL bits)
    message(FATAL_ERROR "${HB_DELIVERABLE} is a ${HB_WORD_SIZE}-bit deliverable, but this build makes "
      "${bits}-bit code: build the 32-bit deliverables with the m32 preset, the 64-bit ones with the default preset")
  endif()
  add_library(${HB_DELIVERABLE} SHARED ${PROJECT_SOURCE_DIR}/fdk/client/client_init.cpp)
  target_compile_definitions(${HB_DELIVERABLE} PRIVATE FDK_CLIENT_RELEASE=${HB_BUILD_HOST_VERSION})
  target_link_libraries(${HB_DELIVERABLE} PRIVATE hb_plugin_${release})
  # A DLL exports what it marks: F_ApiClientInit alone (FDK_CLIENT_EXPORT), and
  # every symbol is resolved at link time there.
  if(NOT WIN32)
    target_link_options(${HB_DELIVERABLE} PRIVATE -Wl,-Bsymbolic
      -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/deliverable.map)
    # Every symbol resolved at link time, except in clang's sanitizer builds: there
    # the sanitizer and fuzzer runtimes live in the program that loads the library.
    if(NOT (HB_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
      target_link_options(${HB_DELIVERABLE} PRIVATE -Wl,--no-undefined)
    endif()
    set_property(TARGET ${HB_DELIVERABLE} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/deliverable.map)
  endif()
  set_target_properties(${HB_DELIVERABLE} PROPERTIES
    PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/deliverables
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/deliverables)
  if(WIN32)
    # Its own version resource: the product, its version and the release it is for.
    configure_file(${PROJECT_SOURCE_DIR}/cmake/deliverable.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${HB_DELIVERABLE}.rc @ONLY)
    target_sources(${HB_DELIVERABLE} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${HB_DELIVERABLE}.rc)
    # Shipped without its debug information and its symbol table (every internal
    # function by name), which stay beside it in <name>.dll.debug, named in the
    # DLL's .gnu_debuglink for debuggers to find.
    add_custom_command(TARGET ${HB_DELIVERABLE} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${HB_DELIVERABLE}> $<TARGET_FILE:${HB_DELIVERABLE}>.debug
      COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE:${HB_DELIVERABLE}>.debug
        $<TARGET_FILE:${HB_DELIVERABLE}>
      VERBATIM)
  endif()
  set_property(GLOBAL APPEND PROPERTY HB_DELIVERABLES ${HB_DELIVERABLE})
endfunction()
