# The libFuzzer targets of the spreadsheet readers, beside the image target
# (tests/catalogue/tests.cmake declares TARVELO_FUZZ and checks for clang).
# They compile the spreadsheet sources themselves with coverage; libzip,
# expat and zlib are the system's, not instrumented. How to run them:
# tests/fuzz/README.md.
if(TARVELO_FUZZ)
  set(planilla_srcs ${PROJECT_SOURCE_DIR}/exchange/xlsx_leer.cpp
    ${PROJECT_SOURCE_DIR}/exchange/xlsx_escribir.cpp ${PROJECT_SOURCE_DIR}/exchange/zip_escribir.cpp
    ${PROJECT_SOURCE_DIR}/exchange/csv_leer.cpp)
  foreach(target xlsx_fuzz csv_fuzz)
    add_executable(${target} ${PROJECT_SOURCE_DIR}/tests/fuzz/${target}.cpp ${planilla_srcs})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined
      -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${target} PRIVATE PkgConfig::LIBZIP EXPAT::EXPAT ZLIB::ZLIB)
  endforeach()
endif()

# The data file's reader (a restored backup is an upload), with the writer it
# is checked against; both are pure over the document.
if(TARVELO_FUZZ)
  add_executable(datos_fuzz ${PROJECT_SOURCE_DIR}/tests/fuzz/datos_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/store/json_reader.cpp ${PROJECT_SOURCE_DIR}/store/json_writer.cpp
    ${PROJECT_SOURCE_DIR}/store/data.cpp ${PROJECT_SOURCE_DIR}/store/row.cpp)
  target_include_directories(datos_fuzz PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(datos_fuzz PRIVATE -fsanitize=fuzzer,address,undefined
    -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1)
  target_link_options(datos_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
