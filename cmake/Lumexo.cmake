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
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    DISCOVERY_TIMEOUT 60)
  if(ARG_DOIS_BANCOS)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      TEST_PREFIX "pg:"
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LUMEXO_TESTE_BANCO=postgresql"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
