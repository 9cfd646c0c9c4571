# Shared compile options and the test helper.

add_library(kv_include INTERFACE)
target_include_directories(kv_include INTERFACE "${PROJECT_SOURCE_DIR}/src")
target_compile_features(kv_include INTERFACE cxx_std_20)

function(kv_set_options target)
  set_property(GLOBAL APPEND PROPERTY KV_TARGETS ${target})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  # GCC 12 at -O2/-O3 reports -Wrestrict from inside std::string's own
  # inlined copies (GCC bug 105329); it fires on correct code, so it is off
  # where it misfires: GCC before 13 in optimised builds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
  endif()
  if(KV_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/SanitizerDefaults.cpp")
    endif()
  endif()
  if(KV_MOLD)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "EXECUTABLE" OR kind STREQUAL "SHARED_LIBRARY")
      target_link_options(${target} PRIVATE -fuse-ld=mold)
    endif()
  endif()
  if(KV_BUILD_FUZZ)
    # Coverage for the fuzz targets' guidance in every library they reach.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# kv_links_qt(<target> <out>): whether the target reaches a Qt library
# through what it links, directly or through the libraries it links.
function(kv_links_qt target out)
  get_property(known GLOBAL PROPERTY KV_LINKS_QT_${target} SET)
  if(known)
    get_property(result GLOBAL PROPERTY KV_LINKS_QT_${target})
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  set(result OFF)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(libs ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(libs ${target} LINK_LIBRARIES)
  endif()
  if(libs)
    foreach(lib IN LISTS libs)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib MATCHES "^Qt6::")
        set(result ON)
        break()
      endif()
      if(TARGET ${lib})
        get_target_property(imported ${lib} IMPORTED)
        if(NOT imported)
          kv_links_qt(${lib} reaches)
          if(reaches)
            set(result ON)
            break()
          endif()
        endif()
      endif()
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY KV_LINKS_QT_${target} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A target that reaches no Qt compiles as in the Qt-free build, without the
# moc's include folder: then one build's objects serve the other from the
# compiler cache. Called once every target is made.
function(kv_qt_free_targets_without_moc)
  get_property(targets GLOBAL PROPERTY KV_TARGETS)
  foreach(target IN LISTS targets)
    kv_links_qt(${target} qt)
    if(NOT qt)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()

# Time-outs of the CTest entries, in seconds, so that a test that hangs
# fails the run in minutes rather than at CI's own limit. Measured on two
# cores under the sanitizers (taskset -c 0,1, ctest -j 2), the machine
# loaded by other work: a shard takes up to 52 s, a SLOW test in its entry
# up to 211 s, a script under 10 s (the program's start waits 60 s at
# most). Each time-out is three to six times that, and longer than the
# tests' own bounds, which end a test first, saying why: 120 s for a child
# process (420 s for a racing one), 300 passes of a loop.
set(KV_TEST_TIMEOUT 300)
set(KV_SLOW_TEST_TIMEOUT 600)
set(KV_SCRIPT_TEST_TIMEOUT 180)

# kv_add_test(NAME <exe> SOURCES ... LIBS ... [UI] [SLOW <filter>...])
# UI tests start an offscreen QApplication through tests/support. SLOW names
# GoogleTest filters of tests that take most of the executable's time: with
# shards, each runs as a process of its own and the shards share the rest,
# so no shard waits for several slow tests in a row.
function(kv_add_test)
  cmake_parse_arguments(T "UI" "NAME" "SOURCES;LIBS;SLOW" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(KV_UNITY_TESTS)
    # Tests share their heavy headers (GoogleTest, Qt): parsed once a batch,
    # a cold build takes half the time. Each file keeps its own names in a
    # namespace named after it (tests/scripts/file-local-names checks), so
    # files meet in a batch whatever the batches are.
    set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # GCC takes a batched file for a header and warns of every fixture kept
    # in its file's anonymous namespace.
    target_compile_options(${T_NAME} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  kv_set_options(${T_NAME})
  if(T_UI)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} kv_test_support_ui GTest::gtest)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} kv_test_main kv_test_support GTest::gtest)
  endif()
  set(env "")
  if(T_UI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  # Tests without Qt carry the label "domain": the Qt-free build runs them
  # too, so a run of both builds can leave them out of one.
  kv_links_qt(${T_NAME} qt)
  set(labels "")
  if(NOT qt)
    set(labels "domain")
  endif()
  if(KV_TEST_SHARDS GREATER 0)
    # A few processes per executable instead of one per test: each process
    # start costs Qt and the sanitizers' set-up, which dominates short tests.
    math(EXPR last "${KV_TEST_SHARDS} - 1")
    set(rest "")
    if(T_SLOW)
      list(JOIN T_SLOW ":" slow)
      set(rest "--gtest_filter=-${slow}")
      foreach(filter IN LISTS T_SLOW)
        add_test(NAME ${T_NAME}/${filter} COMMAND ${T_NAME} "--gtest_filter=${filter}")
        # Started first, even on a first run that has no times yet.
        set_tests_properties(${T_NAME}/${filter} PROPERTIES ENVIRONMENT "${env}" LABELS "${labels}" COST 1000
          TIMEOUT ${KV_SLOW_TEST_TIMEOUT})
      endforeach()
    endif()
    foreach(i RANGE ${last})
      set(shard_env ${env} "GTEST_TOTAL_SHARDS=${KV_TEST_SHARDS}" "GTEST_SHARD_INDEX=${i}")
      add_test(NAME ${T_NAME}/${i} COMMAND ${T_NAME} ${rest})
      set_tests_properties(${T_NAME}/${i} PROPERTIES ENVIRONMENT "${shard_env}" LABELS "${labels}"
        TIMEOUT ${KV_TEST_TIMEOUT})
    endforeach()
  elseif(T_UI)
    # One process a test: any of them may be a slow one.
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${KV_SLOW_TEST_TIMEOUT})
  elseif(qt)
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${KV_SLOW_TEST_TIMEOUT})
  else()
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "domain" TIMEOUT ${KV_SLOW_TEST_TIMEOUT})
  endif()
endfunction()
