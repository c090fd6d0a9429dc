# tv_add_com_server(<target> IDL <file.idl> OUTPUT_NAME <dll name without .dll>
#                   SOURCES ... [LIBS ...])
#
# Builds an in-process COM server DLL (and <target>_class, a static library
# with the class, for in-process tests): widl compiles the IDL into a type
# library (embedded as resource TYPELIB 1), a header <idl name>_idl.h (found on
# the target's include path) and the identifiers; the DLL gets the four
# undecorated exports of platform/com/exports.cc. The DLL's own sources define
# com::ThisServer(). A CTest check <target>_dll_check reads the DLL with
# objdump: exactly the four exports, undecorated, and only system DLLs
# imported.
find_program(TV_OBJDUMP NAMES ${TV_MINGW_TRIPLE}-objdump REQUIRED)

function(tv_add_com_server target)
  cmake_parse_arguments(S "" "IDL;OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  set(TV_COM_DIR ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  # widl finds stdole2.tlb among Wine's PE files of the target's bitness.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(TV_WIDL_FLAGS -m64 -L/usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
  else()
    set(TV_WIDL_FLAGS -m32 -L/usr/lib/i386-linux-gnu/wine/i386-windows)
  endif()
  get_filename_component(idl ${S_IDL} ABSOLUTE)
  get_filename_component(base ${S_IDL} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_idl)
  file(MAKE_DIRECTORY ${out})

  add_custom_command(
    OUTPUT ${out}/${base}.tlb ${out}/${base}_idl.h ${out}/${base}_i.c
    COMMAND ${TV_WIDL} ${TV_WIDL_FLAGS} -I/usr/include/wine/wine/windows
            -t -T ${out}/${base}.tlb -h -H ${out}/${base}_idl.h -u -U ${out}/${base}_i.c ${idl}
    DEPENDS ${idl}
    COMMENT "widl ${base}.idl"
    VERBATIM)

  file(GENERATE OUTPUT ${out}/${base}.rc CONTENT "1 TYPELIB \"${base}.tlb\"\n")
  add_custom_command(
    OUTPUT ${out}/${base}_rc.o
    COMMAND ${CMAKE_RC_COMPILER} -O coff -i ${base}.rc -o ${base}_rc.o
    WORKING_DIRECTORY ${out}
    DEPENDS ${out}/${base}.rc ${out}/${base}.tlb
    COMMENT "windres ${base}.rc"
    VERBATIM)

  # The class and its identifiers, also for test programs that hold the class
  # in-process (tv_com_class_in_program).
  add_library(${target}_class STATIC ${S_SOURCES} ${out}/${base}_i.c ${out}/${base}_idl.h)
  target_include_directories(${target}_class PUBLIC ${out})
  target_link_libraries(${target}_class PUBLIC ${S_LIBS} tv_com)
  add_custom_target(${target}_typelib DEPENDS ${out}/${base}_rc.o)

  add_library(${target} SHARED
    ${TV_COM_DIR}/exports.cc
    ${TV_COM_DIR}/exports.def
    ${out}/${base}_rc.o)
  set_source_files_properties(${out}/${base}_rc.o PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${S_OUTPUT_NAME} PREFIX "")
  target_link_libraries(${target} PRIVATE ${target}_class)
  # The plain export names on x86 too (no @n stdcall decoration).
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup)
  endif()

  add_test(NAME ${target}_dll_check
    COMMAND ${CMAKE_COMMAND} -DDLL=$<TARGET_FILE:${target}> -DOBJDUMP=${TV_OBJDUMP}
            -P ${TV_COM_DIR}/CheckDll.cmake)
  set_tests_properties(${target}_dll_check PROPERTIES LABELS "unit")

  # Where tests find the type library header and the embedded type library.
  set_property(TARGET ${target} PROPERTY TV_IDL_DIR ${out})
  set_property(TARGET ${target} PROPERTY TV_TYPELIB_OBJECT ${out}/${base}_rc.o)
endfunction()

# tv_com_class_in_program(<program> <server target>)
# Links a server's class into a test program, with the type library embedded
# in the program as the DLL embeds it, so that the class works in-process
# without the DLL (com::ThisModule() is then the program).
function(tv_com_class_in_program program server)
  get_property(object TARGET ${server} PROPERTY TV_TYPELIB_OBJECT)
  set_source_files_properties(${object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${program} PRIVATE ${object})
  target_link_libraries(${program} PRIVATE ${server}_class)
  add_dependencies(${program} ${server}_typelib)
endfunction()
