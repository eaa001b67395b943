# Settings that keep the game the same on every processor, and what a cross build (see
# cmake/toolchains/ and scripts/cross-test.sh) needs besides its toolchain file.

# GCC fuses a multiply and an add into one instruction wherever the processor has one (arm64
# always does), which rounds once instead of twice: positions, easing and colour sums would then
# differ from x86-64 in their last bits, and a pixel or a dumped number with them. Contraction
# off gives the two roundings that the C++ source says everywhere.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-ffp-contract=off)
endif()

if(CMAKE_CROSSCOMPILING AND NOT SALON_ANDROID)
  # The asset generator is a tool of the build machine: a cross build runs the build machine's
  # own (built natively first) instead of building it for the target.
  set(SALON_HOST_ASSETGEN "" CACHE FILEPATH "The build machine's assetgen, for a cross build")
  if(NOT SALON_HOST_ASSETGEN OR NOT EXISTS "${SALON_HOST_ASSETGEN}")
    message(FATAL_ERROR "A cross build needs the build machine's asset generator: "
                        "-DSALON_HOST_ASSETGEN=/path/to/native/assetgen (scripts/cross-test.sh)")
  endif()
  # The generator's own tests run it from the build folder.
  file(CREATE_LINK ${SALON_HOST_ASSETGEN} ${CMAKE_BINARY_DIR}/assetgen SYMBOLIC)
endif()
