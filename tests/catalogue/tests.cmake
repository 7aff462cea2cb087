# The libFuzzer target of the image pipeline, off by default. It needs clang:
#   CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DTARVELO_FUZZ=ON \
#     -DTARVELO_SANITIZE=ON && cmake --build build/fuzz --target imagen_fuzz
# It compiles the pipeline's own sources with coverage, so nothing else of the
# tree has to build under clang. How to run it: tests/fuzz/README.md.
option(TARVELO_FUZZ "Build the libFuzzer target of the image pipeline (clang only)" OFF)
if(TARVELO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TARVELO_FUZZ needs clang: CC=clang CXX=clang++")
  endif()
  file(GLOB imagen_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/catalogue/imagen*.cpp)
  add_executable(imagen_fuzz ${PROJECT_SOURCE_DIR}/tests/fuzz/imagen_fuzz.cpp ${imagen_srcs}
    ${PROJECT_SOURCE_DIR}/platform/base64.cpp)
  target_include_directories(imagen_fuzz PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(imagen_fuzz PRIVATE -fsanitize=fuzzer,address,undefined
    -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1)
  target_link_options(imagen_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(imagen_fuzz PRIVATE JPEG::JPEG PNG::PNG GIF::GIF OpenSSL::Crypto)
endif()
