# Build settings of the deliverable for FrameMaker release FM2019.
set(HB_DELIVERABLE HB_BrambleKit_FM2019)
set(HB_BUILD_HOST_VERSION 15)  # the host's major version the deliverable is built for
set(HB_VERSION_MAJOR 2)
set(HB_VERSION_MINOR 43)
set(HB_WORD_SIZE 64)
