# Plays a scenario twice with a trace and fails unless both runs pass and write the same trace:
#   cmake -DCOMMAND="prog;--scenario;FILE" -DTRACE_DIR=dir -P check_repeatable.cmake
foreach(run 1 2)
  execute_process(COMMAND ${COMMAND} --trace ${TRACE_DIR}/trace${run}.jsonl
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${run}: exit status ${code}\n${err}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${TRACE_DIR}/trace1.jsonl
                        ${TRACE_DIR}/trace2.jsonl RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the two runs wrote different traces")
endif()
