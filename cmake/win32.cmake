# Tool chain of the 32-bit Windows build (the win32 preset): the deliverables of
# FrameMaker 9 to 2015 as 32-bit DLLs (cmake/windows.cmake).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(HB_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/windows.cmake)
