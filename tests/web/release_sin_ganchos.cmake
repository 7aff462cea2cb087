# Configures SRC in DIR for Debug, then again for Release, and fails when the
# release build still defines TARVELO_TEST_HOOKS.
file(REMOVE_RECURSE "${DIR}")
foreach(tipo Debug Release)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SRC}" -B "${DIR}" -G Ninja
    -DCMAKE_BUILD_TYPE=${tipo} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configurar ${tipo} falló: ${err}")
  endif()
  file(READ "${DIR}/build.ninja" ninja)
  string(FIND "${ninja}" "TARVELO_TEST_HOOKS=1" pos)
  if(tipo STREQUAL "Debug" AND pos EQUAL -1)
    message(FATAL_ERROR "la build Debug no tiene los ganchos de prueba")
  endif()
  if(tipo STREQUAL "Release" AND NOT pos EQUAL -1)
    message(FATAL_ERROR "la build Release quedó con los ganchos de prueba")
  endif()
endforeach()
file(REMOVE_RECURSE "${DIR}")
