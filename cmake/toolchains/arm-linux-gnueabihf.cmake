# 32-bit ARM (armhf: ARMv7 with hardware floating point), as older phones and cheap tablets.
# NEON is not part of Debian's armhf baseline: the painting code asks the processor for it.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(SALON_CROSS_TRIPLE arm-linux-gnueabihf)
set(SALON_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
