# Runs a part of the Qt test program the way a developer runs it by hand (no runtime folder set,
# TMPDIR a fresh empty folder) and fails when anything is left in that folder afterwards: the
# program's own runtime folder, a page store, a job file.
#   cmake -DPROGRAM=<folivex_qt_tests> -DWORK=<scratch folder> -DFILTER=<gtest filter> -P ...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{TMPDIR} "${WORK}")
unset(ENV{XDG_RUNTIME_DIR})
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${PROGRAM}" "--gtest_filter=${FILTER}" RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the tests failed:\n${output}")
endif()
file(GLOB left RELATIVE "${WORK}" "${WORK}/*" "${WORK}/.*")
if(left)
  message(FATAL_ERROR "left in the temporary folder: ${left}")
endif()
file(REMOVE_RECURSE "${WORK}")
