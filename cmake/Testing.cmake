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

# tv_add_gtest(<name> SOURCES ... [LIBS ...] [LABELS ...] [LOCKS ...] [PROPERTIES ...])
# Builds a GoogleTest program and registers each of its cases with CTest.
# LOCKS names the shared resources its cases use (CTest RESOURCE_LOCK), e.g.
# win_ini or database_password_setting for the registry and profile of the
# Wine prefix. PROPERTIES takes single values only (see below).
function(tv_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;LOCKS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  # gtest_discover_tests flattens its property list, so a value passed there
  # must not be a list (a list would lose its second entry and shift every
  # property after it): one variable per property, and the list-valued ones
  # (labels, locks) set by a script that runs after the cases are discovered.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "TV_JET_SAMPLES=${TV_JET_SAMPLES}"
               ENVIRONMENT_MODIFICATION "TV_SOURCE_DIR=set:${CMAKE_SOURCE_DIR}" ${T_PROPERTIES})
  set(lists "LABELS [==[${T_LABELS}]==]")
  if(T_LOCKS)
    string(APPEND lists " RESOURCE_LOCK [==[${T_LOCKS}]==]")
  endif()
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_list_properties.cmake")
  file(WRITE "${script}"
       "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ${lists})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
