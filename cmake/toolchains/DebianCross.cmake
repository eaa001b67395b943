# What both ARM toolchain files share: Debian's cross compilers (crossbuild-essential-*), the
# multiarch libraries of the target (libsdl2-dev:arm64 and the rest, in /usr/lib/TRIPLE), their
# pkg-config wrapper, and qemu-user to run the programs it builds (ctest and the scenario tests
# start them through CMAKE_CROSSCOMPILING_EMULATOR). The caller sets SALON_CROSS_TRIPLE,
# CMAKE_SYSTEM_PROCESSOR and SALON_CROSS_QEMU. scripts/cross-test.sh installs all of it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${SALON_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${SALON_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${SALON_CROSS_TRIPLE})
set(PKG_CONFIG_EXECUTABLE /usr/bin/${SALON_CROSS_TRIPLE}-pkg-config CACHE FILEPATH
    "pkg-config of the target's multiarch libraries")

find_program(SALON_CROSS_EMULATOR ${SALON_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SALON_CROSS_EMULATOR})

# Programs (javac, the build machine's generator) come from the build machine; libraries,
# headers and CMake packages only from the target's multiarch folders.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
