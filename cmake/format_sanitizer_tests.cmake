# The readers and writers of outside file formats (layered pictures, PNG chunks, zip archives,
# binary property lists, GLB body meshes) also run their tests built with the address and
# undefined-behaviour sanitizers, so a write past a buffer fails the test run instead of
# passing unnoticed.
# Only their own sources and tests are built again, not the packages they live in.
option(ORV_FORMAT_SANITIZER_TESTS "Build the file-format tests with ASan and UBSan" ON)
if(NOT ORV_FORMAT_SANITIZER_TESTS)
  return()
endif()

# The zip library's imported target of platform/ is seen only there.
pkg_check_modules(FORMAT_SANITIZER_LIBZIP REQUIRED IMPORTED_TARGET libzip)
add_executable(format_sanitizer_tests
  orv_design_core/src/canvas_memory_budget.cpp
  orv_design_core/src/canvas_memory_eviction_step.cpp
  orv_design_core/src/device_export_tier.cpp
  orv_design_core/src/surface/image_blend_mode.cpp
  orv_design_core/src/pagine_grandi.cpp
  orv_design_core/src/file/file_a_livelli.cpp
  orv_design_core/src/file/file_a_livelli_corse.cpp
  orv_design_core/tests/file/file_a_livelli_test.cpp
  orv_design_core/tests/file/file_a_livelli_ritorno_test.cpp
  orv_design_core/tests/file/file_a_livelli_scrittura_test.cpp
  orv_design_core/src/file/png_dpi.cpp
  orv_design_core/tests/file/png_dpi_test.cpp
  platform/src/files/zip_archive.cpp
  platform/tests/files/zip_archive_test.cpp
  orv_canvas_ui/src/features/design/brushes/plist_binaria.cpp
  orv_canvas_ui/tests/features/design/brushes/plist_binaria_test.cpp
  orv_design_core/src/corpo/maglia_glb.cpp
  orv_design_core/src/corpo/glb_maglia.cpp
  orv_design_core/tests/corpo/maglia_glb_test.cpp
  orv_design_core/tests/corpo/glb_maglia_test.cpp
  platform/src/base/logger.cpp
  platform/src/json/json.cpp
  platform/testing/test_main.cpp
  platform/testing/test_support.cpp
  platform/testing/sanitizer_options.cpp)
set(format_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_compile_options(format_sanitizer_tests PRIVATE ${format_sanitizers})
target_link_options(format_sanitizer_tests PRIVATE ${format_sanitizers})
target_include_directories(format_sanitizer_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(format_sanitizer_tests PRIVATE ORV_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
target_link_libraries(format_sanitizer_tests PRIVATE
  GTest::gtest GTest::gmock Qt6::Widgets Qt6::Concurrent Qt6::Test PkgConfig::FORMAT_SANITIZER_LIBZIP)
gtest_discover_tests(format_sanitizer_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "sanitized."
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
             LABELS unit)
