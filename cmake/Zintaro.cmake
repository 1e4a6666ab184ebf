# Helpers that keep the tree self-describing: a folder's sources are found by
# globbing, so adding a file never needs an edit of a CMakeLists.txt.

set(ZINTARO_EMPTY_SOURCE "${CMAKE_BINARY_DIR}/zintaro_empty.cpp")
if(NOT EXISTS "${ZINTARO_EMPTY_SOURCE}")
  file(WRITE "${ZINTARO_EMPTY_SOURCE}" "// placeholder for an area without sources yet\n")
endif()

# Where the assembled app package lives for this build configuration.
set(ZINTARO_PACKAGE_DIR "${CMAKE_BINARY_DIR}/package")

# zintaro_area(<folder under src> DEPS <targets...>)
# One static library per top-level area: zintaro_<folder>.
function(zintaro_area name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/src/${name}/*.cpp" "${CMAKE_SOURCE_DIR}/src/${name}/*.c")
  if(NOT srcs)
    set(srcs "${ZINTARO_EMPTY_SOURCE}")
  endif()
  add_library(zintaro_${name} STATIC ${srcs})
  target_include_directories(zintaro_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(zintaro_${name} PUBLIC ${A_DEPS})
  target_compile_definitions(zintaro_${name} PUBLIC
    ZINTARO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# zintaro_tool(<folder under tools>) -> executable named after the folder.
function(zintaro_tool name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/${name}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE zintaro_all)
endfunction()

# zintaro_tests(<folder under tests>): one executable per label.
#   *_test.cpp  -> unit        *_itest.cpp -> integration     *_e2e.cpp -> e2e
function(zintaro_tests name)
  foreach(kind IN ITEMS unit integration e2e)
    if(kind STREQUAL "unit")
      set(pattern "*_test.cpp")
    elseif(kind STREQUAL "integration")
      set(pattern "*_itest.cpp")
    else()
      set(pattern "*_e2e.cpp")
    endif()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${name}/${pattern}")
    if(NOT srcs)
      continue()
    endif()
    string(REPLACE "/" "_" exe "tests_${name}_${kind}")
    add_executable(${exe} ${srcs})
    target_link_libraries(${exe} PRIVATE zintaro_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${exe} PRIVATE
      ZINTARO_PACKAGE_DIR="${ZINTARO_PACKAGE_DIR}"
      ZINTARO_TESTS_DIR="${CMAKE_SOURCE_DIR}/tests"
      ZINTARO_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_dependencies(${exe} zintaro_package)
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS ${kind} TIMEOUT 300
      WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
  endforeach()
endfunction()
