# Compiler flags shared by every target of the project.
add_library(factile_options INTERFACE)
target_compile_options(factile_options INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 at -O3 reports -Wrestrict on plain std::string concatenation inside libstdc++
# (GCC bug 105329); the warning says nothing about our code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(factile_options INTERFACE -Wno-restrict)
endif()
if(EMSCRIPTEN)
  # Clang 14 warns that the experimental coroutine names of the browser's C++ library will go
  # in LLVM 15, and EM_ASM's JavaScript names its arguments $0, $1, ... After -Wpedantic.
  target_compile_options(factile_options INTERFACE -Wno-deprecated-experimental-coroutine
                         -Wno-dollar-in-identifier-extension -Wno-gnu-zero-variadic-macro-arguments)
endif()
if(FACTILE_WARNINGS_AS_ERRORS)
  target_compile_options(factile_options INTERFACE -Werror)
endif()
if(FACTILE_SANITIZE STREQUAL "address")
  target_compile_options(factile_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(factile_options INTERFACE -fsanitize=address,undefined)
elseif(FACTILE_SANITIZE STREQUAL "thread")
  target_compile_options(factile_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(factile_options INTERFACE -fsanitize=thread)
endif()

# libFuzzer watches the coverage of every layer, not only of the fuzz targets themselves.
if(FACTILE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "FACTILE_FUZZ needs clang (the fuzz preset uses clang++-14)")
  endif()
  target_compile_options(factile_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# factile_layer(name DEPS ...) builds src/<name>/**/*.cpp into the static library <name>.
# Headers are included by their path under src/ ("library/storage/pref_storage.h").
function(factile_layer name)
  cmake_parse_arguments(LAYER "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${name}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC factile_options ${LAYER_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE factile_options ${LAYER_DEPS})
  endif()
endfunction()

# The tests that cross threads (their own threads, or the background work of the analytics
# readiness check and the remote fetch) carry the label "threads": the ThreadSanitizer pass of
# the test command builds the target thread_tests and runs only that label. In the plain desktop
# debug run every test process gets tests/guard's preload, which fails a test that starts a
# thread without the label, so a new one cannot slip past ThreadSanitizer unseen.
add_custom_target(thread_tests)
if(NOT FACTILE_SANITIZE AND NOT EMSCRIPTEN)
  set(FACTILE_THREAD_GUARD ON)
endif()

# factile_tests(layer DEPS ... THREADS regex...) builds tests/<layer>/**/*.cpp into
# <layer>_tests, run by CTest. A test whose full name ("Suite.Name") matches one of the THREADS
# regular expressions gets the "threads" label.
function(factile_tests layer)
  cmake_parse_arguments(TESTS "" "" "DEPS;THREADS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${layer}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${layer}_tests ${sources})
  target_include_directories(${layer}_tests PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(${layer}_tests PRIVATE ${layer} test_support ${TESTS_DEPS} GTest::gtest
                        GTest::gmock GTest::gtest_main)
  if(EMSCRIPTEN)
    # Under node, each test in a process of its own as on the desktop (tests count on a fresh
    # process).
    target_link_options(${layer}_tests PRIVATE ${FACTILE_WEB_NODE_LINK_OPTIONS})
    set_property(TARGET ${layer}_tests APPEND PROPERTY LINK_DEPENDS
                 "${CMAKE_SOURCE_DIR}/tools/web/node_environment.js")
    set_property(TARGET ${layer}_tests PROPERTY CROSSCOMPILING_EMULATOR "${FACTILE_NODE}")
  endif()
  # Each test is labelled with its layer, so a run can pick layers (ctest -L / -LE).
  gtest_discover_tests(${layer}_tests DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "FACTILE_ASSETS_DIR=${CMAKE_SOURCE_DIR}/assets"
                                  LABELS ${layer})
  if(TESTS_THREADS)
    add_dependencies(thread_tests ${layer}_tests)
  endif()
  if(FACTILE_THREAD_GUARD)
    add_dependencies(${layer}_tests thread_start_guard)
  endif()
  # The test names exist only once the binary is built and listed, so the labels are set by a
  # script CTest runs after the discovered tests (the documented way of GoogleTest.cmake).
  list(JOIN TESTS_THREADS "|" threads_pattern)
  set(guard_environment "")
  if(FACTILE_THREAD_GUARD)
    set(guard_environment "LD_PRELOAD=set:$<TARGET_FILE:thread_start_guard>")
  endif()
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${layer}_tests_threads.cmake"
       CONTENT "foreach(test IN LISTS ${layer}_tests_TESTS)
  if(NOT \"${threads_pattern}\" STREQUAL \"\" AND test MATCHES \"${threads_pattern}\")
    set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${layer};threads\"
      ENVIRONMENT_MODIFICATION \"${guard_environment};FACTILE_TEST_MAY_START_THREADS=set:1\")
  elseif(NOT \"${guard_environment}\" STREQUAL \"\")
    set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT_MODIFICATION \"${guard_environment}\")
  endif()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
               "${CMAKE_CURRENT_BINARY_DIR}/${layer}_tests_threads.cmake")
endfunction()

# factile_thread_tests(test... [TARGETS target...]): tests added with add_test that cross
# threads get the "threads" label, and thread_tests builds the programs they run.
function(factile_thread_tests)
  cmake_parse_arguments(THREADED "" "" "TARGETS" ${ARGN})
  set_property(TEST ${THREADED_UNPARSED_ARGUMENTS} APPEND PROPERTY LABELS threads)
  set_property(TEST ${THREADED_UNPARSED_ARGUMENTS} APPEND PROPERTY ENVIRONMENT_MODIFICATION
               "FACTILE_TEST_MAY_START_THREADS=set:1")
  if(THREADED_TARGETS)
    add_dependencies(thread_tests ${THREADED_TARGETS})
  endif()
endfunction()

# factile_guard_tests(): every test added with add_test in the calling directory runs with the
# thread guard preloaded (see thread_tests above).
function(factile_guard_tests)
  if(NOT FACTILE_THREAD_GUARD)
    return()
  endif()
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(tests)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT_MODIFICATION
                 "LD_PRELOAD=set:$<TARGET_FILE:thread_start_guard>")
  endif()
endfunction()
