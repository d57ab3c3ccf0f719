# Runs a program and checks its exit status and that its output (and its error output) match a
# pattern:
#   cmake -DCOMMAND="prog;args" -DEXPECT_CODE=N -DEXPECT_OUTPUT=regex -DEXPECT_ERROR=regex
#         -P check_run.cmake
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT code EQUAL EXPECT_CODE)
  message(FATAL_ERROR "exit status ${code}, expected ${EXPECT_CODE}\n${err}")
endif()
if(DEFINED EXPECT_OUTPUT AND NOT out MATCHES "${EXPECT_OUTPUT}")
  message(FATAL_ERROR "output does not match '${EXPECT_OUTPUT}'")
endif()
if(DEFINED EXPECT_ERROR AND NOT err MATCHES "${EXPECT_ERROR}")
  message(FATAL_ERROR "error output does not match '${EXPECT_ERROR}'\n${err}")
endif()
