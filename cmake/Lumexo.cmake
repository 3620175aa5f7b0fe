# One static library per folder, built from every source file in it.
# Adding a file needs no edit here: the glob is re-checked at each build.
function(lumexo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _src EXCLUDE REGEX "_main\\.cpp$")
  set(_has_cpp FALSE)
  foreach(f IN LISTS _src)
    if(f MATCHES "\\.cpp$")
      set(_has_cpp TRUE)
    endif()
  endforeach()
  if(_has_cpp)
    add_library(${name} STATIC ${_src})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    # A layer not written yet: keeps the dependency graph whole.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Sets the environment of every test that gtest_discover_tests put in the CTest list variable
# `lista`, once CTest has discovered them. gtest_discover_tests itself cannot take a list here: its
# PROPERTIES argument loses the escaping of ';', and CTest kept only the first variable.
function(lumexo_test_environment lista ambiente)
  set(_arquivo "${CMAKE_CURRENT_BINARY_DIR}/${lista}_ambiente.cmake")
  file(WRITE "${_arquivo}"
       "foreach(_teste IN LISTS ${lista})\n"
       "  set_tests_properties(\"\${_teste}\" PROPERTIES ENVIRONMENT \"${ambiente}\")\n"
       "endforeach()\n")
  # Included after the discovery script registered above, so the list is filled by then.
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_arquivo}")
endfunction()

# One GoogleTest executable per test folder, from every *_test.cpp in it. DOIS_BANCOS registers
# every test a second time ("pg:" prefix) for the run on the PostgreSQL test server.
function(lumexo_tests name)
  cmake_parse_arguments(ARG "DOIS_BANCOS" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    LUMEXO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    LUMEXO_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/../shared/fixtures"
    LUMEXO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    LUMEXO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_LIST ${name}_LOCAIS
    DISCOVERY_TIMEOUT 60)
  lumexo_test_environment(${name}_LOCAIS "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  if(ARG_DOIS_BANCOS)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      TEST_PREFIX "pg:"
      TEST_LIST ${name}_SERVIDOR
      # Also given here, so that a test name the list leaves out (one with brackets) still asks
      # for the server; CTest adds the list's variables after it.
      PROPERTIES ENVIRONMENT "LUMEXO_TESTE_BANCO=postgresql"
      DISCOVERY_TIMEOUT 60)
    lumexo_test_environment(${name}_SERVIDOR "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LUMEXO_TESTE_BANCO=postgresql")
  endif()
endfunction()
