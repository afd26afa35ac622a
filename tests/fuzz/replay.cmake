# The fuzz targets in the test build (included by tests/CMakeLists.txt):
# each tests/fuzz/fuzz_<name>.cpp with the replay main (replay_main.cpp)
# as `replay_<name>`, compiled by the test build's compiler under its
# sanitizers and linked to its libraries, and registered with CTest as
# fuzz.<name>.SeedsAndMutations: every seed of tests/fuzz/seeds/<name>/,
# then a fixed number of mutations from a fixed random seed. So the targets
# keep building and the inputs that once broke a reader stay mended without
# a build of their own; ./fuzz.sh builds them with clang and libFuzzer for
# the long, coverage-guided runs.
set(kvx_fuzz_dir ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
# Mutations per target: about as many as a core runs in three seconds; the
# slower targets get fewer (the .xls reader starts a process per input).
set(kvx_replay_runs_default 4000)
set(kvx_replay_runs_catalogue_writers 500)
set(kvx_replay_runs_config_file 500)
set(kvx_replay_runs_editor_store 1000)
set(kvx_replay_runs_element_fields 1000)
set(kvx_replay_runs_element_files 700)
set(kvx_replay_runs_observations 2500)
set(kvx_replay_runs_position_files 2000)
set(kvx_replay_runs_text_file 2000)
set(kvx_replay_runs_user_catalogue 2000)
set(kvx_replay_runs_workbook_text 500)
set(kvx_replay_runs_xls 30)
set(kvx_replay_runs_xlsx 1000)

add_library(kvx_replay_main STATIC ${kvx_fuzz_dir}/replay_main.cpp)
file(GLOB kvx_fuzz_sources CONFIGURE_DEPENDS ${kvx_fuzz_dir}/fuzz_*.cpp)
foreach(source ${kvx_fuzz_sources})
  get_filename_component(stem ${source} NAME_WE)
  string(REPLACE "fuzz_" "" name ${stem})
  set(target replay_${name})
  add_executable(${target} ${source})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  # Every plain library: each target takes only what it calls.
  target_link_libraries(${target} PRIVATE kvx_replay_main kvx_app)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:kvx_sanitizer_defaults>)
  if(KVX_SANITIZE)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0>)
  endif()
  set(runs ${kvx_replay_runs_default})
  if(DEFINED kvx_replay_runs_${name})
    set(runs ${kvx_replay_runs_${name}})
  endif()
  add_test(NAME fuzz.${name}.SeedsAndMutations COMMAND ${target} ${kvx_fuzz_dir}/seeds/${name} ${runs} 1)
  set_tests_properties(fuzz.${name}.SeedsAndMutations PROPERTIES TIMEOUT 600)
endforeach()
