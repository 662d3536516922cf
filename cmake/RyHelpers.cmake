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

# One test executable per area folder of a layer's tests/ directory:
#   <prefix>_<area>_tests, registered with ctest under the same name.
# Files named main.cpp directly in tests/ are a shared main; otherwise
# GTest::gtest_main is used.  Extra libraries follow LIBS.
function(ry_add_area_tests prefix testsdir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(main "")
  if(EXISTS "${testsdir}/main.cpp")
    set(main "${testsdir}/main.cpp")
  endif()
  file(GLOB shared CONFIGURE_DEPENDS "${testsdir}/common/*.cpp" "${testsdir}/common/*.h")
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
    add_executable(${target} ${srcs} ${shared} ${main})
    target_include_directories(${target} PRIVATE ${area} ${testsdir}/common)
    if(main)
      target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
    else()
      target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    endif()
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RY_SOURCE_DIR=${CMAKE_SOURCE_DIR};RY_MAPS_DIR=${RY_MAPS_DIR};RY_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp"
      TIMEOUT 900)
  endforeach()
endfunction()
