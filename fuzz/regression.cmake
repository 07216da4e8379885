# The fuzz target built as an ordinary program (any compiler, no libFuzzer) and run over the
# committed corpus as a test. Include it from a folder where enable_testing() is in effect:
#   include(${PROJECT_SOURCE_DIR}/fuzz/regression.cmake)
add_executable(fuzz_corpus_regression
    ${CMAKE_CURRENT_LIST_DIR}/wave_info_fuzzer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/regression_main.cpp)
target_link_libraries(fuzz_corpus_regression PRIVATE wavemeta)
add_test(NAME fuzz_corpus_regression
         COMMAND fuzz_corpus_regression ${CMAKE_CURRENT_LIST_DIR}/corpus)
