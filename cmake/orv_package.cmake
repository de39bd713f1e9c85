# orv_add_package(NAME DEPS <libs...> [PRIVATE_DEPS <libs...>] [TEST_DEPS <libs...>]
#                 [EXCLUDE <folders...>])
#
# A package is a static library of every source under <package>/src, headers beside
# sources, included from the repository root. EXCLUDE leaves out folders under the
# package (for example src/gpu) that build as libraries of their own (orv_add_library). Its tests are every *_test.cpp under
# <package>/tests in one executable <package>_tests; tests whose file ends in
# _gl_test.cpp need a display with OpenGL and go into <package>_gl_tests, labelled "gl".
# The test environment carries one variable only (a list would be cut at its first
# separator); fixtures find the source folder compiled into the test main.
# Every target compiles its sources in batches per folder (orv_unity.cmake).
# PRIVATE_DEPS are linked but not handed on: a package above names them itself when its
# own code uses them, so a lower package cannot reach them by accident.
function(orv_add_package NAME)
  cmake_parse_arguments(PKG "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE pkg_sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/*.h)
  foreach(folder ${PKG_EXCLUDE})
    list(FILTER pkg_sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  if(NOT pkg_sources)
    set(pkg_sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${NAME} STATIC ${pkg_sources})
  target_include_directories(${NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${NAME} PUBLIC ${PKG_DEPS} PRIVATE ${PKG_PRIVATE_DEPS})
  orv_unity_batches(${NAME})

  file(GLOB_RECURSE test_all CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  set(test_plain)
  set(test_gl)
  set(test_support)
  foreach(f ${test_all})
    if(f MATCHES "_gl_test\\.cpp$")
      list(APPEND test_gl ${f})
    elseif(f MATCHES "_test\\.cpp$")
      list(APPEND test_plain ${f})
    else()
      list(APPEND test_support ${f})
    endif()
  endforeach()
  if(test_plain)
    add_executable(${NAME}_tests ${test_plain} ${test_support})
    target_link_libraries(${NAME}_tests PRIVATE ${NAME} ${PKG_TEST_DEPS} orv_test_main)
    orv_unity_batches(${NAME}_tests)
    gtest_discover_tests(${NAME}_tests DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                 LABELS unit)
  endif()
  if(test_gl)
    add_executable(${NAME}_gl_tests ${test_gl} ${test_support})
    target_link_libraries(${NAME}_gl_tests PRIVATE ${NAME} ${PKG_TEST_DEPS} orv_test_main)
    orv_unity_batches(${NAME}_gl_tests)
    # The software rasteriser's worker threads can deadlock while the display closes at
    # exit when many GL tests run at once; it draws on the calling thread instead.
    gtest_discover_tests(${NAME}_gl_tests DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "LP_NUM_THREADS=0"
                 LABELS gl)
  endif()
endfunction()

# orv_add_library(NAME FOLDER DEPS <libs...>)
#
# A static library of every source under <package>/FOLDER, a folder its package leaves out
# with EXCLUDE; its tests stay in the package's test executables (TEST_DEPS NAME).
function(orv_add_library NAME FOLDER)
  cmake_parse_arguments(LIB "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE lib_sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${FOLDER}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${FOLDER}/*.h)
  add_library(${NAME} STATIC ${lib_sources})
  target_include_directories(${NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${NAME} PUBLIC ${LIB_DEPS})
  orv_unity_batches(${NAME})
endfunction()
