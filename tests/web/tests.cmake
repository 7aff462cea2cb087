# A build folder configured for Debug and then for Release must build the
# release without the test-only HTTP switches (passwordless sessions, users
# added unchecked, a movable clock).
add_test(NAME web_release_sin_ganchos_de_prueba
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR} -DDIR=${CMAKE_BINARY_DIR}/ganchos_cfg
    -P ${CMAKE_CURRENT_LIST_DIR}/release_sin_ganchos.cmake)
