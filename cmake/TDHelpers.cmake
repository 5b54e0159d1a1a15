# Shared compile settings for every target of the project.
function(td_target_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(TD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Line tables only (after the build type's -g, so they replace it): the
  # sanitizers' stack traces still name every function, file, line and
  # inlined frame, while the full debug information of the wxWidgets and
  # test framework types took a large share of this tree's compile and link
  # time.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-gline-tables-only)
  else()
    add_compile_options(-g1)
  endif()
endif()

if(TD_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TD_BUILD_FUZZERS needs clang (configure with CXX=clang++)")
  endif()
  # The programs that link the instrumented libraries without libFuzzer
  # (the tests, the program, the benchmarks) take the coverage callbacks
  # from the sanitizers' runtime; without the sanitizers, from libFuzzer's
  # runtime without its main.
  if(NOT TD_SANITIZE)
    add_link_options(-fsanitize=fuzzer-no-link)
  endif()
endif()

# The fuzz targets' coverage: the libraries they link and their own sources
# are compiled with libFuzzer's instrumentation. The unit tests of the same
# tree link those libraries too (one build serves both); their own sources,
# the window code and the program's stay uninstrumented.
function(td_fuzz_instrument target)
  if(TD_BUILD_FUZZERS)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# A static library of one subsystem: every .cpp below its folder.
function(td_add_subsystem_library name)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT _sources)
    message(FATAL_ERROR "${name}: no sources below ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  td_target_settings(${name})
  set_property(GLOBAL APPEND PROPERTY TD_SUBSYSTEM_LIBRARIES ${name})
endfunction()
