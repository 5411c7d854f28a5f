# esocial_add_gtest(NAME <name> SOURCES <files...> LIBS <targets...>)
# A GoogleTest program; every test case becomes a ctest test, run offscreen.
function(esocial_add_gtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(ESOCIAL_SANITIZE)
    target_sources(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/LeakSuppressions.cpp)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${T_NAME} PRIVATE
    ESOCIAL_SHARED_XSD="${ESOCIAL_SHARED_XSD}"
    ESOCIAL_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    ESOCIAL_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# esocial_subdirectories(): add every direct or second-level subfolder holding a CMakeLists.txt.
function(esocial_subdirectories)
  file(GLOB _lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt
       ${CMAKE_CURRENT_SOURCE_DIR}/*/*/CMakeLists.txt)
  list(SORT _lists)
  foreach(_l ${_lists})
    get_filename_component(_d ${_l} DIRECTORY)
    # A folder nested inside one already added is that folder's own business.
    set(_skip FALSE)
    foreach(_done ${_added})
      string(FIND "${_d}/" "${_done}/" _pos)
      if(_pos EQUAL 0)
        set(_skip TRUE)
      endif()
    endforeach()
    if(NOT _skip)
      add_subdirectory(${_d})
      list(APPEND _added ${_d})
    endif()
  endforeach()
endfunction()
