# What the two Windows tool chains (win64.cmake, win32.cmake) share: Debian's
# mingw-w64 cross compilers of the win32 threading model, named by
# HB_MINGW_TRIPLET, with the compiler's own runtime linked statically (libgcc,
# libstdc++), so that a DLL or program needs nothing but Windows and the
# stand-in's DLL. The programs run under wine (cmake/WindowsBuild.cmake sets the
# emulator, with its prefix inside the build folder).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${HB_MINGW_TRIPLET}-gcc-win32)
set(CMAKE_CXX_COMPILER ${HB_MINGW_TRIPLET}-g++-win32)
set(CMAKE_RC_COMPILER ${HB_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${HB_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static runtime. The win32 model's libstdc++ stands on Windows' own threads
# and needs no thread library: the posix model's needs winpthread, whose thread
# code comes in as one piece with its cancellation and affinity calls
# (SuspendThread, SetThreadContext, SetProcessAffinityMask) and, linked whole,
# its own version resource. The code makes no thread of its own.
set(hb_static_runtime "-static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${hb_static_runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${hb_static_runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${hb_static_runtime}")
