# Checks a component DLL (cmake -DDLL=... -DOBJDUMP=... -P CheckDll.cmake):
# it exports exactly DllCanUnloadNow, DllGetClassObject, DllRegisterServer and
# DllUnregisterServer, undecorated, and imports system DLLs only (libgcc,
# libstdc++ and winpthread are linked in statically).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()

# The export names: the lines after "[Ordinal/Name Pointer] Table" up to the
# next empty line.
string(REPLACE ";" "," dump_lines "${dump}")
string(REPLACE "\n" ";" dump_lines "${dump_lines}")
set(names)
set(in_table OFF)
foreach(line IN LISTS dump_lines)
  if(line MATCHES "Ordinal/Name Pointer\\] Table")
    set(in_table ON)
  elseif(in_table AND line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
    string(STRIP "${CMAKE_MATCH_1}" name)
    list(APPEND names "${name}")
  elseif(in_table)
    break()
  endif()
endforeach()
set(expected DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "exports of ${DLL}: '${names}', expected '${expected}'")
endif()

set(system kernel32 user32 gdi32 advapi32 ole32 oleaut32 shell32 shlwapi comctl32 comdlg32 msvcrt crypt32
    uxtheme version msimg32 imm32 rpcrt4 ws2_32)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if(NOT imports)
  message(FATAL_ERROR "no imports found in ${DLL}")
endif()
foreach(line ${imports})
  string(REGEX REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" lower)
  string(REGEX REPLACE "\\.dll$" "" lower "${lower}")
  if(NOT lower IN_LIST system AND NOT lower MATCHES "^api-ms-win-")
    message(FATAL_ERROR "${DLL} imports ${dll}, which is not a system DLL")
  endif()
  message(STATUS "imports ${dll}")
endforeach()
message(STATUS "exports: ${names}")
