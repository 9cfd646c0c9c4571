# Shared compile options and the test helper.

add_library(kv_include INTERFACE)
target_include_directories(kv_include INTERFACE "${PROJECT_SOURCE_DIR}/src")
target_compile_features(kv_include INTERFACE cxx_std_20)

function(kv_set_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(KV_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(KV_BUILD_FUZZ)
    # Coverage for the fuzz targets' guidance in every library they reach.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# kv_add_test(NAME <exe> SOURCES ... LIBS ... [UI])
# UI tests start an offscreen QApplication through tests/support.
function(kv_add_test)
  cmake_parse_arguments(T "UI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  kv_set_options(${T_NAME})
  if(T_UI)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} kv_test_support_ui GTest::gtest)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} kv_test_support GTest::gtest GTest::gtest_main)
  endif()
  if(T_UI)
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
  else()
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
