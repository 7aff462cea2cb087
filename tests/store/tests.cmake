# The formatters and the folding must not depend on the process locale: run
# their suites again under a decimal-comma locale (FormatsLocale checks that
# the locale really took effect, so the rerun cannot pass vacuously).
if(TARGET test_store)
  add_test(NAME store_formats_de_DE
    COMMAND $<TARGET_FILE:test_store> "--gtest_filter=Formats*:Folding*:Busca*")
  set_tests_properties(store_formats_de_DE PROPERTIES
    ENVIRONMENT "LC_ALL=de_DE.UTF-8;TZ=America/Argentina/Buenos_Aires")
endif()

# The benchmarks' big-shop document is checked against the validation here.
if(TARGET test_store)
  target_sources(test_store PRIVATE ${PROJECT_SOURCE_DIR}/bench/bigshop.cpp)
endif()
