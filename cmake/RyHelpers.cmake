# Area folders: every subfolder of <dir> becomes an include directory, so that
# includes stay flat ("#include \"RyLog.h\"") whatever area a class lives in.
function(ry_area_dirs out dir)
  set(result ${dir})
  file(GLOB children LIST_DIRECTORIES true "${dir}/*")
  foreach(child ${children})
    if(IS_DIRECTORY ${child})
      list(APPEND result ${child})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Paths reach tests through the environment, never through compile
# definitions, so objects do not depend on where the checkout lives and
# ccache hits across clones (CI builds in a fresh folder).
if(NOT RY_MAPS_DIR)
  get_filename_component(RY_MAPS_DIR "${CMAKE_SOURCE_DIR}/../shared/maps" ABSOLUTE)
endif()

# Precompiled headers of the tests: the system headers that most test
# sources include (the standard library, Qt, GoogleTest), parsed once per
# layer instead of once per source.  Only headers in angle brackets: the
# header CMake generates then holds no path of the checkout, so ccache hits
# across checkouts in different folders (it needs the sloppiness
# pch_defines,time_macros that scripts/setup.sh sets).  The libraries do
# without: measured, their compile time goes into optimising, and loading a
# large precompiled header costs as much as it saves there.
set(RY_PCH_STD <algorithm> <atomic> <cmath> <cstdio> <cstdlib> <cstring> <functional>
  <list> <map> <memory> <string> <utility> <vector>)
set(RY_PCH_QT <QtGlobal> <QtDebug> <QObject> <QString> <QStringList> <QList> <QMap>
  <QPointer> <QVariant> <QCoreApplication> <QApplication> <QWidget> <QPainter> <QColor>
  <QPoint> <QPolygon> <QPixmap> <QImage> <QIcon> <QDateTime> <QDir> <QFile> <QFileInfo>
  <QSettings> <QTimer> <QThread> <QMutex> <QEvent> <QMouseEvent> <QKeyEvent> <QDialog>
  <QMenu> <QAction> <QToolBar> <QVBoxLayout> <QHBoxLayout> <QLineEdit> <QSpinBox>
  <QFontMetrics>)
set(RY_PCH_TEST <gtest/gtest.h>)

# Test sources spend their build time in the optimiser and their run time in
# the code under test, which keeps its optimisation: in the sanitizer
# (Debug) build they are compiled without it.
function(ry_test_compile_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
endfunction()

# One test executable per area folder of a layer's tests/ directory:
#   <prefix>_<area>_tests, registered with ctest under the same name.
# Files named main.cpp directly in tests/ are a shared main; otherwise
# GTest::gtest_main is used.  Extra libraries follow LIBS, precompiled
# headers follow PCH.
# The shared main and the sources in tests/common are compiled once for all
# areas, in <prefix>_tests_shared, which also holds the precompiled headers
# every area's executable reuses.
function(ry_add_area_tests prefix testsdir)
  cmake_parse_arguments(ARG "" "" "LIBS;PCH" ${ARGN})
  file(GLOB shared_srcs CONFIGURE_DEPENDS "${testsdir}/common/*.cpp")
  if(EXISTS "${testsdir}/main.cpp")
    list(APPEND shared_srcs "${testsdir}/main.cpp")
  endif()
  if(NOT shared_srcs)
    # Something to compile the precompiled headers with.
    set(empty "${CMAKE_CURRENT_BINARY_DIR}/${prefix}_tests_shared.cpp")
    if(NOT EXISTS "${empty}")
      file(WRITE "${empty}" "// Compiles the precompiled headers of the tests.\n")
    endif()
    list(APPEND shared_srcs "${empty}")
  endif()
  set(shared_target ${prefix}_tests_shared)
  add_library(${shared_target} OBJECT ${shared_srcs})
  target_include_directories(${shared_target} PRIVATE ${testsdir}/common)
  target_link_libraries(${shared_target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  ry_test_compile_options(${shared_target})
  if(RY_PCH AND ARG_PCH)
    target_precompile_headers(${shared_target} PRIVATE ${ARG_PCH})
  endif()
  set(main "")
  if(EXISTS "${testsdir}/main.cpp")
    set(main "${testsdir}/main.cpp")
  endif()
  file(GLOB shared CONFIGURE_DEPENDS "${testsdir}/common/*.h")
  # Any new test file (also in a new area folder) re-runs the configuration.
  file(GLOB_RECURSE all_tests CONFIGURE_DEPENDS "${testsdir}/*.cpp" "${testsdir}/*.h")
  file(GLOB areas LIST_DIRECTORIES true "${testsdir}/*")
  foreach(area ${areas})
    if(NOT IS_DIRECTORY ${area})
      continue()
    endif()
    get_filename_component(name ${area} NAME)
    if(name STREQUAL "common")
      continue()
    endif()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${area}/*.cpp" "${area}/*.h")
    if(NOT srcs)
      continue()
    endif()
    set(target ${prefix}_${name}_tests)
    add_executable(${target} ${srcs} ${shared} $<TARGET_OBJECTS:${shared_target}>)
    target_include_directories(${target} PRIVATE ${area} ${testsdir}/common)
    ry_test_compile_options(${target})
    if(RY_PCH AND ARG_PCH)
      target_precompile_headers(${target} REUSE_FROM ${shared_target})
    endif()
    if(main)
      target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
    else()
      target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    endif()
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RY_SOURCE_DIR=${CMAKE_SOURCE_DIR};RY_MAPS_DIR=${RY_MAPS_DIR};RY_ICONS_DIR=${RY_ICONS_DIR}/default;RY_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp"
      TIMEOUT 900)
  endforeach()
endfunction()
