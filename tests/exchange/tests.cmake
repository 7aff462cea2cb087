# The PDF writer prints numbers with a point whatever the locale: run its
# suites again under a decimal-comma locale (PdfLocale checks that it took).
if(TARGET test_exchange)
  add_test(NAME exchange_pdf_de_DE COMMAND $<TARGET_FILE:test_exchange> "--gtest_filter=Pdf*")
  set_tests_properties(exchange_pdf_de_DE PROPERTIES
    ENVIRONMENT "LC_ALL=de_DE.UTF-8;TZ=America/Argentina/Buenos_Aires")
endif()
