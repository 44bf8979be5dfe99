# Small helpers for the project's tests and fuzz targets: one call each instead of the same
# lines again and again.

# velorin_gtest(<name> SOURCES <file>... [LIBS <target>...] [DEFINES <def>...] [DEPENDS <t>...])
# A GoogleTest program; ctest sees each of its tests.
function(velorin_gtest name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;DEFINES;DEPENDS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE ${T_DEFINES})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    if(T_DEPENDS)
        add_dependencies(${name} ${T_DEPENDS})
    endif()
    gtest_discover_tests(${name} PROPERTIES ENVIRONMENT "${VELORIN_TEST_ENV}")
endfunction()

# velorin_qttest(<name> SOURCES <file>... [LIBS ...] [DEFINES ...] [DEPENDS ...])
# A QtTest program (widgets offscreen); ctest runs it as one test.
function(velorin_qttest name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;DEFINES;DEPENDS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
    target_compile_definitions(${name} PRIVATE ${T_DEFINES})
    if(T_DEPENDS)
        add_dependencies(${name} ${T_DEPENDS})
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${VELORIN_TEST_ENV}")
endfunction()

# velorin_fuzz(<name> <source>...)
# A libFuzzer target; the readers under test are compiled in, so that they are instrumented.
function(velorin_fuzz name)
    add_executable(${name} ${ARGN})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined
                           -fno-sanitize-recover=undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()
