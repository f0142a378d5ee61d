# One deliverable per FrameMaker release. The settings file hosts/<release>.cmake
# gives the release's values; they reach the code as compile definitions, so the
# same sources build every deliverable. Each release gets its own static
# libraries (hb::common_<release>, hb::plugin_<release>) for tests to link, and
# the shared library HB_BrambleKit_<release> that FrameMaker (or bramble-host)
# loads, exporting only F_ApiClientInit.

# Sources of each plug-in layer, collected by the folders' CMakeLists.
define_property(GLOBAL PROPERTY HB_COMMON_SOURCES BRIEF_DOCS "Common library sources" FULL_DOCS "x")
define_property(GLOBAL PROPERTY HB_XPATH_SOURCES BRIEF_DOCS "XPath engine sources" FULL_DOCS "x")
define_property(GLOBAL PROPERTY HB_PLUGIN_SOURCES BRIEF_DOCS "Plug-in sources" FULL_DOCS "x")

function(hb_add_sources layer)
  foreach(src IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY HB_${layer}_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${src})
  endforeach()
endfunction()

# The static libraries of one release: hb::common_<release> and hb::plugin_<release>.
function(hb_add_release_libs release)
  include(${PROJECT_SOURCE_DIR}/hosts/${release}.cmake)
  set(defs
    HB_RELEASE_NAME="${release}"
    HB_BUILD_HOST_VERSION=${HB_BUILD_HOST_VERSION}
    HB_VERSION_MAJOR_TEXT="${HB_VERSION_MAJOR}"
    HB_VERSION_MINOR_TEXT="${HB_VERSION_MINOR}"
    HB_WORD_SIZE=${HB_WORD_SIZE})
  set(includes ${PROJECT_SOURCE_DIR}/Common ${PROJECT_SOURCE_DIR}/xpath ${PROJECT_SOURCE_DIR}/plugin)

  get_property(common_sources GLOBAL PROPERTY HB_COMMON_SOURCES)
  get_property(xpath_sources GLOBAL PROPERTY HB_XPATH_SOURCES)
  get_property(plugin_sources GLOBAL PROPERTY HB_PLUGIN_SOURCES)

  # Plug-in code sees the public FDK API only (hb::fdk), never the host model.
  add_library(hb_common_${release} STATIC ${common_sources})
  add_library(hb_plugin_${release} STATIC ${xpath_sources} ${plugin_sources})
  foreach(lib hb_common_${release} hb_plugin_${release})
    target_compile_definitions(${lib} PUBLIC ${defs})
    target_include_directories(${lib} PUBLIC ${includes})
    set_target_properties(${lib} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endforeach()
  target_link_libraries(hb_common_${release} PUBLIC hb::fdk)
  target_link_libraries(hb_plugin_${release} PUBLIC hb_common_${release})
  add_library(hb::common_${release} ALIAS hb_common_${release})
  add_library(hb::plugin_${release} ALIAS hb_plugin_${release})
endfunction()

# A release's libraries and its deliverable.
function(hb_add_deliverable release)
  hb_add_release_libs(${release})
  include(${PROJECT_SOURCE_DIR}/hosts/${release}.cmake)
  add_library(${HB_DELIVERABLE} SHARED ${PROJECT_SOURCE_DIR}/fdk/client/client_init.cpp)
  target_compile_definitions(${HB_DELIVERABLE} PRIVATE FDK_CLIENT_RELEASE=${HB_BUILD_HOST_VERSION})
  target_link_libraries(${HB_DELIVERABLE} PRIVATE hb_plugin_${release})
  target_link_options(${HB_DELIVERABLE} PRIVATE -Wl,--no-undefined -Wl,-Bsymbolic)
  set_target_properties(${HB_DELIVERABLE} PROPERTIES
    PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/deliverables)
  set_property(GLOBAL APPEND PROPERTY HB_DELIVERABLES ${HB_DELIVERABLE})
endfunction()
