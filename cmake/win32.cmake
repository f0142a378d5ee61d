# Tool chain of the 32-bit Windows build (the win32 preset): the deliverables of
# FrameMaker 9 to 2015 as 32-bit DLLs (cmake/windows.cmake).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(HB_MINGW_TRIPLET i686-w64-mingw32)
# time_t stays 64 bits wide, as in the 32-bit Windows programs that FrameMaker's
# 32-bit releases are (Visual C++'s default since 2005) and in the 32-bit Linux
# build: mingw-w64 makes it 32 bits in 32-bit code unless asked for Visual C++'s
# size, and a clock past 2038 would wrap.
set(CMAKE_C_FLAGS_INIT "-D__MINGW_USE_VC2005_COMPAT")
set(CMAKE_CXX_FLAGS_INIT "-D__MINGW_USE_VC2005_COMPAT")
include(${CMAKE_CURRENT_LIST_DIR}/windows.cmake)
