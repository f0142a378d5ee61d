# The Windows builds (the win64 and win32 presets, cmake/windows.cmake): the
# libraries they link, built from Debian's sources with the same compilers, and
# wine as the emulator that runs their programs, with a prefix (wine's Windows
# installation) of its own inside the build folder.

# pugixml from Debian's source package (scripts/setup.sh --windows unpacks it
# into build/deps/pugixml), GoogleTest from the googletest package's sources;
# both as static libraries, with their own warning flags (this file is included
# before the project's).
set(HB_PUGIXML_SOURCE_DIR ${PROJECT_SOURCE_DIR}/build/deps/pugixml CACHE PATH "pugixml's unpacked Debian sources")
set(HB_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest package)")
if(NOT EXISTS ${HB_PUGIXML_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "pugixml's sources are not in ${HB_PUGIXML_SOURCE_DIR}: scripts/setup.sh --windows unpacks them")
endif()
set(BUILD_SHARED_LIBS OFF)
# pugixml's option() for it then takes this value, as it does with newer CMake,
# instead of clearing it with a developer warning.
set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
set(PUGIXML_BUILD_TESTS OFF CACHE BOOL "" FORCE)
add_subdirectory(${HB_PUGIXML_SOURCE_DIR} ${PROJECT_BINARY_DIR}/deps/pugixml EXCLUDE_FROM_ALL SYSTEM)

# Every program and the stand-in's DLL in one folder, where Windows' loader
# finds the DLL beside the programs that import it (there is no run path). The
# deliverables go to deliverables/ (cmake/Deliverables.cmake).
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Whether this machine runs the build's programs: Debian's wine runs 64-bit
# Windows programs with its 64-bit loader (wine64) and 32-bit ones with its
# 32-bit loader, a 32-bit Linux program, which a kernel without 32-bit support
# does not start (these build machines' kernels do not).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  find_program(HB_WINE_LOADER NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(HB_WINE_LOADER NAMES wine64)
else()
  find_program(HB_WINE_LOADER NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
endif()
set(HB_WINDOWS_RUNS OFF)
if(HB_WINE_LOADER)
  execute_process(COMMAND ${HB_WINE_LOADER} --version RESULT_VARIABLE hb_wine_runs OUTPUT_QUIET ERROR_QUIET)
  if(hb_wine_runs EQUAL 0)
    set(HB_WINDOWS_RUNS ON)
  endif()
endif()
if(HB_WINDOWS_RUNS)
  # The prefix is made once, when the build folder is configured, so that no two
  # tests make it at once. Without a display and without the .NET and HTML
  # runtimes wine would offer to fetch.
  set(HB_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine)
  math(EXPR hb_bits "${CMAKE_SIZEOF_VOID_P} * 8")
  set(hb_wine_env WINEPREFIX=${HB_WINE_PREFIX} WINEARCH=win${hb_bits} WINEDEBUG=-all
    "WINEDLLOVERRIDES=mscoree,mshtml=" DISPLAY=)
  if(NOT EXISTS ${HB_WINE_PREFIX}/system.reg)
    message(STATUS "Making wine's prefix ${HB_WINE_PREFIX}")
    # Its output goes to a file, not a pipe: the programs wineboot leaves running
    # (explorer.exe, winedevice.exe) hold a pipe open after it has ended, for as
    # long as wine's server lives, which is half an hour and more under qemu.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${hb_wine_env} ${HB_WINE_LOADER} wineboot --init
      RESULT_VARIABLE hb_wineboot OUTPUT_FILE ${PROJECT_BINARY_DIR}/wineboot.log ERROR_FILE ${PROJECT_BINARY_DIR}/wineboot.log)
    # wineboot returns while the prefix's set-up goes on in the programs it
    # started (under qemu a quarter of an hour more); the configure waits until
    # they have ended and wine's server with them, so that it does not take the
    # processor from what runs next.
    find_program(HB_WINESERVER NAMES wineserver PATHS /usr/lib/wine)
    if(HB_WINESERVER)
      message(STATUS "Waiting for wine's start in ${HB_WINE_PREFIX} to end")
      execute_process(COMMAND ${CMAKE_COMMAND} -E env ${hb_wine_env} ${HB_WINESERVER} -w
        OUTPUT_FILE ${PROJECT_BINARY_DIR}/wineserver.log ERROR_FILE ${PROJECT_BINARY_DIR}/wineserver.log)
    endif()
  endif()
  # Through cmake/wine-emulator.sh, which starts once more a program wine failed
  # to start.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/wine-emulator.sh ${CMAKE_COMMAND} -E env ${hb_wine_env}
    ${HB_WINE_LOADER})
else()
  message(STATUS "The ${CMAKE_SYSTEM_PROCESSOR} Windows programs do not run on this machine (no wine, or a kernel "
    "without 32-bit programs): the build makes them and checks the DLLs' exports and imports only")
endif()

# GoogleTest for the test programs, which are built where they run.
if(HB_BUILD_TESTS AND HB_WINDOWS_RUNS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${HB_GOOGLETEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/deps/googletest EXCLUDE_FROM_ALL SYSTEM)
  # The win32 threading model's libstdc++ has no std::mutex, which GoogleTest's
  # Notification uses: it takes the project's own instead (tests/gtest_notification.h).
  target_compile_definitions(gtest PUBLIC GTEST_HAS_NOTIFICATION_=1)
  # A program whose precompiled header begins with that header (property
  # HB_NOTIFICATION_IN_PCH) is not given it again on the command line: gcc uses a
  # precompiled header only when nothing comes before it.
  set(hb_notification ${PROJECT_SOURCE_DIR}/tests/gtest_notification.h)
  target_compile_options(gtest PRIVATE "SHELL:-include ${hb_notification}"
    INTERFACE "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:HB_NOTIFICATION_IN_PCH>>>:-include${hb_notification}>")
endif()
