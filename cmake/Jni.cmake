# The JNI host bridge (host/jni).
#
# SALON_ANDROID (a build with the NDK's toolchain file): libsalon.so for the Android app, the
# engine, the game, the bridge and the SDL entry point in one shared library. See
# docs/android.md.
#
# Otherwise, when a JDK is present (javac, jni.h, libjvm): salon_jni_test, the same library
# without the SDL entry point, and jni_tests, which runs it inside a real Java VM against test
# host classes. Without a JDK both are skipped.

option(SALON_ANDROID "Build libsalon.so for the Android app (with the NDK toolchain)" OFF)

file(GLOB SALON_JNI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/jni/*.cpp)
list(FILTER SALON_JNI_SOURCES EXCLUDE REGEX "/AndroidMain\\.cpp$")
set(SALON_ANDROID_MAIN ${CMAKE_SOURCE_DIR}/host/jni/AndroidMain.cpp)

if(SALON_ANDROID)
  # Static libraries that go into a shared one must be position independent.
  set_target_properties(engine engine_sdl game PROPERTIES POSITION_INDEPENDENT_CODE ON)
  # jni.h, liblog and libandroid come with the NDK's sysroot.
  add_library(salon_android SHARED ${SALON_JNI_SOURCES} ${SALON_ANDROID_MAIN})
  set_target_properties(salon_android PROPERTIES OUTPUT_NAME salon)
  target_link_libraries(salon_android PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,game>" engine_sdl
                        log android)
  return()
endif()

find_package(Java COMPONENTS Runtime Development)
# The VM and jni.h of the JDK whose javac compiles the test classes, unless JAVA_HOME says.
if(Java_JAVAC_EXECUTABLE AND NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  file(REAL_PATH ${Java_JAVAC_EXECUTABLE} _salon_javac)
  cmake_path(GET _salon_javac PARENT_PATH _salon_jdk_bin)
  cmake_path(GET _salon_jdk_bin PARENT_PATH JAVA_HOME)
endif()
find_package(JNI COMPONENTS JVM)
if(NOT JNI_FOUND OR NOT Java_JAVAC_EXECUTABLE OR NOT Java_JAVA_EXECUTABLE)
  message(STATUS "JNI bridge: no JDK found (javac, jni.h, libjvm); salon_jni_test and jni_tests "
                 "are skipped")
  return()
endif()
message(STATUS "JNI bridge: ${JAVA_JVM_LIBRARY}, ${Java_JAVAC_EXECUTABLE}")

set_target_properties(engine game PROPERTIES POSITION_INDEPENDENT_CODE ON)
# The whole engine and game go in, so that a program linked to the library (the test) finds
# every symbol in this one copy and never gets a second director of its own.
add_library(salon_jni_test SHARED ${SALON_JNI_SOURCES})
target_include_directories(salon_jni_test PUBLIC ${JNI_INCLUDE_DIRS})
target_link_libraries(salon_jni_test PRIVATE -Wl,--whole-archive game engine -Wl,--no-whole-archive)

# The phone's entry point is compiled (never linked or run) so that it keeps up with the engine.
add_library(salon_android_main_check OBJECT ${SALON_ANDROID_MAIN})
target_include_directories(salon_android_main_check PRIVATE ${JNI_INCLUDE_DIRS})
target_link_libraries(salon_android_main_check PRIVATE game engine_sdl)

# The JVM test loads the library into the build machine's own VM, so a cross build (the JDK's
# headers serve any processor) builds the library and the entry point only.
if(NOT SALON_BUILD_TESTS OR CMAKE_CROSSCOMPILING)
  return()
endif()

include(UseJava)
set(CMAKE_JAVA_COMPILE_FLAGS -encoding UTF-8 -Xlint:all -Werror)
file(GLOB_RECURSE SALON_JNI_LAUNCHER_JAVA CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tests/jni/java/launcher/*.java)
file(GLOB_RECURSE SALON_JNI_HOST_JAVA CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tests/jni/java/host/*.java)
file(GLOB_RECURSE SALON_JNI_CHECK_JAVA CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tests/jni/java/check/*.java)
add_jar(salon_jni_launcher SOURCES ${SALON_JNI_LAUNCHER_JAVA} OUTPUT_DIR ${CMAKE_BINARY_DIR}/jni)
add_jar(salon_jni_host_classes SOURCES ${SALON_JNI_HOST_JAVA} OUTPUT_DIR ${CMAKE_BINARY_DIR}/jni)
add_jar(salon_jni_check SOURCES ${SALON_JNI_CHECK_JAVA} OUTPUT_DIR ${CMAKE_BINARY_DIR}/jni)
get_target_property(SALON_JNI_LAUNCHER_JAR salon_jni_launcher JAR_FILE)
get_target_property(SALON_JNI_HOST_JAR salon_jni_host_classes JAR_FILE)
get_target_property(SALON_JNI_CHECK_JAR salon_jni_check JAR_FILE)

find_package(GTest REQUIRED)
file(GLOB SALON_JNI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/jni/*.cpp)
add_executable(jni_tests ${SALON_JNI_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
add_dependencies(jni_tests salon_jni_launcher salon_jni_host_classes salon_jni_check)
# The engine's and the game's headers, without linking a second copy of either.
target_include_directories(jni_tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests
                                             ${JNI_INCLUDE_DIRS})
target_link_libraries(jni_tests PRIVATE salon_jni_test ${JAVA_JVM_LIBRARY} GTest::gtest
                      nlohmann_json::nlohmann_json)
target_compile_definitions(jni_tests PRIVATE SALON_JNI_LAUNCHER_JAR="${SALON_JNI_LAUNCHER_JAR}"
                           SALON_JNI_HOST_JAR="${SALON_JNI_HOST_JAR}"
                           SALON_JNI_LIBRARY="$<TARGET_FILE:salon_jni_test>")

enable_testing()
add_test(NAME jni_tests COMMAND jni_tests)
# -Xcheck:jni reports misuse (a call with an exception pending, more local references than a
# native frame may hold) as a warning on the output and carries on; any such line fails the test.
set_tests_properties(jni_tests PROPERTIES LABELS jni_tests FAIL_REGULAR_EXPRESSION
                     "WARNING in native method|FATAL ERROR in native method|WARNING: JNI local refs")
if(SALON_SANITIZE)
  # The VM is never destroyed (a process cannot make a second one), so what it holds is never
  # freed.
  set_tests_properties(jni_tests PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# The app's Java side (android/, which needs the Android SDK to compile) is parsed and held to
# the bridge methods of the test host classes, which jni_tests proves the library calls.
add_test(NAME jni_android_signatures
         COMMAND ${Java_JAVA_EXECUTABLE} -cp ${SALON_JNI_CHECK_JAR} salontest.BridgeSignatures
                 ${CMAKE_SOURCE_DIR}/tests/jni/java/host ${CMAKE_SOURCE_DIR}/android)
set_tests_properties(jni_android_signatures PROPERTIES LABELS jni_tests)
