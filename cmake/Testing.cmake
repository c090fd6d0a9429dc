# GoogleTest for both the native and the mingw builds, and one helper to add a
# test program. Under Wine the tests run through CMAKE_CROSSCOMPILING_EMULATOR.
if(CMAKE_CROSSCOMPILING)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/_googletest EXCLUDE_FROM_ALL)
  foreach(t gtest gtest_main gmock gmock_main)
    if(TARGET ${t})
      target_compile_options(${t} PRIVATE -w)
    endif()
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# tv_add_gtest(<name> SOURCES ... [LIBS ...] [LABELS ...] [PROPERTIES ...])
# Builds a GoogleTest program and registers each of its cases with CTest.
function(tv_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  # gtest_discover_tests flattens the property list, so a property value
  # must not be a list: one variable per property (a list in ENVIRONMENT
  # would lose its second entry and shift every property after it).
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "TV_JET_SAMPLES=${TV_JET_SAMPLES}"
               ENVIRONMENT_MODIFICATION "TV_SOURCE_DIR=set:${CMAKE_SOURCE_DIR}" ${T_PROPERTIES})
endfunction()
