# Helpers shared by every folder's CMakeLists.

# Warnings as errors on our own code only.
function(kv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # At -O3 GCC 12 reports overlaps and overflows inside std::string and
  # std::vector growth that cannot happen (fixed in GCC 13); these two
  # warnings are off there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
  endif()
endfunction()

# kv_library(NAME SOURCES... [DEPS ...]): one static library per folder.
function(kv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  kv_warnings(${name})
endfunction()

# A GoogleTest executable of our own code (with gtest's main).
function(kv_gtest_executable name sources deps)
  find_package(GTest REQUIRED)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${deps} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  kv_warnings(${name})
endfunction()

# kv_test(NAME SOURCES... DEPS ...): one GoogleTest executable, discovered by CTest.
function(kv_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;ENV" ${ARGN})
  kv_gtest_executable(${name} "${ARG_SOURCES}" "${ARG_DEPS}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "KV_BUILD_DIR=${PROJECT_BINARY_DIR};${ARG_ENV}")
endfunction()

# kv_bench(NAME SOURCES... DEPS ...): one Google Benchmark executable.
function(kv_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  kv_warnings(${name})
endfunction()

# kv_xvfb_test(NAME SOURCES... DEPS ... DISPLAY_BASE n [ENV ...]): one
# GoogleTest executable that runs whole inside its own xvfb-run (Mesa's
# software GL serves OpenGL windows there). DISPLAY_BASE keeps the display
# numbers of parallel test executables apart.
function(kv_xvfb_test name)
  cmake_parse_arguments(ARG "" "DISPLAY_BASE" "SOURCES;DEPS;ENV" ${ARGN})
  kv_gtest_executable(${name} "${ARG_SOURCES}" "${ARG_DEPS}")
  add_test(NAME ${name}
    COMMAND sh -c "exec xvfb-run -a -n $(( ${ARG_DISPLAY_BASE} + $$ % 3000 )) -s '-screen 0 1280x720x24 -noreset' \"$0\""
            $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;KV_BUILD_DIR=${PROJECT_BINARY_DIR};${ARG_ENV}")
endfunction()
