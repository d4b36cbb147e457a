# Compiler settings every Tarvolin target takes, set per target so that a consumer of the sources (a
# packager's plain build, the fuzzers' clang build) gets warnings, never errors, unless it asks.
#
#   tarvolin_target_options(TARGET)   warnings on; errors with -DTARVOLIN_WERROR=ON
#   tarvolin_qt_target(TARGET)        moc and rcc for a target that uses Qt (only those run them)

function(tarvolin_target_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
    # GCC 12 warns of overlapping copies inside std::string's own operator+ once it inlines deeply
    # (an optimised build); the warning is false (GCC bug 105329).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(TARVOLIN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

function(tarvolin_qt_target target)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
    tarvolin_target_options(${target})
endfunction()
