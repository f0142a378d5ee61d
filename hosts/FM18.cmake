# Build settings of the deliverable for FrameMaker release FM18.
set(HB_DELIVERABLE HB_BrambleKit_FM18)
set(HB_BUILD_HOST_VERSION 18)  # the host's major version the deliverable is built for
set(HB_VERSION_MAJOR 2)
set(HB_VERSION_MINOR 44)
set(HB_WORD_SIZE 64)
