# The folders' include order: no cycle, and nothing but app/ includes app/.
# The two small trees beside this file must be refused, with the reason named.
set(orden ${PROJECT_SOURCE_DIR}/scripts/orden-includes)
add_test(NAME orden_includes COMMAND ${orden} ${PROJECT_SOURCE_DIR})
add_test(NAME orden_includes_rechaza_ciclo COMMAND ${orden} ${CMAKE_CURRENT_LIST_DIR}/ciclo)
add_test(NAME orden_includes_rechaza_app COMMAND ${orden} ${CMAKE_CURRENT_LIST_DIR}/hacia_app)
set_tests_properties(orden_includes_rechaza_ciclo PROPERTIES
  PASS_REGULAR_EXPRESSION "forman un ciclo:\n  dos\n  tres\n  uno")
set_tests_properties(orden_includes_rechaza_app PROPERTIES
  PASS_REGULAR_EXPRESSION "web/w.h incluye app/")
# The floors (platform/, store/, web/, tables/) include only floors below them.
add_test(NAME orden_includes_rechaza_piso COMMAND ${orden} ${CMAKE_CURRENT_LIST_DIR}/tablas_arriba)
set_tests_properties(orden_includes_rechaza_piso PROPERTIES
  PASS_REGULAR_EXPRESSION "tables/t.h incluye catalogue/, que está por encima de tables/")
