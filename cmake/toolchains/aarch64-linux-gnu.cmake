# 64-bit ARM (arm64), as most phones and tablets: cmake -DCMAKE_TOOLCHAIN_FILE=this-file.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SALON_CROSS_TRIPLE aarch64-linux-gnu)
set(SALON_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
