# Tool chain of the 64-bit Windows build (the win64 preset): the deliverables of
# FrameMaker 2019 on as 64-bit DLLs (cmake/windows.cmake).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HB_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/windows.cmake)
