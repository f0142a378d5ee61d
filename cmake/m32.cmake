# Tool chain of the 32-bit deliverables: this x86-64 Debian machine's gcc with
# -m32 (g++-multilib), finding the libraries and CMake packages of Debian's i386
# packages (scripts/setup.sh installs both).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
# time_t and file offsets stay 64 bits wide, as in the 32-bit Windows programs
# that FrameMaker's 32-bit releases are: a clock past 2038 or a file past 2 GiB
# is read as it is, not wrapped.
set(CMAKE_C_FLAGS_INIT "-m32 -D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-m32 -D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

# The 32-bit programs (the tests, bramble-host) run as they are where the kernel
# runs 32-bit programs, and under qemu-user's i386 emulator where it does not
# (these machines' kernels do not). The i386 dynamic loader tells which.
execute_process(COMMAND /lib/ld-linux.so.2 --version RESULT_VARIABLE hb_native_i386 OUTPUT_QUIET ERROR_QUIET)
if(NOT hb_native_i386 EQUAL 0)
  find_program(HB_I386_EMULATOR qemu-i386 REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HB_I386_EMULATOR})
endif()
